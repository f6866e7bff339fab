// The numbers of the steps as the window writes them, with their full digits where seven do not tell
// the value apart, their LaTeX form, and the small pieces every line is made of.

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/conversions.h"
#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

// The value's digits in full: every digit of a whole number, else the shortest text that reads back.
template <typename T>
QString full_digits(T value, const QLocale& locale) {
  if (std::nearbyint(value) == value && std::fabs(value) < 9.0e15)
    return QString::number(static_cast<long long>(value));
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  QString t = QString::fromLatin1(buffer, static_cast<int>(end - buffer)).toUpper();
  t.replace(u'.', locale.decimalPoint());
  return t;
}

// The window's form, with the full digits beside it when the seven digits do not identify the value.
// A float is identified when its text reads back as the same float; a double (an unrounded term) only
// when it reads back as the same double.
QString with_full_digits(const QString& shown, double value, bool is_float, const QString& full,
                         const QLocale& locale) {
  if (!std::isfinite(value)) return shown;
  bool ok = false;
  const double back = locale.toDouble(shown, &ok);
  if (ok && (is_float ? static_cast<float>(back) == static_cast<float>(value) : back == value)) return shown;
  return shown + QStringLiteral(" [") + full + QStringLiteral("]");
}

// A double in the window's form of a float: seven significant digits rounded to nearest, trailing
// zeros dropped, the locale's decimal separator, and the exponent form below 1E-04 and from 1E+07.
QString seven_digits(double value, const QLocale& locale) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6).ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // "-d.ddddddE+xx"
  const std::size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  const auto digit = [&](int k) { return QChar(k < count ? digits[static_cast<std::size_t>(k)] : '0'); };
  const QString point = locale.decimalPoint();
  QString out = value < 0 ? QStringLiteral("-") : QString();
  if (exponent < -4 || exponent >= 7) {
    out += digit(0);
    if (count > 1) out += point + QString::fromStdString(digits.substr(1));
    out += QStringLiteral("E%1%2").arg(QChar(exponent < 0 ? u'-' : u'+')).arg(std::abs(exponent), 2, 10, QChar(u'0'));
  } else if (exponent >= 0) {
    for (int k = 0; k <= exponent; ++k) out += digit(k);
    if (count > exponent + 1)
      out += point + QString::fromStdString(digits.substr(static_cast<std::size_t>(exponent) + 1));
  } else {
    out += QStringLiteral("0") + point + QString(-exponent - 1, u'0') + QString::fromStdString(digits);
  }
  return out;
}

// The one minus sign of the step view's texts, also in an exponent: U+2212, not the hyphen that the
// window's grids write.
QString with_minus_signs(QString t) { return t.replace(u'-', QChar(0x2212)); }

}  // namespace

QString number_text(float value, const QLocale& locale) {
  return with_minus_signs(
      with_full_digits(platform::float_to_text(value, locale), value, true, full_digits(value, locale), locale));
}

QString cell_text(float value, const QLocale& locale) { return number_text(value, locale); }

QString latex_number(QString t) {
  t.replace(QChar(0x2212), u'-');  // in math mode the hyphen is the minus sign
  // The decimal commas first, so that the thin space before the full digits keeps its own comma.
  t.replace(QStringLiteral(","), QStringLiteral("{,}"));
  t.replace(QStringLiteral(" ["), QStringLiteral("\\,["));
  t.replace(QStringLiteral("E"), QStringLiteral("\\mathrm{E}"));
  if (t == QStringLiteral("inf")) return QStringLiteral("\\infty");
  if (t == QStringLiteral("-inf")) return QStringLiteral("-\\infty");
  if (t == QStringLiteral("nan")) return QStringLiteral("\\mathrm{NaN}");
  return t;
}

QString exact_text(double value, const QLocale& locale) {
  const auto f = static_cast<float>(value);
  if (!std::isfinite(value) || static_cast<double>(f) == value) return number_text(f, locale);
  // The seven digits of the value itself, not of the float it rounds to: they are the rounding of
  // the full digits beside them.
  return with_minus_signs(
      with_full_digits(seven_digits(value, locale), value, false, full_digits(value, locale), locale));
}

namespace parts {

using quorril::FlatMatrix;
using quorril::Status;

QString subscript(int value) {
  static const char16_t digits[] = u"₀₁₂₃₄₅₆₇₈₉";
  QString out;
  for (QChar c : QString::number(value)) out += QChar(digits[c.unicode() - '0']);
  return out;
}

QString index_text(int r, int c) {
  const QString sep = (r >= 10 || c >= 10) ? QStringLiteral(",") : QString();
  return subscript(r) + sep + subscript(c);
}
QString index_latex(int r, int c) {
  return (r >= 10 || c >= 10) ? QStringLiteral("%1,%2").arg(r).arg(c) : QStringLiteral("%1%2").arg(r).arg(c);
}

QString size_text(int r, int c) { return QStringLiteral("%1\u00d7%2").arg(r).arg(c); }

QString factor(const QString& t) { return t.startsWith(kMinus) ? QStringLiteral("(") + t + QStringLiteral(")") : t; }
QString latex_factor(const QString& t) {
  return t.startsWith(kMinus) ? QStringLiteral("(") + latex_number(t) + QStringLiteral(")") : latex_number(t);
}

FlatMatrix flat(const StepMatrix& m) {
  FlatMatrix f(static_cast<std::size_t>(m.rows) * m.cols + 1);
  std::copy(m.values.begin(), m.values.end(), f.data());
  return f;
}
StepMatrix unflat(const FlatMatrix& f, int rows, int cols) {
  StepMatrix m{rows, cols, {}};
  m.values.assign(f.data(), f.data() + static_cast<std::size_t>(rows) * cols);
  return m;
}

StepMatrix minor_of(const StepMatrix& a, int i, int j) {
  StepMatrix m{a.rows - 1, a.cols - 1, {}};
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      if (r != i && c != j) m.values.push_back(a.at(r, c));
  return m;
}

StepLine matrix_line(const QString& text, const QString& latex_name, const StepMatrix& m) {
  StepLine line;
  line.text = text;
  line.latex = latex_name;
  line.matrix = m;
  return line;
}

StepLine overflow_line(const QString& what) {
  StepLine line;
  line.text = what + QStringLiteral(": ") + wording::overflow();
  line.refusal = true;
  return line;
}

void mark_overflow(StepLine& line) {
  // A value that left the range ends the line in words, not as "inf".
  for (const QString& infinite : {QStringLiteral(" = inf"), QStringLiteral(" = \u2212inf")})
    if (line.text.endsWith(infinite)) {
      line.text.chop(infinite.size());
      line.text += QStringLiteral(": ") + wording::overflow();
      line.refusal = true;
      return;
    }
  line.text += QStringLiteral("   ") + wording::overflow();
  line.refusal = true;
}

std::size_t minors_stop(Status status, const FlatMatrix& c, std::size_t count) {
  if (status == Status::ok) return count;
  for (std::size_t k = 0; k < count; ++k)
    if (!std::isfinite(c[k])) return k;
  return 0;  // failed before writing: no minor can be used
}

QString element_text(const QString& matrix, const QString& index) {
  if (matrix.size() == 1) return matrix.toLower() + index;
  return QStringLiteral("(") + matrix + QStringLiteral(")") + index;
}
QString element_latex(const QString& matrix_latex, const QString& index) {
  if (matrix_latex.size() == 1) return matrix_latex.toLower() + QStringLiteral("_{") + index + QStringLiteral("}");
  return QStringLiteral("(") + matrix_latex + QStringLiteral(")_{") + index + QStringLiteral("}");
}

StepLines group_elements(int rows, int cols, const std::function<StepLine(int, int)>& element) {
  StepLines lines;
  if (rows * cols <= kFlatElements) {
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) lines.push_back(element(i, j));
    return lines;
  }
  for (int i = 0; i < rows; ++i) {
    StepLine row_line;
    row_line.text = wording::row_group(i + 1);
    row_line.row = i;
    row_line.holds_elements = true;
    row_line.children = [i, cols, element](const std::atomic<bool>& cancel) {
      StepLines kids;
      for (int j = 0; j < cols && !cancel.load(); ++j) kids.push_back(element(i, j));
      return kids;
    };
    lines.push_back(row_line);
  }
  return lines;
}

}  // namespace parts
}  // namespace tolvane::steps
