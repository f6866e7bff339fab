// The exact values beside the rounded ones in the step lines: their texts on screen, in the exports
// and in LaTeX, the difference and where a sum's rounding begins.

#include <QStringList>
#include <cmath>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

using quorril::ExactNumber;

// Digit strings up to this many digits are shown whole on screen; the exports write every digit.
constexpr int kMaxShownDigits = 20;

// Every hyphen is replaced, including one in an exponent. The text is taken by value, so the
// caller's string is unchanged.
QString with_minus(QString t) { return t.replace(u'-', QChar(0x2212)); }

// About how many digits the whole part of |x| has: 0 below 1.
int magnitude_digits(const ExactNumber& x) {
  if (x.sign() == 0) return 0;
  // The numerator's text includes its minus, which must not count as a digit. The difference in
  // lengths is an estimate that can be one too high: 1234/5 gives 4 - 1 + 1 = 4, though 246.8 has
  // three whole digits. For 1/1000 it is 1 - 4 + 1 = -2, raised to 0.
  const auto num = static_cast<int>(x.numerator().size()) - (x.sign() < 0 ? 1 : 0);
  return std::max(0, num - static_cast<int>(x.denominator().size()) + 1);
}

// A small number (a difference, a relative error, ulps) in three significant digits.
QString small_number(double value, const QLocale& locale) {
  // The 'g' format turns to an exponent for very small or large values, so 0.000000000123456
  // becomes "1.23e-10" and then "1.23E−10".
  QString t = locale.toString(value, 'g', 3);
  t.replace(QStringLiteral("e"), QStringLiteral("E"));
  return with_minus(t);
}

QString latex_of(const QString& shown) { return latex_number(shown); }

}  // namespace

QString exact_digits_on_screen(const std::string& digits, const QLocale& locale) {
  // The sign is set aside first so that the length limit counts digits only.
  const bool negative = !digits.empty() && digits[0] == '-';
  const QString all = QString::fromStdString(negative ? digits.substr(1) : digits);
  if (all.size() <= kMaxShownDigits) return QString::fromStdString(digits);
  // The mantissa is the first seven digits, cut off rather than rounded. A 25-digit number
  // starting 12345678 gives 1.234567 with E+24, the exponent being the digit count less one.
  const QString mantissa = all.left(1) + locale.decimalPoint() + all.mid(1, 6);
  return wording::long_digits(negative ? QStringLiteral("-") : QString(), mantissa,
                              QStringLiteral("E+%1").arg(all.size() - 1), static_cast<int>(all.size()));
}

namespace parts {

ExactForms exact_forms(const ExactNumber& x, const QLocale& locale, bool display) {
  ExactForms f;
  const QString num = QString::fromStdString(x.numerator());
  const QString den = QString::fromStdString(x.denominator());
  f.full = with_minus(QString::fromStdString(x.text()));
  // Numerator and denominator are shortened independently, so a fraction may show one of them
  // whole and the other abbreviated.
  f.shown = with_minus(exact_digits_on_screen(x.numerator(), locale));
  if (!x.whole()) f.shown += u'/' + exact_digits_on_screen(x.denominator(), locale);
  if (x.whole()) {
    f.latex = num;
  } else {
    const QString frac = display ? QStringLiteral("\\dfrac") : QStringLiteral("\\frac");
    // The minus is moved in front of the fraction and dropped from the numerator: -7/3 becomes
    // -\frac{7}{3}.
    const bool negative = x.sign() < 0;
    f.latex = (negative ? QStringLiteral("-") : QString()) + frac + QStringLiteral("{") +
              (negative ? num.mid(1) : num) + QStringLiteral("}{") + den + QStringLiteral("}");
  }
  return f;
}

ExactRows exact_rows(std::span<const ExactNumber> values, int cols, int split, const QLocale& locale) {
  ExactRows rows;
  // Values are read row by row, and only complete rows are taken: seven values with cols = 3 give
  // two rows and the seventh is left out. A cols of zero or less gives no rows.
  for (std::size_t start = 0; cols > 0 && start + static_cast<std::size_t>(cols) <= values.size(); start += cols) {
    QStringList s, f, l;
    for (int c = 0; c < cols; ++c) {
      const ExactForms x = exact_forms(values[start + static_cast<std::size_t>(c)], locale, true);
      // The bar precedes column split in the two text forms: four columns with split = 3 read "a b
      // c | d". The LaTeX cells get no bar here.
      if (split > 0 && c == split) {
        s << QStringLiteral("|");
        f << QStringLiteral("|");
      }
      s << x.shown;
      f << x.full;
      l << x.latex;
    }
    rows.shown << s.join(u' ');
    rows.full << f.join(u' ');
    rows.latex << l.join(QStringLiteral(" & "));
  }
  return rows;
}

// A float is a whole number over a power of two, so 0.1f becomes 13421773/134217728 rather than
// 1/10. If the conversion fails, a default ExactNumber is returned.
ExactNumber exact_of(float value) {
  ExactNumber x;
  if (quorril::exact_from_float(value, x) != quorril::Status::ok) return ExactNumber();
  return x;
}

// Overwrites the line's exact texts, so remarks have to be added after this call. The items in
// before are listed ahead of the main one, but only the main one is stored as the value and
// compared with rounded. Returns true when a nonzero difference was found; false also covers a
// rounded value that is not finite or a comparison that failed.
bool set_exact(StepLine& line, const std::vector<ExactItem>& before, const ExactItem& item, float rounded,
               const QLocale& locale) {
  QStringList shown, full, latex;
  for (const ExactItem& b : before) {
    const ExactForms f = exact_forms(b.value, locale);
    shown << b.label + u' ' + f.shown;
    full << b.label + u' ' + f.full;
    latex << b.latex_label + f.latex;
  }
  const ExactForms f = exact_forms(item.value, locale);
  const QString label = item.label.isEmpty() ? QString() : item.label + u' ';
  shown << label + f.shown;
  full << label + f.full;
  latex << item.latex_label + f.latex;
  line.exact_value = item.value;
  quorril::RoundingError error;
  bool differs = false;
  if (std::isfinite(rounded) && quorril::rounding_error(item.value, rounded, error) == quorril::Status::ok &&
      error.difference.sign() != 0) {
    differs = true;
    // A whole difference is written in digits, while a fractional one is cut to three significant
    // digits, in the full text too.
    const QString d = error.difference.whole() ? exact_forms(error.difference, locale).shown
                                               : small_number(quorril::exact_to_double(error.difference), locale);
    const QString d_full = error.difference.whole() ? exact_forms(error.difference, locale).full : d;
    const QString ulps = small_number(error.ulps, locale);
    const QString tail = QStringLiteral("%1: %2 (%3 ulp)").arg(wording::difference_label(), d, ulps);
    shown << tail;
    full << QStringLiteral("%1: %2 (%3 ulp)").arg(wording::difference_label(), d_full, ulps);
    latex << QStringLiteral("\\Delta = ") + latex_of(d_full);
  }
  line.exact = wording::exact_label() + QStringLiteral(": ") + shown.join(QStringLiteral(", "));
  const QString whole = wording::exact_label() + QStringLiteral(": ") + full.join(QStringLiteral(", "));
  // The full text is kept only when it says more than the screen text; an empty one means that
  // exact already holds everything.
  line.exact_full = whole == line.exact ? QString() : whole;
  line.exact_latex =
      QStringLiteral(" \\quad \\bigl[\\, ") + latex.join(QStringLiteral(",\\ ")) + QStringLiteral(" \\,\\bigr]");
  return differs;
}

// The full text is extended only if it exists. Filling an empty one with just the remark would
// lose the value it is meant to carry.
void add_exact_remark(StepLine& line, const QString& remark) {
  if (!line.exact_full.isEmpty()) line.exact_full += QStringLiteral(" \u2014 ") + remark;
  line.exact += QStringLiteral(" \u2014 ") + remark;
}

void ExactSum::add(StepLine& line, const ExactNumber& term, float rounded, const QLocale& locale, bool show_term) {
  ExactNumber next;
  if (quorril::exact_add(sum_, term, next) == quorril::Status::ok) sum_ = next;
  // This records the largest single term, not the largest partial sum; mark_cancellation measures
  // the final sum against it.
  largest_digits_ = std::max(largest_digits_, magnitude_digits(term));
  std::vector<ExactItem> before;
  if (show_term) before.push_back({wording::term_label(), QString(), term});
  const bool differs = set_exact(line, before, {QStringLiteral("s ="), QStringLiteral("s = "), sum_}, rounded, locale);
  // The flag is never cleared, so only the first departure is marked, even if later roundings
  // bring the float sum back to the exact one and away again.
  if (differs && !departed_) {
    departed_ = true;
    line.rounding_starts = true;
    add_exact_remark(line, wording::rounding_starts());
  }
}

// Must follow the last add, since it reads the sum as it stands.
void ExactSum::mark_cancellation(StepLine& line) const {
  const int kept = magnitude_digits(sum_);
  // The remark needs a sum with less than half the digits of the largest term: with a 5-digit
  // term, a 2-digit sum qualifies (4 < 5) and a 3-digit one does not (6 >= 5). Terms below two
  // digits never lead to it.
  if (largest_digits_ < 2 || 2 * kept >= largest_digits_) return;
  line.cancels = true;
  add_exact_remark(line, wording::cancellation(kept, largest_digits_));
}

void add_result_error(StepLine& line, const ExactNumber& exact, float rounded, const QLocale& locale) {
  quorril::RoundingError error;
  const bool differs = set_exact(line, {}, {QString(), QString(), exact}, rounded, locale);
  // This test has to precede the one on differs, because set_exact also returns false for a value
  // that is not finite, and such a result would otherwise be remarked as exact.
  if (!std::isfinite(rounded) || quorril::rounding_error(exact, rounded, error) != quorril::Status::ok) return;
  if (!differs) {
    add_exact_remark(line, wording::result_is_exact());
    return;
  }
  const QString relative =
      std::isfinite(error.relative) ? small_number(error.relative, locale) : QStringLiteral("\u221e");
  add_exact_remark(line, wording::result_error(relative));
}

}  // namespace parts
}  // namespace tolvane::steps
