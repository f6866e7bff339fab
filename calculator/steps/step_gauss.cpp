// The textbook's other method, exact: Gauss–Jordan elimination of [A | E] for the inverse and row
// reduction for the determinant, in reduced fractions, one line per row operation with the matrix
// after it. The window's result does not come from them; they end at the same exact values as the
// library's exact arithmetic.

#include <QStringList>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps::parts {
namespace {

using quorril::ExactNumber;

// Orders up to which the elimination is offered: its lines grow as the order squared, its fractions
// with the order.
constexpr int kEliminationOrder = 8;

ExactNumber mul(const ExactNumber& x, const ExactNumber& y) {
  ExactNumber r;
  (void)quorril::exact_multiply(x, y, r);
  return r;
}
ExactNumber sub(const ExactNumber& x, const ExactNumber& y) {
  ExactNumber r;
  (void)quorril::exact_subtract(x, y, r);
  return r;
}
ExactNumber inverse_of(const ExactNumber& x) {
  ExactNumber r;
  (void)quorril::exact_divide(ExactNumber(1), x, r);
  return r;
}

// A matrix of exact values, `split` columns before a bar (0: no bar).
struct Rows {
  int rows = 0, cols = 0, split = 0;
  std::vector<ExactNumber> v;
  ExactNumber& at(int r, int c) { return v[static_cast<std::size_t>(r) * cols + c]; }
  [[nodiscard]] const ExactNumber& at(int r, int c) const { return v[static_cast<std::size_t>(r) * cols + c]; }
};

Rows rows_of(const StepMatrix& a, bool augmented) {
  Rows m{a.rows, augmented ? 2 * a.cols : a.cols, augmented ? a.cols : 0, {}};
  m.v.resize(static_cast<std::size_t>(m.rows) * m.cols);
  for (int r = 0; r < a.rows; ++r) {
    for (int c = 0; c < a.cols; ++c) m.at(r, c) = exact_of(a.at(r, c));
    if (augmented) m.at(r, a.cols + r) = ExactNumber(1);
  }
  return m;
}

// Sets the line's exact part to the matrix: "(1 1/3 | 1/3 0; 0 1 | −2/19 3/19)", in LaTeX an array
// with the bar.
void show_rows(StepLine& line, const Rows& m, const QLocale& locale) {
  const ExactRows rows = exact_rows(m.v, m.cols, m.split, locale);
  line.exact = QStringLiteral("(") + rows.shown.join(QStringLiteral("; ")) + u')';
  const QString whole = QStringLiteral("(") + rows.full.join(QStringLiteral("; ")) + u')';
  line.exact_full = whole == line.exact ? QString() : whole;
  // The array's column layout: one centred column per element, a bar where [A | E] is split.
  const QString columns =
      m.split > 0 ? QString(m.split, u'c') + u'|' + QString(m.cols - m.split, u'c') : QString(m.cols, u'c');
  line.exact_latex = QStringLiteral(" \\quad \\left[\\begin{array}{%1} ").arg(columns) +
                     rows.latex.join(QStringLiteral(" \\\\ ")) + QStringLiteral(" \\end{array}\\right]");
}

QString row_name(int r) { return QStringLiteral("R") + subscript(r + 1); }
QString row_latex(int r) { return QStringLiteral("R_{%1}").arg(r + 1); }

StepLine operation_line(const QString& text, const QString& latex, const Rows& m, const QLocale& locale) {
  StepLine line;
  line.text = text;
  line.latex = latex;
  show_rows(line, m, locale);
  return line;
}

// The elimination, column by column: a swap when the pivot is 0, then (Gauss–Jordan) the pivot row
// scaled to 1 and the column cleared above and below, or (row reduction) cleared below only.
// Returns the lines; pivots and swaps give the determinant; singular when a column has no pivot.
StepLines eliminate(Rows& m, bool jordan, std::vector<ExactNumber>& pivots, int& swaps, bool& singular,
                    const QLocale& locale, const std::atomic<bool>& cancel) {
  StepLines lines;
  const int n = m.rows;
  for (int c = 0; c < n && !cancel.load(); ++c) {
    int p = c;
    while (p < n && m.at(p, c).sign() == 0) ++p;
    if (p == n) {
      singular = true;
      return lines;
    }
    if (p != c) {
      for (int k = 0; k < m.cols; ++k) std::swap(m.at(p, k), m.at(c, k));
      ++swaps;
      lines.push_back(operation_line(row_name(c) + QStringLiteral(" \u2194 ") + row_name(p),
                                     row_latex(c) + QStringLiteral(" &\\leftrightarrow ") + row_latex(p), m, locale));
    }
    const ExactNumber pivot = m.at(c, c);
    pivots.push_back(pivot);
    if (jordan && !(pivot == ExactNumber(1))) {
      const ExactNumber f = inverse_of(pivot);
      for (int k = 0; k < m.cols; ++k) m.at(c, k) = mul(m.at(c, k), f);
      const ExactForms ff = exact_forms(f, locale);
      lines.push_back(operation_line(
          row_name(c) + QStringLiteral(" \u2190 ") + factor(ff.full) + kDot + row_name(c),
          row_latex(c) + QStringLiteral(" &\\leftarrow ") + ff.latex + QStringLiteral(" \\cdot ") + row_latex(c), m,
          locale));
    }
    for (int r = jordan ? 0 : c + 1; r < n; ++r) {
      if (r == c || m.at(r, c).sign() == 0) continue;
      ExactNumber f = m.at(r, c);
      if (!jordan) (void)quorril::exact_divide(m.at(r, c), pivot, f);
      for (int k = 0; k < m.cols; ++k) m.at(r, k) = sub(m.at(r, k), mul(f, m.at(c, k)));
      const ExactForms ff = exact_forms(f, locale);
      lines.push_back(operation_line(row_name(r) + QStringLiteral(" \u2190 ") + row_name(r) +
                                         QStringLiteral(" \u2212 ") + factor(ff.full) + kDot + row_name(c),
                                     row_latex(r) + QStringLiteral(" &\\leftarrow ") + row_latex(r) +
                                         QStringLiteral(" - ") +
                                         (f.sign() < 0 ? QStringLiteral("(") + ff.latex + u')' : ff.latex) +
                                         QStringLiteral(" \\cdot ") + row_latex(c),
                                     m, locale));
    }
  }
  return lines;
}

}  // namespace

std::optional<StepLine> gauss_jordan_line(const StepMatrix& a, const QLocale& locale) {
  if (a.rows < 2 || a.rows > kEliminationOrder) return std::nullopt;
  StepLine head;
  head.text = wording::gauss_jordan_heading();
  head.children = [a, locale](const std::atomic<bool>& cancel) {
    Rows m = rows_of(a, true);
    StepLines lines;
    lines.push_back(operation_line(QStringLiteral("[A | E]"), QStringLiteral("[A \\mid E] &="), m, locale));
    std::vector<ExactNumber> pivots;
    int swaps = 0;
    bool singular = false;
    StepLines ops = eliminate(m, true, pivots, swaps, singular, locale, cancel);
    lines.insert(lines.end(), ops.begin(), ops.end());
    if (cancel.load()) return lines;
    StepLine last;
    if (singular) {
      last.text = wording::no_inverse();
      return lines.push_back(last), lines;
    }
    Rows inv{m.rows, m.rows, 0, {}};
    for (int r = 0; r < m.rows; ++r)
      for (int c = 0; c < m.rows; ++c) inv.v.push_back(m.at(r, m.rows + c));
    lines.push_back(operation_line(QStringLiteral("A\u207b\u00b9"), QStringLiteral("A^{-1} &="), inv, locale));
    return lines;
  };
  return head;
}

std::optional<StepLine> row_reduction_line(const StepMatrix& a, const QLocale& locale) {
  if (a.rows < 2 || a.rows > kEliminationOrder) return std::nullopt;
  StepLine head;
  head.text = wording::row_reduction_heading();
  head.children = [a, locale](const std::atomic<bool>& cancel) {
    Rows m = rows_of(a, false);
    StepLines lines;
    lines.push_back(operation_line(QStringLiteral("A"), QStringLiteral("A &="), m, locale));
    std::vector<ExactNumber> pivots;
    int swaps = 0;
    bool singular = false;
    StepLines ops = eliminate(m, false, pivots, swaps, singular, locale, cancel);
    lines.insert(lines.end(), ops.begin(), ops.end());
    if (cancel.load()) return lines;
    ExactNumber det = singular ? ExactNumber() : ExactNumber(swaps % 2 == 0 ? 1 : -1);
    QStringList factors, factors_latex;
    if (swaps % 2 != 0) {
      factors << QStringLiteral("(\u22121)");
      factors_latex << QStringLiteral("(-1)");
    }
    for (const ExactNumber& p : pivots) {
      if (!singular) det = mul(det, p);
      const ExactForms f = exact_forms(p, locale);
      factors << factor(f.shown);
      factors_latex << (p.sign() < 0 ? QStringLiteral("(") + f.latex + u')' : f.latex);
    }
    StepLine last;
    const ExactForms d = exact_forms(det, locale);
    if (singular) {
      last.text = wording::row_reduction_zero();
      last.latex = QStringLiteral("\\det A &= 0");
    } else {
      last.text = QStringLiteral("det A = ") + factors.join(kDot) + QStringLiteral(" = ") + d.shown;
      last.latex = QStringLiteral("\\det A &= ") + factors_latex.join(QStringLiteral(" \\cdot ")) +
                   QStringLiteral(" = ") + d.latex;
    }
    last.exact_value = det;
    lines.push_back(last);
    return lines;
  };
  return head;
}

}  // namespace tolvane::steps::parts
