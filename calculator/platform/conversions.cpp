#include "conversions.h"

#include <QStringView>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>


namespace tolvane::platform {

namespace {

constexpr std::int32_t kMin = -32768;
constexpr std::int32_t kMax = 32767;

// Rounds |magnitude + fraction| to the nearest whole number with halves to the even neighbour, where
// the fraction is described by its first digit and whether anything non-zero follows it.
std::int32_t round_half_even(std::int32_t magnitude, int first_fraction_digit, bool more_after) {
  if (first_fraction_digit > 5 || (first_fraction_digit == 5 && (more_after || magnitude % 2 != 0))) {
    return magnitude + 1;
  }
  return magnitude;
}

// What a text is: no number, a number in the 16-bit range (with its rounded value), or a
// number beyond that range on either side.
struct Reading {
  enum Kind { not_a_number, in_range, above, below } kind;
  std::int16_t value;
};

// The text's reader: one pass, no allocation, so that texts of any length cost linear time.
class NumberReader {
 public:
  NumberReader(QStringView text, const QLocale& locale)
      : text_(text),
        decimal_point_(locale.decimalPoint()),
        negative_sign_(locale.negativeSign()),
        positive_sign_(locale.positiveSign()),
        exponential_(locale.exponential()) {
    const QString zero = locale.zeroDigit();
    if (zero.size() == 1) {
      zero_ = zero.front().unicode();
    }
  }

  Reading read() {
    const bool negative = read_sign();
    if (!read_mantissa()) {
      return {Reading::not_a_number, 0};
    }
    std::int64_t exponent = 0;
    if (pos_ < text_.size()) {
      if (!read_exponent(exponent)) {
        return {Reading::not_a_number, 0};
      }
    }
    if (pos_ != text_.size()) {
      return {Reading::not_a_number, 0};
    }
    if (!seen_nonzero_) {
      return {Reading::in_range, 0};
    }
    const Reading beyond{negative ? Reading::below : Reading::above, 0};
    // The value is 0.d1 d2 d3 ... times 10^q, with d1 the first non-zero digit.
    const std::int64_t q = static_cast<std::int64_t>(integer_digits_) + exponent - leading_zeros_;
    if (q > 5) {
      return beyond;  // at least 100000
    }
    if (q < 0) {
      return {Reading::in_range, 0};  // below 0.1
    }
    std::int32_t magnitude = 0;
    for (std::int64_t k = 0; k < q; ++k) {
      magnitude = magnitude * 10 + (k < kept_ ? significant_[static_cast<std::size_t>(k)] : 0);
    }
    const int next = q < kept_ ? significant_[static_cast<std::size_t>(q)] : 0;
    bool more = dropped_nonzero_;
    for (std::int64_t k = q + 1; k < kept_; ++k) {
      more = more || significant_[static_cast<std::size_t>(k)] != 0;
    }
    magnitude = round_half_even(magnitude, next, more);
    const std::int32_t value = negative ? -magnitude : magnitude;
    if (value < kMin || value > kMax) {
      return beyond;
    }
    return {Reading::in_range, static_cast<std::int16_t>(value)};
  }

 private:
  bool at(QStringView what) const { return !what.isEmpty() && text_.mid(pos_).startsWith(what); }

  int digit_at() const {
    if (pos_ >= text_.size()) {
      return -1;
    }
    const char16_t c = text_[pos_].unicode();
    if (c >= u'0' && c <= u'9') {
      return c - u'0';
    }
    if (zero_ != u'0' && c >= zero_ && c < zero_ + 10) {
      return c - zero_;
    }
    return -1;
  }

  // An optional sign; true for a minus.
  bool read_sign() {
    if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+')) {
      return text_[pos_++] == u'-';
    }
    if (at(negative_sign_)) {
      pos_ += negative_sign_.size();
      return true;
    }
    if (at(positive_sign_)) {
      pos_ += positive_sign_.size();
    }
    return false;
  }

  void take_digit(int d) {
    ++digits_;
    if (!seen_nonzero_) {
      if (d == 0) {
        ++leading_zeros_;
        return;
      }
      seen_nonzero_ = true;
    }
    if (kept_ < static_cast<std::int64_t>(significant_.size())) {
      significant_[static_cast<std::size_t>(kept_++)] = static_cast<std::int8_t>(d);
    } else if (d != 0) {
      dropped_nonzero_ = true;
    }
  }

  // Digits, at most one decimal separator, at least one digit.
  bool read_mantissa() {
    bool seen_point = false;
    for (;;) {
      const int d = digit_at();
      if (d >= 0) {
        take_digit(d);
        ++pos_;
        if (!seen_point) {
          ++integer_digits_;
        }
      } else if (!seen_point && at(decimal_point_)) {
        seen_point = true;
        pos_ += decimal_point_.size();
      } else {
        break;
      }
    }
    return digits_ > 0;
  }

  // "e" or "E" (or the locale's own marker), an optional sign, at least one digit. The exponent
  // saturates far beyond any value that could matter, so huge exponents cannot overflow.
  bool read_exponent(std::int64_t& exponent) {
    const QChar c = text_[pos_];
    if (c == u'e' || c == u'E') {
      ++pos_;
    } else if (!exponential_.isEmpty() && text_.mid(pos_).startsWith(exponential_, Qt::CaseInsensitive)) {
      pos_ += exponential_.size();
    } else {
      return false;
    }
    const bool negative = read_sign();
    constexpr std::int64_t kLimit = std::int64_t{1} << 40;
    std::int64_t value = 0;
    bool any = false;
    for (int d = digit_at(); d >= 0; d = digit_at()) {
      any = true;
      value = value < kLimit ? value * 10 + d : value;
      ++pos_;
    }
    exponent = negative ? -value : value;
    return any;
  }

  QStringView text_;
  QString decimal_point_;
  QString negative_sign_;
  QString positive_sign_;
  QString exponential_;
  char16_t zero_ = u'0';
  qsizetype pos_ = 0;

  std::int64_t digits_ = 0;
  std::int64_t integer_digits_ = 0;
  std::int64_t leading_zeros_ = 0;  // zeros before the first non-zero digit, across the separator
  bool seen_nonzero_ = false;
  std::array<std::int8_t, 8> significant_{};  // the first significant digits; 6 decide the result
  std::int64_t kept_ = 0;
  bool dropped_nonzero_ = false;  // a non-zero digit beyond the kept ones
};

// A plain integer, such as "0" or "-12", which nearly every grid cell holds: an optional "-" and one
// to five ASCII digits, nothing else. Read directly, it gives what the reader gives for it in every
// locale (ASCII digits and "-" are read in all of them). False when the text is no plain integer;
// otherwise `value` is its value, or nothing outside -32768..32767.
bool read_plain_integer(QStringView text, std::optional<std::int16_t>& value) {
  const qsizetype start = (!text.isEmpty() && text.front() == u'-') ? 1 : 0;
  const qsizetype digits = text.size() - start;
  if (digits < 1 || digits > 5) {
    return false;
  }
  std::int32_t magnitude = 0;
  for (qsizetype i = start; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') {
      return false;
    }
    magnitude = magnitude * 10 + (c - u'0');
  }
  const std::int32_t signed_value = start == 1 ? -magnitude : magnitude;
  value.reset();
  if (signed_value >= kMin && signed_value <= kMax) {
    value = static_cast<std::int16_t>(signed_value);
  }
  return true;
}

// The texts of float_to_text that need no locale: NaN, the infinities, zero, and whole values below
// ten million (most results), which are plain integers, what the general form gives for them. False
// for every other value.
bool write_locale_free(float value, QString& text) {
  if (std::isnan(value)) {
    text = QStringLiteral("nan");
  } else if (std::isinf(value)) {
    text = value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
  } else if (value == 0.0f) {
    text = QStringLiteral("0");  // also for negative zero
  } else if (value > -1e7f && value < 1e7f && value == std::trunc(value)) {
    text = QString::number(static_cast<std::int32_t>(value));
  } else {
    return false;
  }
  return true;
}

}  // namespace

QString integer_to_text(std::int16_t value) { return QString::number(value); }

namespace {

// The plain integer directly, any other text by the full reader in the locale that `locale` gives;
// it is asked only for such a text, so that the default locale is looked up only when needed.
template <typename LocaleOf>
std::optional<std::int16_t> read_integer(const QString& text, LocaleOf locale) {
  if (std::optional<std::int16_t> plain; read_plain_integer(text, plain)) {
    return plain;
  }
  const Reading reading = NumberReader(QStringView(text).trimmed(), locale()).read();
  if (reading.kind != Reading::in_range) {
    return std::nullopt;
  }
  return reading.value;
}

}  // namespace

std::optional<std::int16_t> text_to_integer(const QString& text, const QLocale& locale) {
  return read_integer(text, [&locale]() -> const QLocale& { return locale; });
}

bool text_is_number_above_integers(const QString& text, const QLocale& locale) {
  return NumberReader(QStringView(text).trimmed(), locale).read().kind == Reading::above;
}

std::optional<std::int16_t> text_to_integer(const QString& text) {
  return read_integer(text, [] { return QLocale(); });
}

std::optional<std::int16_t> float_to_integer(float value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  const double v = value;  // exact
  if (v < kMin - 1.0 || v > kMax + 1.0) {
    return std::nullopt;
  }
  const double whole = std::floor(v);
  const double fraction = v - whole;  // exact for these magnitudes
  double rounded = whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
    rounded = whole + 1.0;
  }
  if (rounded < kMin || rounded > kMax) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(rounded);
}

namespace {

// A value that write_locale_free does not write: not whole, or beyond ten million.
QString write_in_locale(float value, const QLocale& locale) {
  // Seven significant digits of the exact value, correctly rounded: "d.dddddde+XX".
  std::array<char, 32> buffer{};
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                     std::fabs(static_cast<double>(value)), std::chars_format::scientific, 6);
  const char* const end = written.ptr;
  std::array<char, 7> digits{};
  int count = 0;
  const char* p = buffer.data();
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits[static_cast<std::size_t>(count++)] = *p;
    }
  }
  int exponent = 0;
  if (p != end) {
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
  }
  while (count > 1 && digits[static_cast<std::size_t>(count - 1)] == '0') {
    --count;
  }

  const QString point = locale.decimalPoint();
  QString out;
  out.reserve(16);
  if (value < 0) {
    out += u'-';
  }
  auto digit = [&](int k) { return QChar(k < count ? digits[static_cast<std::size_t>(k)] : '0'); };
  if (exponent < -4 || exponent >= 7) {
    out += digit(0);
    if (count > 1) {
      out += point;
      for (int k = 1; k < count; ++k) {
        out += digit(k);
      }
    }
    out += u'E';
    out += exponent < 0 ? u'-' : u'+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
      out += u'0';
    }
    out += QString::number(magnitude);
  } else if (exponent >= 0) {
    for (int k = 0; k <= exponent; ++k) {
      out += digit(k);
    }
    if (count > exponent + 1) {
      out += point;
      for (int k = exponent + 1; k < count; ++k) {
        out += digit(k);
      }
    }
  } else {
    out += u'0';
    out += point;
    for (int k = exponent + 1; k < 0; ++k) {
      out += u'0';
    }
    for (int k = 0; k < count; ++k) {
      out += digit(k);
    }
  }
  return out;
}

// The texts that need no locale directly, any other value in the locale that `locale` gives.
template <typename LocaleOf>
QString write_float(float value, LocaleOf locale) {
  if (QString text; write_locale_free(value, text)) {
    return text;
  }
  return write_in_locale(value, locale());
}

}  // namespace

QString float_to_text(float value, const QLocale& locale) {
  return write_float(value, [&locale]() -> const QLocale& { return locale; });
}

QString float_to_text(float value) {
  return write_float(value, [] { return QLocale(); });
}

}  // namespace tolvane::platform
