// Fuzz target for the window's number conversions: random texts through text_to_integer and random
// float bits through float_to_text and float_to_integer, under a point locale and a comma locale.
//
// Input: the first four bytes are the bits of a float (and the first two a 16-bit integer); the
// whole input is also read as a text, once as UTF-8 and once as raw UTF-16 code units.

#include <QLocale>
#include <QString>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_locales.h"
#include "platform/conversions.h"

namespace {

using tolvane::platform::float_to_integer;
using tolvane::platform::float_to_text;
using tolvane::platform::integer_to_text;
using tolvane::platform::text_to_integer;

[[noreturn]] void check_failed(const char* what, int line) {
  std::fprintf(stderr, "fuzz_conversions.cpp:%d: check failed: %s\n", line, what);
  std::abort();
}

#define CHECK(condition) ((condition) ? static_cast<void>(0) : check_failed(#condition, __LINE__))

using fuzz::comma_locale;
using fuzz::point_locale;

// The float rounded to seven significant digits, computed independently of the code under test.
double rounded_to_seven_digits(float value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::scientific, 6).ptr;
  double rounded = 0;
  std::from_chars(buffer, end, rounded);
  return rounded;
}

void check_text(const QString& text, const QLocale& locale) {
  const std::optional<std::int16_t> value = text_to_integer(text, locale);
  if (!value) {
    return;
  }
  CHECK(*value >= -32768 && *value <= 32767);
  // The window writes the value back as text, which must read as the same value.
  CHECK(text_to_integer(integer_to_text(*value), locale) == value);
  // Blanks around the number change nothing.
  CHECK(text_to_integer(QStringLiteral(" ") + text + QStringLiteral("\t"), locale) == value);
  // Where QLocale reads the text as well, both agree up to the rounding.
  bool ok = false;
  const double read = locale.toDouble(text, &ok);
  if (ok && std::isfinite(read)) {
    CHECK(std::fabs(read - *value) <= 0.5 + 1e-9 * std::fabs(read));
  }
}

void check_float(float value, const QLocale& locale) {
  const QString text = float_to_text(value, locale);
  if (std::isnan(value)) {
    CHECK(text == QStringLiteral("nan"));
    return;
  }
  if (std::isinf(value)) {
    CHECK(text == (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf")));
    return;
  }
  CHECK(!text.isEmpty() && text.size() <= 14);
  CHECK(!text.contains(locale.groupSeparator()) && !text.contains(u' '));
  bool ok = false;
  const double read = locale.toDouble(text, &ok);
  CHECK(ok);
  CHECK(read == rounded_to_seven_digits(value));
  // Whole numbers below 10^7 show without separator or exponent and read back through the window.
  if (const auto whole = float_to_integer(value); whole && static_cast<float>(*whole) == value) {
    CHECK(text_to_integer(text, locale) == whole);
  }
}

void check_float_to_integer(float value) {
  const std::optional<std::int16_t> whole = float_to_integer(value);
  if (!std::isfinite(value)) {
    CHECK(!whole);
    return;
  }
  const double v = value;
  if (!whole) {
    CHECK(v >= 32767.5 || v < -32768.5);
    return;
  }
  const double distance = std::fabs(v - *whole);
  CHECK(distance <= 0.5);
  if (distance == 0.5) {
    CHECK(*whole % 2 == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[4] = {};
  std::memcpy(head, data, size < sizeof head ? size : sizeof head);
  const float number = std::bit_cast<float>(head);
  const auto integer = std::bit_cast<std::int16_t>(std::uint16_t(head[0] | head[1] << 8));

  const QString utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::u16string units(size / 2, u'\0');  // copied, since the input need not be aligned
  std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
  const QString utf16 = QString::fromStdU16String(units);

  check_float_to_integer(number);
  for (const QLocale* locale : {&point_locale(), &comma_locale()}) {
    check_text(utf8, *locale);
    check_text(utf16, *locale);
    check_float(number, *locale);
    CHECK(text_to_integer(integer_to_text(integer), *locale) == integer);
  }
  return 0;
}
