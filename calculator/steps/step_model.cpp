/*
 * Turns matrices and an operation into an outline of explained steps: lines with text, LaTeX, an
 * optional value or matrix and, where there is more to see, a function that makes the child lines.
 * first_level checks the operands and builds the top lines; deeper levels are worked out when such
 * a function is called, from copies or shared pointers it has captured, so the caller's input need
 * not outlive the outline. Results come from the library's methods, while sums written out term by
 * term are rounded to float after each addition. An overflow becomes a refusal line that ends its
 * list. Longer computations look at a cancel flag and return what they have so far, so a list made
 * under a cancel may be incomplete.
 */
#include "steps/step_model.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string>

#include "platform/conversions.h"
#include "quorril/matr_class.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

// For operators and signs that the texts put in themselves. The functions that add parentheses
// test for the ASCII hyphen, so this character must not replace the sign inside a number's text.
const QString kMinus = QStringLiteral("\u2212");
const QString kDot = QStringLiteral(" \u00b7 ");

// Elements beyond this many lines are grouped by rows, so that no level holds tens of thousands.
constexpr int kFlatElements = 256;
// Sums listed term by term in a determinant's last line up to this order.
constexpr int kListedTerms = 12;

// Replaces each decimal digit by its subscript form, so 21 gives ₂₁. The value must not be
// negative, because a minus sign has no entry in the digit table.
QString subscript(int value) {
  static const char16_t digits[] = u"₀₁₂₃₄₅₆₇₈₉";
  QString out;
  for (QChar c : QString::number(value)) out += QChar(digits[c.unicode() - '0']);
  return out;
}

// "₂₁" for row 2, column 1; "₁₀,₁" once an index has two digits.
QString index_text(int r, int c) {
  // Without the comma, row 1, column 11 and row 11, column 1 would both read ₁₁₁.
  const QString sep = (r >= 10 || c >= 10) ? QStringLiteral(",") : QString();
  return subscript(r) + sep + subscript(c);
}
// Follows the rule of index_text with ordinary digits, since the result is placed inside a LaTeX
// subscript: (2, 1) gives 21 and (10, 1) gives 10,1.
QString index_latex(int r, int c) {
  return (r >= 10 || c >= 10) ? QStringLiteral("%1,%2").arg(r).arg(c) : QStringLiteral("%1%2").arg(r).arg(c);
}

QString size_text(int r, int c) { return QStringLiteral("%1\u00d7%2").arg(r).arg(c); }

// In parentheses when negative, for use as a factor.
QString factor(const QString& t) { return t.startsWith(u'-') ? QStringLiteral("(") + t + QStringLiteral(")") : t; }
// The sign is looked for in the text before its conversion, and the parentheses go around the
// converted number: -3 becomes (-3), 3 stays as it is.
QString latex_factor(const QString& t) {
  return t.startsWith(u'-') ? QStringLiteral("(") + latex_number(t) + QStringLiteral(")") : latex_number(t);
}

// Copies the row-major values into the array type the library works on. The array has one element
// more than the matrix, so it is not empty even for a matrix without elements. The matrix must not
// hold more than rows x cols values, or the copy would run past the array; first_level checks this
// for the operands.
FlatMatrix flat(const StepMatrix& m) {
  FlatMatrix f(static_cast<std::size_t>(m.rows) * m.cols + 1);
  std::copy(m.values.begin(), m.values.end(), f.data());
  return f;
}
// Takes the first rows x cols elements and leaves out the spare one that flat and the result
// arrays have at the end.
StepMatrix unflat(const FlatMatrix& f, int rows, int cols) {
  StepMatrix m{rows, cols, {}};
  m.values.assign(f.data(), f.data() + static_cast<std::size_t>(rows) * cols);
  return m;
}

StepLine matrix_line(const QString& text, const QString& latex_name, const StepMatrix& m) {
  StepLine line;
  line.text = text;
  line.latex = latex_name;  // the exporter writes the matrix after it
  line.matrix = m;
  return line;
}

// For a result that could not be computed at all: the line has no value and no LaTeX. Where the
// formula of the line is still worth reading, mark_overflow is used instead.
StepLine overflow_line(const QString& what) {
  StepLine line;
  line.text = what + QStringLiteral(": ") + StepView::tr("Переполнение!");
  line.refusal = true;
  return line;
}

// Marks a line whose own value left the float range: the word follows its text.
void mark_overflow(StepLine& line) {
  line.text += QStringLiteral("   ") + StepView::tr("Переполнение!");
  line.refusal = true;
}

// Minor naming along a chain of expansions: M₂₁ of A, then M₂₁,₁₁ of that minor, and so on.
QString minor_name(const QString& parent, int row) {
  // The row counts from 1, and the column is 1 because expansions go along the first column. A
  // minor opened from the cofactors keeps its own column in front: M₂₃ expanded at row 1 gives
  // M₂₃,₁₁.
  if (parent == QStringLiteral("A")) return QStringLiteral("M") + index_text(row, 1);
  return parent + QStringLiteral(",") + index_text(row, 1);
}
// A parent other than A must end in a closing brace, which is cut off and put back behind the new
// index pair: M_{21} at row 1 gives M_{21,11}.
QString minor_latex(const QString& parent, int row) {
  if (parent == QStringLiteral("A")) return QStringLiteral("M_{%1}").arg(index_latex(row, 1));
  QString inner = parent;
  inner.chop(1);  // "M_{21" -> add ",11}"
  return inner + QStringLiteral(",") + index_latex(row, 1) + QStringLiteral("}");
}

// Where a library call that writes minors' determinants into c in order stopped: the element that
// holds the value that left the float range (the ones after it are not written), or count when the
// call succeeded.
std::size_t minors_stop(Status status, const FlatMatrix& c, std::size_t count) {
  // On failure the first value that is not finite marks the stop. With 3, 5 and infinity at the
  // front of c the result is 2, so elements 0 and 1 are usable and the rest are not.
  if (status == Status::ok) return count;
  for (std::size_t k = 0; k < count; ++k)
    if (!std::isfinite(c[k])) return k;
  return 0;  // failed before writing: no minor can be used
}

// The determinant line of a matrix: "det NAME = value", opening into its expansion.
StepLine determinant_line(const StepMatrix& m, const QString& name, const QString& latex_name, float value,
                          bool overflow, const QLocale& locale) {
  // The value and the overflow flag come from the caller, who has them already, so making the line
  // costs no determinant.
  StepLine line;
  if (overflow) {
    line = overflow_line(QStringLiteral("det ") + name);
  } else {
    line.text = QStringLiteral("det %1 = %2").arg(name, number_text(value, locale));
    line.latex = QStringLiteral("\\det %1 &= %2").arg(latex_name, latex_number(number_text(value, locale)));
    line.value = value;
  }
  // A 1 x 1 matrix has nothing to expand, which is what ends a chain of opened minors. A line that
  // overflowed can be opened as well, so that the reader can follow it down to the term that
  // caused it.
  if (m.rows >= 2) {
    line.children = [m, name, latex_name, locale](const std::atomic<bool>& cancel) {
      return determinant_expansion(m, name, latex_name, locale, cancel);
    };
  }
  return line;
}

}  // namespace

namespace {

// The value's digits in full: every digit of a whole number, else the shortest text that reads back.
template <typename T>
QString full_digits(T value, const QLocale& locale) {
  // 9.0e15 lies just below 2^53 = 9007199254740992, so a whole number under it is exact in a
  // double and fits the integer type. Infinity and NaN fail the condition and go on to the general
  // form.
  if (std::nearbyint(value) == value && std::fabs(value) < 9.0e15)
    return QString::number(static_cast<long long>(value));
  // to_chars writes the shortest text that reads back as the same T, so the type matters: the
  // float nearest to 0.1 gives 0.1, but widened to double it would give 0.10000000149011612. The
  // longest such text of a double has 24 characters, well within the buffer.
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
  // The shown text is read back in the locale it was written in. If 16777216 is shown as
  // 1,677722E+07, it reads back as 16777220, a different float, so the result is the shown text
  // followed by [16777216]. A text that cannot be read also gets the digits.
  const double back = locale.toDouble(shown, &ok);
  if (ok && (is_float ? static_cast<float>(back) == static_cast<float>(value) : back == value)) return shown;
  return shown + QStringLiteral(" [") + full + QStringLiteral("]");
}

}  // namespace

QString number_text(float value, const QLocale& locale) {
  // full_digits is given the float itself, not the double made for the comparison; otherwise the
  // brackets would hold the long digits of the widened value.
  return with_full_digits(platform::float_to_text(value, locale), value, true, full_digits(value, locale), locale);
}

// Leaves out the bracketed digits that number_text may add, so two cells with the same text can
// still hold slightly different floats.
QString cell_text(float value, const QLocale& locale) { return platform::float_to_text(value, locale); }

QString latex_number(QString t) {
  t.replace(QStringLiteral(" ["), QStringLiteral("\\,["));
  t.replace(QStringLiteral(","), QStringLiteral("{,}"));
  t.replace(QStringLiteral("E"), QStringLiteral("\\mathrm{E}"));
  // These three tests compare the whole text, so they apply to a number that stands alone and not
  // to one inside a longer formula.
  if (t == QStringLiteral("inf")) return QStringLiteral("\\infty");
  if (t == QStringLiteral("-inf")) return QStringLiteral("-\\infty");
  if (t == QStringLiteral("nan")) return QStringLiteral("\\mathrm{NaN}");
  return t;
}

QString exact_text(double value, const QLocale& locale) {
  // A term that a float holds exactly is written as a float. Otherwise the rounded float supplies
  // the short form and the double supplies the digits in brackets: 4097 · 4097 = 16785409 rounds
  // to the float 16785408, and seven digits cannot give the product back, so 16785409 is added in
  // full.
  const auto f = static_cast<float>(value);
  if (!std::isfinite(value) || static_cast<double>(f) == value) return number_text(f, locale);
  return with_full_digits(platform::float_to_text(f, locale), value, false, full_digits(value, locale), locale);
}

// Lists the expansion along the first column: the general formula, one line per row with the
// running sum, and a closing line with the result. The matrix must be square. For the rows 1, 2
// and 3, 4 the terms are (+1) · 1 · 4 = 4, then (−1) · 3 · 2 = -6, so s goes from 4 to -2. A
// cancel returns the lines made so far; an overflow makes its own line the last.
StepLines determinant_expansion(const StepMatrix& m, const QString& name, const QString& latex_name,
                                const QLocale& locale, const std::atomic<bool>& cancel) {
  StepLines lines;
  const int n = m.rows;
  FlatMatrix a = flat(m);
  // A single element is its own determinant. Leaving here keeps the code below from asking for
  // minors of order 0.
  if (n == 1) {
    lines.push_back(determinant_line(m, name, latex_name, m.values[0], false, locale));
    return lines;
  }
  // The n minors (each is shown) and their determinants first, all of these in one library call that
  // gives det_matr's bits for every minor at about the cost of one determinant; the sum then goes
  // term by term.
  std::vector<StepMatrix> minors(static_cast<std::size_t>(n));
  std::vector<std::int16_t> signs(static_cast<std::size_t>(n), 1);
  std::vector<float> dets(static_cast<std::size_t>(n), 0.0f);
  // Two states per row, because they lead to different lines: when cut fails there is no minor to
  // show, while a failure in det_statuses still leaves a minor that can be opened.
  std::vector<Status> cut(static_cast<std::size_t>(n), Status::ok), det_statuses(cut);
  MatrClass lib;
  FlatMatrix t(static_cast<std::size_t>(n - 1) * (n - 1) + 1);
  for (int i = 0; i < n; ++i) {
    const auto i16 = static_cast<std::int16_t>(i);
    // The library counts rows and columns from 0, while the texts count from 1. A minor whose cut
    // or sign failed stays empty; the loop that writes the terms stops at such a row before it
    // would use it.
    cut[i] = lib.Mij(i16, 0, a, t, static_cast<std::int16_t>(n));
    if (cut[i] == Status::ok) cut[i] = lib.zn(i16, 0, signs[i]);
    if (cut[i] == Status::ok) minors[i] = unflat(t, n - 1, n - 1);
  }
  // The determinant call below takes no cancel flag and runs to its end once begun, so this is the
  // last moment to avoid its cost.
  if (cancel.load()) return lines;
  {
    FlatMatrix c(static_cast<std::size_t>(n));
    const Status st = lib.det_first_column_minors(a, c, static_cast<std::int16_t>(n));
    // With n = 4 and a stop at 2, rows 0 and 1 keep their good status, while rows 2 and 3 take the
    // failed one and their entries in dets are not shown as values.
    const std::size_t stop = minors_stop(st, c, static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
      dets[i] = c[i];
      if (i >= stop) det_statuses[i] = st;  // the expansion stops at the first of these
    }
  }
  // Kept as a float on purpose of the shown arithmetic: each addition is done in double and then
  // rounded to float, so every partial sum on a line is what the next line starts from.
  float s = 0.0f;
  QStringList terms, latex_terms;
  {
    StepLine head;
    head.text =
        QStringLiteral(
            "det %1 = \u03a3 (\u22121)\u2071\u207a\u00b9 \u00b7 a\u1d62\u2081 \u00b7 det M\u1d62\u2081, i = 1\u2026%2")
            .arg(name)
            .arg(n);
    head.latex = QStringLiteral("\\det %1 &= \\sum_{i=1}^{%2} (-1)^{i+1} a_{i1} \\det M_{i1}").arg(latex_name).arg(n);
    lines.push_back(head);
  }
  for (int i = 0; i < n; ++i) {
    if (cancel.load()) return lines;
    if (cut[i] != Status::ok) {
      lines.push_back(overflow_line(QStringLiteral("M") + index_text(i + 1, 1)));
      return lines;
    }
    const std::int16_t z = signs[i];
    const float d = dets[i];
    const StepMatrix& minor = minors[i];
    const QString mname = minor_name(name, i + 1);
    const QString mlatex = minor_latex(latex_name, i + 1);
    const Status det_status = det_statuses[i];
    const float element = m.at(i, 0);
    const QString sign = z > 0 ? QStringLiteral("(+1)") : QStringLiteral("(\u22121)");
    const QString sign_latex = z > 0 ? QStringLiteral("(+1)") : QStringLiteral("(-1)");
    StepLine line;
    line.row = i;
    line.col = 0;
    const QString formula =
        QStringLiteral("i = %1: %2 \u00b7 a%3 \u00b7 det %4").arg(i + 1).arg(sign, index_text(i + 1, 1), mname);
    const QString formula_latex =
        QStringLiteral("%1 \\cdot a_{%2} \\cdot \\det %3").arg(sign_latex, index_latex(i + 1, 1), mlatex);
    if (det_status != Status::ok) {
      line = overflow_line(formula + QStringLiteral(", det ") + mname);
    } else {
      // The product of two floats needs at most 48 significant bits, and the sign does not add to
      // them, so the term is exact in a double. Rounding enters only with the addition below.
      const double term = static_cast<double>(element) * static_cast<double>(z) * static_cast<double>(d);
      const float before = s;
      s = static_cast<float>(static_cast<double>(s) + term);
      const QString term_t = exact_text(term, locale);
      // A negative term is written as a subtraction of its magnitude, so the second step of the
      // example reads 4 − 6 = -2 and not 4 + -6.
      const QString sum_t = QStringLiteral("%1 %2 %3 = %4")
                                .arg(number_text(before, locale), term < 0 ? kMinus : QStringLiteral("+"),
                                     exact_text(std::fabs(term), locale), number_text(s, locale));
      line.text = QStringLiteral("%1 = %2%3%4%5%6 = %7;   s = %8")
                      .arg(formula, sign, kDot, factor(number_text(element, locale)), kDot,
                           factor(number_text(d, locale)), term_t, sum_t);
      line.latex =
          QStringLiteral("%1 &= %2 \\cdot %3 \\cdot %4 = %5, \\quad s = %6")
              .arg(formula_latex, sign_latex, latex_factor(number_text(element, locale)),
                   latex_factor(number_text(d, locale)), latex_number(term_t), latex_number(number_text(s, locale)));
      line.value = s;
      // Here the determinant of the minor was fine but the sum left the float range. The line
      // keeps its formula, and the refusal set by the mark ends the list through the flag computed
      // below.
      if (!std::isfinite(s)) mark_overflow(line);
      // The first term carries its own sign; later ones add an operator and a magnitude. The terms
      // 4 and -6 are thus collected as 4, − and 6, ready to be joined with spaces.
      if (terms.isEmpty()) {
        terms << term_t;
        latex_terms << latex_number(term_t);
      } else {
        terms << (term < 0 ? kMinus : QStringLiteral("+")) << exact_text(std::fabs(term), locale);
        latex_terms << (term < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                    << latex_number(exact_text(std::fabs(term), locale));
      }
    }
    const bool failed = det_status != Status::ok || line.refusal;
    // Also set on a line that failed, so that its minor can be opened. The minor is captured by
    // value, since the vector it refers to is gone when the function is called. The determinant
    // and its status are handed on rather than computed again.
    line.children = [minor, mname, mlatex, d, det_status, locale](const std::atomic<bool>&) {
      StepLines kids;
      kids.push_back(
          matrix_line(StepView::tr("Минор %1 (%2)").arg(mname, size_text(minor.rows, minor.cols)), mlatex, minor));
      kids.push_back(determinant_line(minor, mname, mlatex, d, det_status != Status::ok, locale));
      return kids;
    };
    // Added before the list can end, so the term at which the expansion stopped is the last thing
    // shown.
    lines.push_back(line);
    if (failed) return lines;  // the library stops at this term
  }
  StepLine last;
  // For the example the closing line reads det A = 4 − 6 = -2. Above twelve terms the sum is left
  // out, and the lines before it remain the place to read the terms.
  const QString listed = n <= kListedTerms ? terms.join(u' ') + QStringLiteral(" = ") : QString();
  const QString listed_latex = n <= kListedTerms ? latex_terms.join(u' ') + QStringLiteral(" = ") : QString();
  last.text = QStringLiteral("det %1 = %2%3").arg(name, listed, number_text(s, locale));
  last.latex = QStringLiteral("\\det %1 &= %2%3").arg(latex_name, listed_latex, latex_number(number_text(s, locale)));
  last.value = s;
  lines.push_back(last);
  return lines;
}

// Reads the expression from left to right and describes the first fault, or returns an empty
// string when it finds none. In expression_first it only words a refusal; whether the expression
// is accepted is decided there by the library's parser.
QString expression_fault(const QString& expression) {
  if (expression.isEmpty()) return StepView::tr("выражение пустое");
  // The parser counts the characters with a 16-bit counter, parentheses it adds included.
  if (expression.size() >= 32765) return StepView::tr("выражение слишком длинное: %1 знаков").arg(expression.size());
  // The parser's five states, reduced to what it expects: an operand or "(" (after the start, "(" or
  // an operator) or an operator or ")" (after an operand or ")").
  bool want_operand = true;
  // The number of parentheses open at this point. A closing one is checked before the count goes
  // down, so it cannot become negative.
  int depth = 0;
  for (int p = 0; p < expression.size(); ++p) {
    // The tests use the upper-case letter, so a and b are operands too, while the message quotes
    // the character as it was typed, with its position counted from 1.
    const QChar c = expression[p].toUpper();
    const QString where = StepView::tr("знак %1 «%2»").arg(p + 1).arg(expression[p]);
    const bool operand = c == u'A' || c == u'B';
    const bool op = c == u'+' || c == u'-' || c == u'*';
    if (!operand && !op && c != u'(' && c != u')') return StepView::tr("неизвестный знак: %1").arg(where);
    if (want_operand) {
      // There is no unary minus: -A is refused at its first character, and A*-B at its third.
      if (op) return StepView::tr("оператор без операнда: %1").arg(where);
      if (c == u')') return StepView::tr("скобка без содержимого или оператор без операнда: %1").arg(where);
      // After an opening parenthesis an operand or another parenthesis is still expected, so the
      // expectation changes only for a letter.
      if (c == u'(') ++depth;
      else want_operand = false;
    } else {
      if (operand) return StepView::tr("два операнда подряд без оператора: %1").arg(where);
      if (c == u'(') return StepView::tr("скобка после операнда без оператора: %1").arg(where);
      if (c == u')') {
        if (depth == 0) return StepView::tr("непарная закрывающая скобка: %1").arg(where);
        // The expectation stays as it is after a closing parenthesis: an operator or a further
        // closing one may follow, just as after an operand.
        --depth;
      } else {
        want_operand = true;
      }
    }
  }
  // Tested before the open parentheses, so (A+ is reported for its missing operand, the nearer of
  // its two faults.
  if (want_operand) return StepView::tr("оператор без правого операнда в конце выражения");
  if (depth > 0) return StepView::tr("незакрытая скобка «(»");
  return {};
}

namespace {

// --- Sum, difference and product --------------------------------------------------------------

struct Names {
  // The names for the texts and, below, for LaTeX. The defaults serve a plain operation on A and
  // B; a step of an expression puts in its own, such as R₁.
  QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
  QString la = QStringLiteral("A"), lb = QStringLiteral("B"), lc = QStringLiteral("C");
};

// Groups element lines by rows of C when there are too many for one level.
StepLines group_elements(int rows, int cols, const std::function<StepLine(int, int)>& element) {
  StepLines lines;
  // A 16 x 16 result has 256 elements and is still listed flat, with its lines made at once. At 17
  // x 16 = 272 there is one line per row, and the elements of a row are made when that row is
  // opened.
  if (rows * cols <= kFlatElements) {
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) lines.push_back(element(i, j));
    return lines;
  }
  for (int i = 0; i < rows; ++i) {
    StepLine row_line;
    row_line.text = StepView::tr("Строка %1").arg(i + 1);
    row_line.row = i;
    row_line.holds_elements = true;
    // The function is captured by copy and brings along what it has captured itself, so it still
    // works after the caller of group_elements has returned.
    row_line.children = [i, cols, element](const std::atomic<bool>& cancel) {
      StepLines kids;
      for (int j = 0; j < cols && !cancel.load(); ++j) kids.push_back(element(i, j));
      return kids;
    };
    lines.push_back(row_line);
  }
  return lines;
}

// Lists both operands, the result and the calculation of its elements. Both matrices must have the
// same size: the sizes of a are used for b and for the result as well, and the callers check this
// first.
StepLines elementwise(const StepMatrix& a, const StepMatrix& b, bool difference, const Names& nm,
                      const QLocale& locale) {
  StepLines lines;
  MatrClass lib;
  FlatMatrix fa = flat(a), fb = flat(b), fc(static_cast<std::size_t>(a.rows) * a.cols + 1);
  const auto rows = static_cast<std::int16_t>(a.rows), cols = static_cast<std::int16_t>(a.cols);
  const Status st = difference ? lib.razn_matr(fa, fb, fc, rows, cols) : lib.sum_matr(fa, fb, fc, rows, cols);
  const QString op = difference ? kMinus : QStringLiteral("+");
  const QString lop = difference ? QStringLiteral("-") : QStringLiteral("+");
  lines.push_back(matrix_line(QStringLiteral("%1 (%2)").arg(nm.a, size_text(a.rows, a.cols)), nm.la, a));
  lines.push_back(matrix_line(QStringLiteral("%1 (%2)").arg(nm.b, size_text(b.rows, b.cols)), nm.lb, b));
  // On an overflow the library has written the elements before the failing one and an infinity into it.
  int stop = a.rows * a.cols;
  // After a failure stop becomes the row-major index of the first element that is not finite.
  // After a success it stays at the number of elements, which no element has as its index, so no
  // line is marked.
  if (st != Status::ok) {
    for (int k = 0; k < stop; ++k)
      if (!std::isfinite(fc[k])) {
        stop = k;
        break;
      }
  }
  // Shared rather than copied, because the element function below is itself copied into the row
  // lines of a large result, and each copy would otherwise carry three matrices.
  auto c = std::make_shared<StepMatrix>(unflat(fc, a.rows, a.cols));
  auto pa = std::make_shared<const StepMatrix>(a), pb = std::make_shared<const StepMatrix>(b);
  // The whole result is shown only when it is complete; after a failure the elements behind the
  // stop were not computed.
  if (st == Status::ok) {
    lines.push_back(matrix_line(
        QStringLiteral("%1 = %2 %3 %4 (%5)").arg(nm.c, nm.a, op, nm.b, size_text(a.rows, a.cols)), nm.lc, *c));
  }
  auto element = [pa, pb, c, stop, op, lop, nm, locale](int i, int j) {
    const StepMatrix& a = *pa;
    const StepMatrix& b = *pb;
    StepLine line;
    const int k = i * a.cols + j;
    const QString idx = index_text(i + 1, j + 1);
    line.row = i;
    line.col = j;
    // A place number that occurs several times is filled everywhere by one argument. With a = 2
    // and b = -6 at row 1, column 2 of a sum the line reads c₁₂ = a₁₂ + b₁₂ = 2 + (-6) = -4.
    line.text = QStringLiteral("%1%2 = %3%2 %4 %5%2 = %6 %4 %7 = %8")
                    .arg(nm.c.toLower(), idx, nm.a.toLower(), op, nm.b.toLower(), number_text(a.at(i, j), locale),
                         factor(number_text(b.at(i, j), locale)), number_text(c->values[k], locale));
    line.latex =
        QStringLiteral("c_{%1} &= %2 %3 %4 = %5")
            .arg(index_latex(i + 1, j + 1), latex_number(number_text(a.at(i, j), locale)), lop,
                 latex_factor(number_text(b.at(i, j), locale)), latex_number(number_text(c->values[k], locale)));
    line.value = c->values[k];
    if (k == stop) mark_overflow(line);
    return line;
  };
  if (st == Status::ok) {
    // For a small result these are the element lines themselves, for a large one the row lines;
    // either way they follow the matrices in row order.
    StepLines els = group_elements(a.rows, a.cols, element);
    lines.insert(lines.end(), els.begin(), els.end());
  } else {
    // Up to the element that left the range, where the library stops; the last elements before it
    // are enough.
    for (int k = std::max(0, stop - 32); k <= stop && k < a.rows * a.cols; ++k)
      lines.push_back(element(k / a.cols, k % a.cols));
    // Closes the list with a refusal of the operation as a whole. Before it stand at most 33
    // element lines, numbers 8 to 40 when the stop is at 40.
    lines.push_back(overflow_line(nm.a + QStringLiteral(" ") + op + QStringLiteral(" ") + nm.b));
  }
  return lines;
}

// The terms of one product element c(i,j) with the running float sum, as the library adds them.
StepLines product_terms(const StepMatrix& a, const StepMatrix& b, int i, int j, const QLocale& locale,
                        const std::atomic<bool>& cancel) {
  // For the row 1, 2 times the column 3, 4 the lines give 1 · 3 = 3 with s = 3, then 2 · 4 = 8
  // with s = 11. An overflow or a cancel ends the list early.
  StepLines lines;
  float s = 0.0f;
  for (int k = 0; k < a.cols; ++k) {
    if (cancel.load()) break;
    // Exact in a double, as a product of two floats is. The running sum is then rounded to float
    // after each addition, so the order of the terms can affect the last digits.
    const double term = static_cast<double>(a.at(i, k)) * static_cast<double>(b.at(k, j));
    const float before = s;
    s = static_cast<float>(static_cast<double>(s) + term);
    StepLine line;
    // The order of the arg calls matters, since each fills the lowest place numbers still open:
    // first k, then the eight strings for %2 to %9, and the new sum for %10 at the end.
    line.text = QStringLiteral("k = %1: a%2 \u00b7 b%3 = %4 \u00b7 %5 = %6;   s = %7 %8 %9 = %10")
                    .arg(k + 1)
                    .arg(index_text(i + 1, k + 1), index_text(k + 1, j + 1), number_text(a.at(i, k), locale),
                         factor(number_text(b.at(k, j), locale)), exact_text(term, locale), number_text(before, locale),
                         term < 0 ? kMinus : QStringLiteral("+"), exact_text(std::fabs(term), locale))
                    .arg(number_text(s, locale));
    line.latex = QStringLiteral("a_{%1} b_{%2} &= %3 \\cdot %4 = %5, \\quad s = %6")
                     .arg(index_latex(i + 1, k + 1), index_latex(k + 1, j + 1),
                          latex_number(number_text(a.at(i, k), locale)), latex_factor(number_text(b.at(k, j), locale)),
                          latex_number(exact_text(term, locale)), latex_number(number_text(s, locale)));
    line.value = s;
    // The line is added before the loop ends, so the term that made the sum leave the range can be
    // seen.
    if (!std::isfinite(s)) {
      mark_overflow(line);
      lines.push_back(line);
      break;
    }
    lines.push_back(line);
  }
  return lines;
}

// The first element whose running sum leaves the float range, in the library's order; -1 for none.
int product_overflow_element(const StepMatrix& a, const StepMatrix& b) {
  // Repeats the sums of the product without any texts, because umn_matr returns a status and not
  // the place where it stopped. The cost is that of a full product at worst, and it is paid only
  // after a failure.
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      float s = 0.0f;
      for (int k = 0; k < a.cols; ++k) {
        // This arithmetic has to stay the same as in product_terms. If it differed, the element
        // picked here could open into terms that do not overflow.
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(a.at(i, k)) * b.at(k, j));
        if (!std::isfinite(s)) return i * b.cols + j;
      }
    }
  return -1;
}

// Lists both operands, the result and a line for each of its elements, which opens into that
// element's terms. The columns of a must equal the rows of b, which the callers check; the result
// has the rows of a and the columns of b, so 2 x 3 times 3 x 4 gives 2 x 4.
StepLines product(const StepMatrix& a, const StepMatrix& b, const Names& nm, const QLocale& locale) {
  StepLines lines;
  MatrClass lib;
  FlatMatrix fa = flat(a), fb = flat(b), fc(static_cast<std::size_t>(a.rows) * b.cols + 1);
  const Status st = lib.umn_matr(fa, fb, fc, static_cast<std::int16_t>(a.rows), static_cast<std::int16_t>(a.cols),
                                 static_cast<std::int16_t>(b.cols));
  lines.push_back(matrix_line(QStringLiteral("%1 (%2)").arg(nm.a, size_text(a.rows, a.cols)), nm.la, a));
  lines.push_back(matrix_line(QStringLiteral("%1 (%2)").arg(nm.b, size_text(b.rows, b.cols)), nm.lb, b));
  auto c = std::make_shared<StepMatrix>(unflat(fc, a.rows, b.cols));
  auto pa = std::make_shared<const StepMatrix>(a), pb = std::make_shared<const StepMatrix>(b);
  // -1 stands both for a success and for a failure that the repeated sums do not reproduce. No
  // element has this index, so in both cases no element line is marked.
  const int stop = st == Status::ok ? -1 : product_overflow_element(a, b);
  if (st == Status::ok) {
    lines.push_back(matrix_line(
        QStringLiteral("%1 = %2 \u00b7 %3 (%4)").arg(nm.c, nm.a, nm.b, size_text(a.rows, b.cols)), nm.lc, *c));
  }
  auto element = [pa, pb, c, stop, locale](int i, int j) {
    const int cols = pb->cols;
    StepLine line;
    const int k = i * cols + j;
    line.row = i;
    line.col = j;
    // The overflowing element gets no value and no LaTeX, yet it still receives the child lines
    // set below, where the failing term can be found.
    if (k == stop) {
      line.text = QStringLiteral("c%1 = \u03a3\u2096 a%2\u2096 \u00b7 b\u2096%3: ")
                      .arg(index_text(i + 1, j + 1), subscript(i + 1), subscript(j + 1)) +
                  StepView::tr("Переполнение!");
      line.refusal = true;
    } else {
      line.text =
          QStringLiteral("c%1 = \u03a3\u2096 a%2\u2096 \u00b7 b\u2096%3 = %4")
              .arg(index_text(i + 1, j + 1), subscript(i + 1), subscript(j + 1), number_text(c->at(i, j), locale));
      line.latex = QStringLiteral("c_{%1} &= \\sum_{k} a_{%2k} b_{k%3} = %4")
                       .arg(index_latex(i + 1, j + 1))
                       .arg(i + 1)
                       .arg(j + 1)
                       .arg(latex_number(number_text(c->at(i, j), locale)));
      line.value = c->at(i, j);
    }
    // The terms of an element are worked out only when its line is opened; the line itself needs
    // nothing but the finished result.
    line.children = [pa, pb, i, j, locale](const std::atomic<bool>& cancel) {
      return product_terms(*pa, *pb, i, j, locale, cancel);
    };
    return line;
  };
  if (st == Status::ok) {
    StepLines els = group_elements(a.rows, b.cols, element);
    lines.insert(lines.end(), els.begin(), els.end());
  } else {
    // The index is taken apart by the result's columns: with 3 columns, a stop at 7 is row 2,
    // column 1, counted from 0. Without a known element only the refusal follows.
    if (stop >= 0) lines.push_back(element(stop / b.cols, stop % b.cols));
    lines.push_back(overflow_line(nm.a + QStringLiteral(" \u00b7 ") + nm.b));
  }
  return lines;
}

// --- Determinant and inverse -------------------------------------------------------------------

StepLines determinant_first(const StepMatrix& a, const QLocale& locale) {
  // Computes nothing by itself: the expansion, with its library calls, starts when the second line
  // is opened, so this level appears at once whatever the order of the matrix.
  StepLines lines;
  lines.push_back(matrix_line(QStringLiteral("A (%1)").arg(size_text(a.rows, a.cols)), QStringLiteral("A"), a));
  StepLine exp;
  exp.text = StepView::tr("Разложение по первому столбцу");
  exp.children = [a, locale](const std::atomic<bool>& cancel) {
    return determinant_expansion(a, QStringLiteral("A"), QStringLiteral("A"), locale, cancel);
  };
  lines.push_back(exp);
  return lines;
}

// Three arrays of n x n entries that belong together by index; the element in row i and column j,
// counted from 0, is at i * n + j. Where overflow is set, the determinant beside it must not be
// read as a result.
struct Cofactors {
  std::vector<float> minor_det;  // row-major, det M(i,j)
  std::vector<std::int16_t> sign;
  std::vector<char> overflow;  // not vector<bool>: threads write neighbouring elements

  // The cofactor of element k: the minor's determinant with its sign.
  [[nodiscard]] float cofactor(std::size_t k) const { return static_cast<float>(sign[k]) * minor_det[k]; }
};

Cofactors cofactors(const StepMatrix& a, const std::atomic<bool>& cancel) {
  const int n = a.rows;
  Cofactors out;
  // These are the values a cancelled call hands back: zero determinants that are not marked as
  // overflowed. They look like results, so a caller has to test the cancel flag before using them.
  out.minor_det.assign(static_cast<std::size_t>(n) * n, 0.0f);
  out.sign.assign(out.minor_det.size(), 1);
  out.overflow.assign(out.minor_det.size(), 0);
  MatrClass lib;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      (void)lib.zn(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j),
                   out.sign[static_cast<std::size_t>(i) * n + j]);
  // Tested here because the library call below has no way to be interrupted.
  if (cancel.load()) return out;
  // All n^2 minors' determinants in one library call, with obrat_matr's bits, in the order of the
  // cofactors; one whose sums leave the float range ends it, and it and those after it are marked.
  FlatMatrix fa = flat(a), c(out.minor_det.size());
  const Status st = lib.cofactor_dets(fa, c, static_cast<std::int16_t>(n));
  // For a 3 x 3 matrix there are 9 determinants; a stop at 4 leaves elements 0 to 3 usable and
  // marks elements 4 to 8.
  const std::size_t stop = minors_stop(st, c, out.minor_det.size());
  for (std::size_t k = 0; k < out.minor_det.size(); ++k) {
    out.minor_det[k] = c[k];
    out.overflow[k] = k >= stop;
  }
  return out;
}

// The cofactors of one inverse, computed once for its three lines that need them (each costs n^2
// determinants of order n - 1); a computation cut short by a cancel is not kept.
class CofactorCache {
 public:
  explicit CofactorCache(StepMatrix a) : a_(std::move(a)) {}
  [[nodiscard]] const StepMatrix& matrix() const { return a_; }
  std::shared_ptr<const Cofactors> get(const std::atomic<bool>& cancel) {
    // The lock is held during the computation, so a second caller waits and then takes the stored
    // result instead of repeating the work. While it waits it does not notice its own cancel.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!value_) {
      auto computed = std::make_shared<const Cofactors>(cofactors(a_, cancel));
      // The unfinished result is returned but not stored, so the next call starts afresh. The
      // three line functions test the flag straight after this call and drop what they got.
      if (cancel.load()) return computed;
      value_ = computed;
    }
    return value_;
  }

 private:
  // Constant for the life of the cache, which is why matrix() can hand it out without taking the
  // lock.
  const StepMatrix a_;
  std::mutex mutex_;
  // Null until a computation has run to its end; from then on it is no longer replaced, and the
  // callers share it.
  std::shared_ptr<const Cofactors> value_;
};

// Walks the elements in row order and skips row i and column j, both counted from 0, so the
// remaining ones land in row-major order. From the rows 1, 2 and 3, 4 the place (0, 1) leaves the
// single element 3.
StepMatrix minor_of(const StepMatrix& a, int i, int j) {
  StepMatrix m{a.rows - 1, a.cols - 1, {}};
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      if (r != i && c != j) m.values.push_back(a.at(r, c));
  return m;
}

// Lists the matrix, its determinant and, when that is usable, the cofactors, the adjugate, the
// division and the inverse. The three middle lines open on demand and share one cache. An overflow
// of the determinant or a zero determinant ends the list before any cofactor work.
StepLines inverse_first(const StepMatrix& a, const QLocale& locale) {
  StepLines lines;
  const int n = a.rows;
  MatrClass lib;
  FlatMatrix fa = flat(a);
  float d = 0.0f;
  const Status dst = lib.det_matr(fa, static_cast<std::int16_t>(n), d);
  lines.push_back(matrix_line(QStringLiteral("A (%1)").arg(size_text(n, n)), QStringLiteral("A"), a));
  lines.push_back(determinant_line(a, QStringLiteral("A"), QStringLiteral("A"), d, dst != Status::ok, locale));
  if (dst != Status::ok) return lines;
  // An exact comparison: a determinant that is tiny but not zero goes on to the division, where
  // its quotients may still leave the float range.
  if (d == 0.0f) {
    StepLine none;
    none.text = StepView::tr("Обратная матрица не существует");
    lines.push_back(none);
    return lines;
  }
  FlatMatrix fb(static_cast<std::size_t>(n) * n + 1);
  std::int16_t result = 0;
  // The status is kept for the division lines and for the last line. A failure here does not end
  // the list, because the lines between can show where it happened.
  const Status ist = lib.obrat_matr(fa, fb, static_cast<std::int16_t>(n), result);
  auto inverse = std::make_shared<StepMatrix>(unflat(fb, n, n));
  // Each of the three line functions below holds this pointer, so the cache lives as long as any
  // of these lines, and whichever is opened first does the computing.
  auto cache = std::make_shared<CofactorCache>(a);

  StepLine cof;
  cof.text = StepView::tr(
      "Алгебраические дополнения A\u1d62\u2c7c = (\u2212"
      "1)\u2071\u207a\u02b2 \u00b7 det M\u1d62\u2c7c");
  cof.latex = QStringLiteral("A_{ij} &= (-1)^{i+j} \\det M_{ij}");
  cof.children = [cache, locale](const std::atomic<bool>& cancel) {
    StepLines kids;
    const StepMatrix& a = cache->matrix();
    const int n = a.rows;
    const std::shared_ptr<const Cofactors> cfp = cache->get(cancel);
    const Cofactors& cf = *cfp;
    if (cancel.load()) return kids;
    StepMatrix cm{n, n, std::vector<float>(static_cast<std::size_t>(n) * n)};
    // The signs are applied here once for all elements; the lines below take their values from
    // this matrix.
    for (std::size_t k = 0; k < cm.values.size(); ++k) cm.values[k] = cf.cofactor(k);
    kids.push_back(matrix_line(StepView::tr("Матрица алгебраических дополнений"), QStringLiteral("\\tilde{A}"), cm));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(i) * n + j;
        const QString name = QStringLiteral("M") + index_text(i + 1, j + 1);
        const QString lname = QStringLiteral("M_{%1}").arg(index_latex(i + 1, j + 1));
        StepLine line;
        line.row = i;
        line.col = j;
        if (cf.overflow[k]) {
          line = overflow_line(QStringLiteral("A") + index_text(i + 1, j + 1) + QStringLiteral(", det ") + name);
        } else {
          // For the rows 1, 2 and 3, 4 the element in row 1, column 2 has the minor 3, and its
          // line reads A₁₂ = (−1) · det M₁₂ = (−1) · 3 = -3.
          line.text =
              QStringLiteral("A%1 = %2 \u00b7 det %3 = %2 \u00b7 %4 = %5")
                  .arg(index_text(i + 1, j + 1), cf.sign[k] > 0 ? QStringLiteral("(+1)") : QStringLiteral("(\u22121)"),
                       name, factor(number_text(cf.minor_det[k], locale)), number_text(cm.values[k], locale));
          line.latex = QStringLiteral("A_{%1} &= %2 \\det %3 = %4")
                           .arg(index_latex(i + 1, j + 1), cf.sign[k] > 0 ? QStringLiteral("") : QStringLiteral("-"),
                                lname, latex_number(number_text(cm.values[k], locale)));
          line.value = cm.values[k];
        }
        const float md = cf.minor_det[k];
        const bool ovf = cf.overflow[k];
        // The minors of a single element have order 0, so there is nothing to open.
        if (n >= 2) {
          // The minor is cut out when the line is opened. Its determinant and overflow flag are
          // passed along from the cofactors already computed, so opening the line costs no new
          // determinant.
          line.children = [a, i, j, name, lname, md, ovf, locale](const std::atomic<bool>&) {
            const StepMatrix minor = minor_of(a, i, j);
            StepLines g;
            g.push_back(
                matrix_line(StepView::tr("Минор %1 (%2)").arg(name, size_text(minor.rows, minor.cols)), lname, minor));
            g.push_back(determinant_line(minor, name, lname, md, ovf, locale));
            return g;
          };
        }
        kids.push_back(line);
        // The elements after this one are marked as well, so the list ends with the first that
        // failed.
        if (ovf) return kids;
      }
    return kids;
  };
  lines.push_back(cof);

  StepLine adj;
  adj.text = StepView::tr("Присоединённая матрица adj A = (A\u1d62\u2c7c)\u1d40");
  adj.latex = QStringLiteral("\\operatorname{adj} A &= \\tilde{A}^{T}");
  adj.children = [cache](const std::atomic<bool>& cancel) {
    StepLines kids;
    const int n = cache->matrix().rows;
    const std::shared_ptr<const Cofactors> cfp = cache->get(cancel);
    const Cofactors& cf = *cfp;
    if (cancel.load()) return kids;
    // A cofactor that left the float range leaves no adjugate to show.
    if (std::find(cf.overflow.begin(), cf.overflow.end(), 1) != cf.overflow.end()) {
      kids.push_back(overflow_line(QStringLiteral("adj A")));
      return kids;
    }
    StepMatrix adjm{n, n, std::vector<float>(static_cast<std::size_t>(n) * n)};
    // The transposition happens in the index: the cofactor of row i, column j is stored at row j,
    // column i. The cofactors 4, -3 and -2, 1 of the example become the rows 4, -2 and -3, 1.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        adjm.values[static_cast<std::size_t>(j) * n + i] = cf.cofactor(static_cast<std::size_t>(i) * n + j);
    kids.push_back(matrix_line(QStringLiteral("adj A"), QStringLiteral("\\operatorname{adj} A"), adjm));
    return kids;
  };
  lines.push_back(adj);

  StepLine div;
  div.text = StepView::tr("Деление на det A = %1: элемент A\u1d62\u2c7c / det A встаёт в строку j, столбец i")
                 .arg(number_text(d, locale));
  div.latex = QStringLiteral("(A^{-1})_{ji} &= A_{ij} / \\det A");
  div.holds_elements = true;
  div.children = [cache, d, inverse, ist, locale](const std::atomic<bool>& cancel) {
    StepLines kids;
    const int n = cache->matrix().rows;
    const std::shared_ptr<const Cofactors> cfp = cache->get(cancel);
    const Cofactors& cf = *cfp;
    if (cancel.load()) return kids;
    // Goes through the cofactors row by row, so the inverse is filled column by column. In the
    // example det A is -2, and the cofactor -3 of row 1, column 2 gives 1.5 at row 2, column 1 of
    // the inverse.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const std::size_t k = static_cast<std::size_t>(i) * n + j;
        const float cofactor = cf.cofactor(k);
        // The library's own quotient where it wrote one; the same operation where it stopped.
        const float q = static_cast<float>(static_cast<double>(cf.sign[k]) * cf.minor_det[k] / static_cast<double>(d));
        StepLine line;
        // The line points at the place in the inverse, not at the cofactor, hence the exchanged
        // indices.
        line.row = j;
        line.col = i;
        line.text = StepView::tr("A%1 / det A = %2 / %3 = %4  \u2192  строка %5, столбец %6")
                        .arg(index_text(i + 1, j + 1), number_text(cofactor, locale), factor(number_text(d, locale)),
                             number_text(ist == Status::ok ? inverse->at(j, i) : q, locale))
                        .arg(j + 1)
                        .arg(i + 1);
        line.latex = QStringLiteral("(A^{-1})_{%1} &= %2 / %3 = %4")
                         .arg(index_latex(j + 1, i + 1), latex_number(number_text(cofactor, locale)),
                              latex_factor(number_text(d, locale)),
                              latex_number(number_text(ist == Status::ok ? inverse->at(j, i) : q, locale)));
        line.value = ist == Status::ok ? inverse->at(j, i) : q;
        // Two causes end the list here: a quotient outside the float range, and a cofactor that
        // was not available. The line is kept with its mark as the last one.
        if (!std::isfinite(q) || cf.overflow[k]) {
          mark_overflow(line);
          kids.push_back(line);
          return kids;
        }
        kids.push_back(line);
      }
    return kids;
  };
  lines.push_back(div);
  // The finished inverse is shown only when the library reported success; otherwise a refusal
  // takes its place, and the division line above can be opened to find the element.
  if (ist == Status::ok)
    lines.push_back(
        matrix_line(QStringLiteral("A\u207b\u00b9 (%1)").arg(size_text(n, n)), QStringLiteral("A^{-1}"), *inverse));
  else lines.push_back(overflow_line(QStringLiteral("A\u207b\u00b9")));
  return lines;
}

// --- Expression ------------------------------------------------------------------------------

struct Value {
  // An entry of the evaluation stack: an operand or the result of an earlier step, with the name
  // under which later steps refer to it.
  QString name;   // "A", "B", "R₁"
  QString latex;  // "A", "R_{1}"
  StepMatrix m;
};

// Shows the expression and its postfix form, then evaluates it on a stack with one line per
// operator. (A+B)*A becomes AB+A* and gives the steps R₁ = A + B and R₂ = R₁ · A. The matrices are
// computed at once, since the next step needs them; the details of a step are worked out when its
// line is opened.
StepLines expression_first(const StepInput& in, const QLocale& locale, const std::atomic<bool>& cancel) {
  StepLines lines;
  MatrClass lib;
  StepLine head;
  head.text = StepView::tr("Выражение: %1").arg(in.expression);
  lines.push_back(head);
  std::u16string s = in.expression.toStdU16String(), post;
  std::int16_t parsed = 0;
  const Status pst = lib.StrToPost(s, post, parsed);
  // Both have to hold, a good status and the value 1 for the parsed flag; anything else is a
  // refusal.
  if (pst != Status::ok || parsed != 1) {
    StepLine bad;
    // The reason may be empty when this check finds no fault in what the parser refused; the
    // parentheses around it are then left out.
    const QString why = expression_fault(in.expression);
    bad.text = StepView::tr("Ошибка в выражении!") +
               (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QStringLiteral(")"));
    bad.refusal = true;
    lines.push_back(bad);
    return lines;
  }
  const QString postfix = QString::fromStdU16String(post);
  StepLine pl;
  pl.text = StepView::tr("Постфиксная запись: %1").arg(postfix);
  lines.push_back(pl);

  std::vector<Value> stack;
  int step = 0;
  for (QChar c : postfix) {
    if (cancel.load()) return lines;
    if (c == u'A' || c == u'B') {
      // The matrix is copied onto the stack under its letter, so the same operand can occur any
      // number of times in one expression.
      stack.push_back({QString(c), QString(c), c == u'A' ? in.a : in.b});
      continue;
    }
    if (stack.size() < 2) break;  // never from the parser
    ++step;
    // The right operand lies on top and has to be taken first. For AB- the top is B, so the step
    // is A − B; the exchanged order would change differences and products.
    Value r = stack.back();
    stack.pop_back();
    Value l = stack.back();
    stack.pop_back();
    const QString opt = c == u'*' ? QStringLiteral("\u00b7") : c == u'-' ? kMinus : QStringLiteral("+");
    const QString rname = QStringLiteral("R") + subscript(step);
    const QString rlatex = QStringLiteral("R_{%1}").arg(step);
    const QString what = QStringLiteral("%1: %2 = %3 (%4) %5 %6 (%7)")
                             .arg(StepView::tr("Шаг %1").arg(step), rname, l.name, size_text(l.m.rows, l.m.cols), opt,
                                  r.name, size_text(r.m.rows, r.m.cols));
    // first_level leaves the sizes of an expression to this test, because the size of an
    // intermediate result is known only here. A product needs matching inner sizes, a sum or
    // difference equal sizes.
    const bool fits = c == u'*' ? l.m.cols == r.m.rows : (l.m.rows == r.m.rows && l.m.cols == r.m.cols);
    if (!fits) {
      StepLine bad;
      bad.text =
          what + QStringLiteral(": ") +
          (c == u'*'
               ? StepView::tr("столбцов у %1 %2, строк у %3 %4").arg(l.name).arg(l.m.cols).arg(r.name).arg(r.m.rows)
               : StepView::tr("размеры %1 и %2 не совпадают")
                     .arg(size_text(l.m.rows, l.m.cols), size_text(r.m.rows, r.m.cols))) +
          QStringLiteral(" \u2014 ") + StepView::tr("Ошибка размерности!");
      bad.refusal = true;
      lines.push_back(bad);
      return lines;
    }
    // The operation on the library's own method, as the evaluator calls it for this operator.
    const int rr = l.m.rows, rc = c == u'*' ? r.m.cols : l.m.cols;
    FlatMatrix fl = flat(l.m), fr = flat(r.m), fo(static_cast<std::size_t>(rr) * rc + 1);
    Status st;
    if (c == u'*')
      st = lib.umn_matr(fl, fr, fo, static_cast<std::int16_t>(l.m.rows), static_cast<std::int16_t>(l.m.cols),
                        static_cast<std::int16_t>(r.m.cols));
    else if (c == u'+')
      st = lib.sum_matr(fl, fr, fo, static_cast<std::int16_t>(r.m.rows), static_cast<std::int16_t>(r.m.cols));
    else st = lib.razn_matr(fl, fr, fo, static_cast<std::int16_t>(r.m.rows), static_cast<std::int16_t>(r.m.cols));
    Value out{rname, rlatex, unflat(fo, rr, rc)};
    StepLine line;
    line.text = what + QStringLiteral(" \u2192 ") + size_text(rr, rc);
    line.latex = QStringLiteral("%1 &= %2 %3 %4")
                     .arg(rlatex, l.latex, c == u'*' ? QStringLiteral("\\cdot") : QString(c), r.latex);
    if (st != Status::ok) {
      line.text += QStringLiteral(": ") + StepView::tr("Переполнение!");
      line.refusal = true;
    }
    Names nm;
    nm.a = l.name;
    nm.la = l.latex;
    nm.b = r.name;
    nm.lb = r.latex;
    nm.c = rname;
    nm.lc = rlatex;
    // Opening a step runs its operation once more with copies of the operands and the names of
    // this step. A step that overflowed can thus be opened to find the failing element.
    line.children = [lm = l.m, rm = r.m, c, nm, locale](const std::atomic<bool>&) {
      return c == u'*' ? product(lm, rm, nm, locale) : elementwise(lm, rm, c == u'-', nm, locale);
    };
    lines.push_back(line);
    // A failed step has no complete result to build on, so it is not pushed and the later steps
    // are not tried.
    if (st != Status::ok) return lines;
    stack.push_back(out);
  }
  if (stack.empty()) return lines;
  // An expression of a single letter has no steps at all; the result line then shows that operand
  // itself.
  const Value& top = stack.back();
  lines.push_back(matrix_line(StepView::tr("Результат: %1 (%2)").arg(top.name, size_text(top.m.rows, top.m.cols)),
                              QStringLiteral("C = ") + top.latex, top.m));
  // The first element stands for the matrix as the line's value; a matrix without elements leaves
  // the value unset.
  lines.back().value = top.m.values.empty() ? std::optional<float>() : std::optional<float>(top.m.values[0]);
  return lines;
}

}  // namespace

// Refuses unsuitable operands with a single line and otherwise hands over to the function for the
// operation. The cancel flag goes only to the expression, whose first level evaluates a whole
// chain of steps; the others pass a flag on to the lines that are opened later.
StepLines first_level(const StepInput& input, const QLocale& locale, const std::atomic<bool>& cancel) {
  // Operands whose sizes and elements disagree are refused rather than read past their end.
  const auto sound = [](const StepMatrix& m) {
    // The signs are tested first, because a negative size would turn into a huge number in the
    // unsigned product. That product is formed in size_t so that it cannot overflow an int.
    return m.rows >= 0 && m.cols >= 0 && m.values.size() == static_cast<std::size_t>(m.rows) * m.cols;
  };
  // B is checked only where it is used, so whatever it holds does not block a determinant or an
  // inverse.
  const bool uses_b = input.operation == Operation::sum || input.operation == Operation::difference ||
                      input.operation == Operation::product || input.operation == Operation::expression;
  const bool square = (input.operation != Operation::determinant && input.operation != Operation::inverse) ||
                      input.a.rows == input.a.cols;
  // An expression passes here whatever its sizes are, because they are compared step by step
  // during its evaluation.
  const bool fits = input.operation == Operation::product ? input.a.cols == input.b.rows
                    : (input.operation == Operation::sum || input.operation == Operation::difference)
                        ? input.a.rows == input.b.rows && input.a.cols == input.b.cols
                        : true;
  // The functions called below index one matrix with the sizes of the other and do not check them
  // again, so these tests have to come before the switch.
  if (!sound(input.a) || (uses_b && !sound(input.b)) || !square || !fits) {
    StepLine bad;
    bad.text = StepView::tr("Ошибка размерности!");
    bad.refusal = true;
    return {bad};
  }
  switch (input.operation) {
    case Operation::sum: return elementwise(input.a, input.b, false, Names{}, locale);
    case Operation::difference: return elementwise(input.a, input.b, true, Names{}, locale);
    case Operation::product: return product(input.a, input.b, Names{}, locale);
    case Operation::determinant: return determinant_first(input.a, locale);
    case Operation::inverse: return inverse_first(input.a, locale);
    case Operation::expression: return expression_first(input, locale, cancel);
  }
  return {};
}

}  // namespace tolvane::steps
