// The determinant's steps: the expansion along the first column, one line per term with its running
// float sum as the library adds it, each term opening into its minor and the minor's own expansion.

#include <QStringList>
#include <cmath>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;
using namespace parts;

// Sums listed term by term in a determinant's last line up to this order.
constexpr int kListedTerms = 12;
// Minors written out in the textbook line up to this order of the expanded matrix.
constexpr int kWrittenMinors = 4;

// Minor naming along a chain of expansions: M₂₁ of A, then M₂₁,₁₁ of that minor, and so on.
QString minor_name(const QString& parent, int row) {
  if (parent == QStringLiteral("A")) return QStringLiteral("M") + index_text(row, 1);
  return parent + QStringLiteral(",") + index_text(row, 1);
}
QString minor_latex(const QString& parent, int row) {
  if (parent == QStringLiteral("A")) return QStringLiteral("M_{%1}").arg(index_latex(row, 1));
  QString inner = parent;
  inner.chop(1);  // "M_{21" -> add ",11}"
  return inner + QStringLiteral(",") + index_latex(row, 1) + QStringLiteral("}");
}

// The general term of the expansion of the matrix called name, in its own names: "aᵢ₁ · det Mᵢ₁" for
// A, "(M₂₁)ᵢ₁ · det M₂₁,ᵢ₁" inside det M₂₁, where M₂₁,ᵢ₁ is the minor of element (M₂₁)ᵢ₁ of M₂₁.
QString general_term(const QString& name) {
  const QString index = QStringLiteral("\u1d62\u2081");
  const QString minor = name == QStringLiteral("A") ? QStringLiteral("M") + index : name + QStringLiteral(",") + index;
  return element_text(name, index) + QStringLiteral(" \u00b7 det ") + minor;
}
QString general_term_latex(const QString& latex_name) {
  QString minor = QStringLiteral("M_{i1}");
  if (latex_name != QStringLiteral("A")) {
    minor = latex_name;
    minor.chop(1);
    minor += QStringLiteral(",i1}");
  }
  return element_latex(latex_name, QStringLiteral("i1")) + QStringLiteral(" \\det ") + minor;
}

// What the library gives for the n terms of one expansion: each minor (cut by Mij), its sign (zn),
// and its determinant, with where the cutting or the determinants stopped.
struct Expansion {
  std::vector<StepMatrix> minors;
  std::vector<std::int16_t> signs;
  std::vector<float> dets;
  std::vector<Status> cut, det_statuses;
  std::vector<quorril::ExactNumber> exact_dets;  // empty when the library refused them
};

// The n minors (each is shown) and their determinants, all of these in one library call that gives
// det_matr's bits for every minor at about the cost of one determinant.
Expansion expansion_of(const StepMatrix& m) {
  const int n = m.rows;
  const auto count = static_cast<std::size_t>(n);
  Expansion e{std::vector<StepMatrix>(count),         std::vector<std::int16_t>(count, 1),
              std::vector<float>(count, 0.0f),        std::vector<Status>(count, Status::ok),
              std::vector<Status>(count, Status::ok), {}};
  FlatMatrix a = flat(m);
  MatrClass lib;
  FlatMatrix t(static_cast<std::size_t>(n - 1) * (n - 1) + 1);
  for (int i = 0; i < n; ++i) {
    const auto i16 = static_cast<std::int16_t>(i);
    e.cut[i] = lib.Mij(i16, 0, a, t, static_cast<std::int16_t>(n));
    if (e.cut[i] == Status::ok) e.cut[i] = lib.zn(i16, 0, e.signs[i]);
    if (e.cut[i] == Status::ok) e.minors[i] = unflat(t, n - 1, n - 1);
  }
  FlatMatrix c(count);
  const Status st = lib.det_first_column_minors(a, c, static_cast<std::int16_t>(n));
  const std::size_t stop = minors_stop(st, c, count);
  for (std::size_t i = 0; i < count; ++i) {
    e.dets[i] = c[i];
    if (i >= stop) e.det_statuses[i] = st;  // the expansion stops at the first of these
  }
  if (lib.exact_first_column_minors(a, static_cast<std::int16_t>(n), e.exact_dets) != Status::ok ||
      e.exact_dets.size() != count)
    e.exact_dets.clear();
  return e;
}

StepLine expansion_formula(const QString& name, const QString& latex_name, int n) {
  StepLine head;
  head.text = QStringLiteral("det %1 = \u03a3 (\u22121)\u2071\u207a\u00b9 \u00b7 %3, i = 1\u2026%2")
                  .arg(name)
                  .arg(n)
                  .arg(general_term(name));
  head.latex = QStringLiteral("\\det %1 &= \\sum_{i=1}^{%2} (-1)^{i+1} %3")
                   .arg(latex_name)
                   .arg(n)
                   .arg(general_term_latex(latex_name));
  return head;
}

// A small matrix written inline: "|3 2; 1 2|", in LaTeX a vmatrix.
QString inline_minor(const StepMatrix& m, const QLocale& locale) {
  QStringList rows;
  for (int r = 0; r < m.rows; ++r) {
    QStringList cells;
    for (int c = 0; c < m.cols; ++c) cells << cell_text(m.at(r, c), locale);
    rows << cells.join(u' ');
  }
  return QStringLiteral("|") + rows.join(QStringLiteral("; ")) + QStringLiteral("|");
}
QString inline_minor_latex(const StepMatrix& m, const QLocale& locale) {
  QStringList rows;
  for (int r = 0; r < m.rows; ++r) {
    QStringList cells;
    for (int c = 0; c < m.cols; ++c) cells << latex_number(cell_text(m.at(r, c), locale));
    rows << cells.join(QStringLiteral(" & "));
  }
  return QStringLiteral("\\begin{vmatrix} ") + rows.join(QStringLiteral(" \\\\ ")) + QStringLiteral(" \\end{vmatrix}");
}

// The formula with the expansion as a textbook writes it: each signed element times its minor
// (written out while the minors are small, by name beyond), then times the minor's determinant, then
// the value: "det A = 2 · |3 2; 1 2| − 1 · |0 1; 1 2| + … = 2 · 4 − 1 · (-1) + … = 6".
StepLine textbook_line(const StepMatrix& m, const Expansion& e, const QString& name, const QString& latex_name,
                       float value, const QLocale& locale) {
  const int n = m.rows;
  const bool written_out = n <= kWrittenMinors;
  QString minors, dets, minors_latex, dets_latex;
  for (int i = 0; i < n; ++i) {
    // The sign and the element together: exact, a float times ±1.
    const float coefficient = static_cast<float>(e.signs[i]) * m.at(i, 0);
    const bool negative = std::signbit(coefficient) && coefficient != 0.0f;
    const QString magnitude = number_text(std::fabs(coefficient), locale);
    const QString join =
        i == 0 ? (negative ? kMinus : QString()) : (negative ? QStringLiteral(" \u2212 ") : QStringLiteral(" + "));
    const QString join_latex = i == 0 ? (negative ? QStringLiteral("-") : QString())
                                      : (negative ? QStringLiteral(" - ") : QStringLiteral(" + "));
    const QString mname = minor_name(name, i + 1);
    minors +=
        join + magnitude + kDot + (written_out ? inline_minor(e.minors[i], locale) : QStringLiteral("det ") + mname);
    minors_latex += join_latex + latex_number(magnitude) + QStringLiteral(" ") +
                    (written_out ? inline_minor_latex(e.minors[i], locale)
                                 : QStringLiteral("\\det ") + minor_latex(latex_name, i + 1));
    dets += join + magnitude + kDot + factor(number_text(e.dets[i], locale));
    dets_latex += join_latex + latex_number(magnitude) + QStringLiteral(" \\cdot ") +
                  latex_factor(number_text(e.dets[i], locale));
  }
  // Minors of order 1 are their own determinants ("|8|" would read as an absolute value): then only
  // the products are written.
  if (n == 2) {
    minors.clear();
    minors_latex.clear();
  } else {
    minors += QStringLiteral(" = ");
    minors_latex += QStringLiteral(" = ");
  }
  StepLine line;
  line.text = QStringLiteral("det %1 = \u03a3 (\u22121)\u2071\u207a\u00b9 \u00b7 %2 = %3%4 = %5")
                  .arg(name, general_term(name), minors, dets, number_text(value, locale));
  line.latex =
      QStringLiteral("\\det %1 &= \\sum_{i=1}^{%2} (-1)^{i+1} %3 = %4%5 = %6")
          .arg(latex_name)
          .arg(n)
          .arg(general_term_latex(latex_name), minors_latex, dets_latex, latex_number(number_text(value, locale)));
  return line;
}

// The terms so far, as the last line lists them: "8 + 1 − 3".
struct TermList {
  QStringList text, latex;

  void add(double term, const QLocale& locale) {
    if (text.isEmpty()) {
      const QString t = exact_text(term, locale);
      text << t;
      latex << latex_number(t);
      return;
    }
    const QString magnitude = exact_text(std::fabs(term), locale);
    text << (term < 0 ? kMinus : QStringLiteral("+")) << magnitude;
    latex << (term < 0 ? QStringLiteral("-") : QStringLiteral("+")) << latex_number(magnitude);
  }
};

// Term i of the expansion: sign · element · det of its minor, and the running sum s after it; the
// line opens into the minor and its determinant.
StepLine term_line(const StepMatrix& m, const Expansion& e, int i, const QString& name, const QString& latex_name,
                   float& s, TermList& terms, ExactSum& exact_sum, const QLocale& locale) {
  const std::int16_t z = e.signs[i];
  const float d = e.dets[i];
  const StepMatrix& minor = e.minors[i];
  const QString mname = minor_name(name, i + 1);
  const QString mlatex = minor_latex(latex_name, i + 1);
  const Status det_status = e.det_statuses[i];
  const float element = m.at(i, 0);
  const QString sign = z > 0 ? QStringLiteral("(+1)") : QStringLiteral("(\u22121)");
  const QString sign_latex = z > 0 ? QStringLiteral("(+1)") : QStringLiteral("(-1)");
  StepLine line;
  line.row = i;
  line.col = 0;
  const QString formula = QStringLiteral("i = %1: %2 \u00b7 %3 \u00b7 det %4")
                              .arg(i + 1)
                              .arg(sign, element_text(name, index_text(i + 1, 1)), mname);
  const QString formula_latex = QStringLiteral("%1 \\cdot %2 \\cdot \\det %3")
                                    .arg(sign_latex, element_latex(latex_name, index_latex(i + 1, 1)), mlatex);
  if (det_status != Status::ok) {
    line = overflow_line(formula);  // the formula ends on the determinant that left the range
  } else {
    const double term = static_cast<double>(element) * static_cast<double>(z) * static_cast<double>(d);
    const float before = s;
    s = static_cast<float>(static_cast<double>(s) + term);
    const QString term_t = exact_text(term, locale);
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
    if (!std::isfinite(s)) mark_overflow(line);
    terms.add(term, locale);
    if (!e.exact_dets.empty() && !line.refusal) {
      // The exact term: the same signed element times the minor's exact determinant.
      quorril::ExactNumber t;
      if (quorril::exact_multiply(exact_of(static_cast<float>(z) * element), e.exact_dets[i], t) == Status::ok)
        exact_sum.add(line, t, s, locale);
    }
  }
  std::optional<quorril::ExactNumber> exact_d;
  if (!e.exact_dets.empty()) exact_d = e.exact_dets[i];
  line.children = [minor, mname, mlatex, d, det_status, exact_d, locale](const std::atomic<bool>&) {
    StepLines kids;
    kids.push_back(matrix_line(wording::minor_heading(mname, size_text(minor.rows, minor.cols)), mlatex, minor));
    kids.push_back(determinant_line(minor, mname, mlatex, d, det_status != Status::ok, locale, exact_d));
    return kids;
  };
  return line;
}

}  // namespace

namespace parts {

StepLine determinant_line(const StepMatrix& m, const QString& name, const QString& latex_name, float value,
                          bool overflow, const QLocale& locale, const std::optional<quorril::ExactNumber>& exact) {
  StepLine line;
  if (overflow) {
    line = overflow_line(QStringLiteral("det ") + name);
  } else {
    line.text = QStringLiteral("det %1 = %2").arg(name, number_text(value, locale));
    line.latex = QStringLiteral("\\det %1 &= %2").arg(latex_name, latex_number(number_text(value, locale)));
    line.value = value;
    if (exact) (void)set_exact(line, {}, {QString(), QString(), *exact}, value, locale);
  }
  if (m.rows >= 2) {
    line.children = [m, name, latex_name, locale](const std::atomic<bool>& cancel) {
      return determinant_expansion(m, name, latex_name, locale, cancel);
    };
  }
  return line;
}

StepLines determinant_first(const StepMatrix& a, const QLocale& locale) {
  StepLines lines;
  lines.push_back(matrix_line(QStringLiteral("A (%1)").arg(size_text(a.rows, a.cols)), QStringLiteral("A"), a));
  StepLine exp;
  exp.text = wording::expansion_heading() + QStringLiteral(": ") + wording::rounding_rule();
  exp.children = [a, locale](const std::atomic<bool>& cancel) {
    return determinant_expansion(a, QStringLiteral("A"), QStringLiteral("A"), locale, cancel, true);
  };
  lines.push_back(exp);
  if (auto other = row_reduction_line(a, locale)) lines.push_back(*other);
  return lines;
}

}  // namespace parts

StepLines determinant_expansion(const StepMatrix& m, const QString& name, const QString& latex_name,
                                const QLocale& locale, const std::atomic<bool>& cancel, bool window_result) {
  StepLines lines;
  const int n = m.rows;
  if (n == 1) {
    lines.push_back(determinant_line(m, name, latex_name, m.values[0], false, locale));
    return lines;
  }
  const Expansion e = expansion_of(m);
  if (cancel.load()) return lines;
  lines.push_back(expansion_formula(name, latex_name, n));
  // The sum goes term by term, in the library's order.
  float s = 0.0f;
  TermList terms;
  ExactSum exact_sum;
  for (int i = 0; i < n; ++i) {
    if (cancel.load()) return lines;
    if (e.cut[i] != Status::ok) {
      lines.push_back(overflow_line(QStringLiteral("M") + index_text(i + 1, 1)));
      return lines;
    }
    lines.push_back(term_line(m, e, i, name, latex_name, s, terms, exact_sum, locale));
    if (e.det_statuses[i] != Status::ok || lines.back().refusal) return lines;  // the library stops at this term
  }
  // Once every term is in, the formula line also reads as a textbook derivation.
  if (n <= kListedTerms) lines.front() = textbook_line(m, e, name, latex_name, s, locale);
  StepLine last;
  const QString listed = n <= kListedTerms ? terms.text.join(u' ') + QStringLiteral(" = ") : QString();
  const QString listed_latex = n <= kListedTerms ? terms.latex.join(u' ') + QStringLiteral(" = ") : QString();
  last.text = QStringLiteral("det %1 = %2%3").arg(name, listed, number_text(s, locale));
  last.latex = QStringLiteral("\\det %1 &= %2%3").arg(latex_name, listed_latex, latex_number(number_text(s, locale)));
  last.value = s;
  if (!e.exact_dets.empty()) {
    // The expansion of the window's result ends with how far that is from the exact value.
    if (window_result) add_result_error(last, exact_sum.sum(), s, locale);
    else (void)set_exact(last, {}, {QString(), QString(), exact_sum.sum()}, s, locale);
    exact_sum.mark_cancellation(last);
  }
  lines.push_back(last);
  return lines;
}

}  // namespace tolvane::steps
