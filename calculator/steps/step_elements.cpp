// The steps of the sum, the difference and the product: one line per element of C (grouped by rows
// when there are many), a product element opening into its terms with the running float sum.

#include <algorithm>
#include <cmath>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps::parts {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

// The element the library stopped at on an overflow: it has written the elements before it and an
// infinity into it; count when the call succeeded.
int first_infinite(Status st, const FlatMatrix& c, int count) {
  // Returning count on success gives an index no element has, so the k == stop test in elementwise
  // never matches then.
  if (st == Status::ok) return count;
  for (int k = 0; k < count; ++k)
    if (!std::isfinite(c[k])) return k;
  return count;
}

// The factors are the stored floats taken exactly, not the decimals shown on screen, so the result
// carries no rounding of its own.
quorril::ExactNumber exact_product(float x, float y) {
  quorril::ExactNumber p;
  (void)quorril::exact_multiply(exact_of(x), exact_of(y), p);
  return p;
}

// The exact value of product element (i, j): the exact sum of its exact terms.
quorril::ExactNumber exact_element(const StepMatrix& a, const StepMatrix& b, int i, int j) {
  // A default ExactNumber serves as the zero the sum starts from. The loop runs over a.cols, so b
  // must have that many rows.
  quorril::ExactNumber s;
  for (int k = 0; k < a.cols; ++k) {
    // Each addition writes to a separate number that is then moved into s, so s is never operand
    // and output of the same call.
    quorril::ExactNumber next;
    (void)quorril::exact_add(s, exact_product(a.at(i, k), b.at(k, j)), next);
    s = std::move(next);
  }
  return s;
}

// The terms of one product element c(i,j) with the running float sum, as the library adds them.
StepLines product_terms(const StepMatrix& a, const StepMatrix& b, int i, int j, const Names& nm, const QLocale& locale,
                        const std::atomic<bool>& cancel) {
  // A cancelled run returns the terms made so far, which may be none.
  StepLines lines;
  float s = 0.0f;
  ExactSum exact_sum;
  for (int k = 0; k < a.cols; ++k) {
    if (cancel.load()) break;
    // The product of two floats fits a double without rounding (24 + 24 significant bits against
    // 53), so rounding enters only when the term is added to s and the result is narrowed to
    // float.
    const double term = static_cast<double>(a.at(i, k)) * static_cast<double>(b.at(k, j));
    const float before = s;
    // The addition runs in double and is narrowed to float after every term. With s = 16777216 and
    // a term of 1 the double sum is 16777217, but the float s stays 16777216. Summing in double
    // throughout would print different running sums.
    s = static_cast<float>(static_cast<double>(s) + term);
    StepLine line;
    // The sign is printed as the operator and the term's magnitude follows it, so a term of -3
    // after s = 5 reads "s = 5 − 3 = 2". That is why the sum before the addition is kept in
    // before. The last arg call fills %10, which the call before it leaves open.
    line.text = QStringLiteral("k = %1: %2 \u00b7 %3 = %4 \u00b7 %5 = %6;   s = %7 %8 %9 = %10")
                    .arg(k + 1)
                    .arg(element_text(nm.a, index_text(i + 1, k + 1)), element_text(nm.b, index_text(k + 1, j + 1)),
                         number_text(a.at(i, k), locale), factor(number_text(b.at(k, j), locale)),
                         exact_text(term, locale), number_text(before, locale), term < 0 ? kMinus : QStringLiteral("+"),
                         exact_text(std::fabs(term), locale))
                    .arg(number_text(s, locale));
    line.latex =
        QStringLiteral("%1 %2 &= %3 \\cdot %4 = %5, \\quad s = %6")
            .arg(element_latex(nm.la, index_latex(i + 1, k + 1)), element_latex(nm.lb, index_latex(k + 1, j + 1)),
                 latex_number(number_text(a.at(i, k), locale)), latex_factor(number_text(b.at(k, j), locale)),
                 latex_number(exact_text(term, locale)), latex_number(number_text(s, locale)));
    line.value = s;
    // The term that takes s out of the float range is still shown, but it ends the list and stays
    // out of the exact sum.
    if (!std::isfinite(s)) {
      mark_overflow(line);
      lines.push_back(line);
      break;
    }
    // The exact sum receives the exact product rather than the double term, and is compared with
    // the rounded s after each addition. This is how the first term where the two part gets its
    // mark.
    exact_sum.add(line, exact_product(a.at(i, k), b.at(k, j)), s, locale);
    lines.push_back(line);
  }
  // The cancellation remark belongs to the final sum, so it goes on the last line. There is no
  // such line if the run was cancelled before the first term, and a refused line has no exact sum
  // to comment on.
  if (!lines.empty() && !lines.back().refusal) exact_sum.mark_cancellation(lines.back());
  return lines;
}

// The first element whose running sum leaves the float range, in the library's order; -1 for none.
int product_overflow_element(const StepMatrix& a, const StepMatrix& b) {
  // Replays the multiplication with the same double addition and float narrowing as product_terms,
  // so the element named here is the one whose terms show the overflow. Each partial sum is
  // tested, not just the final one. The position is row-major: with three columns in b, element
  // (1, 2) gives 1 * 3 + 2 = 5.
  for (int i = 0; i < a.rows; ++i)
    for (int j = 0; j < b.cols; ++j) {
      float s = 0.0f;
      for (int k = 0; k < a.cols; ++k) {
        s = static_cast<float>(static_cast<double>(s) + static_cast<double>(a.at(i, k)) * b.at(k, j));
        if (!std::isfinite(s)) return i * b.cols + j;
      }
    }
  // No row-major position is negative, so -1 can never match an element in product_element.
  return -1;
}

// The line of product element (i, j), opening into its terms.
StepLine product_element(const std::shared_ptr<const StepMatrix>& pa, const std::shared_ptr<const StepMatrix>& pb,
                         const StepMatrix& c, int stop, int i, int j, const Names& nm, const QLocale& locale) {
  // The row length of C is b's column count, the same factor product_overflow_element uses to
  // encode stop.
  const int cols = pb->cols;
  StepLine line;
  // Positions in the line are zero-based, while the indices in its texts start at 1.
  line.row = i;
  line.col = j;
  const QString sum = QStringLiteral("%1 = \u03a3\u2096 %2 \u00b7 %3")
                          .arg(element_text(nm.c, index_text(i + 1, j + 1)),
                               element_text(nm.a, subscript(i + 1) + QStringLiteral("\u2096")),
                               element_text(nm.b, QStringLiteral("\u2096") + subscript(j + 1)));
  // The overflowing element gets a refusal instead of a value, yet it still receives children
  // below, so the reader can open it and see which term left the range.
  if (i * cols + j == stop) {
    line.text = sum + QStringLiteral(": ") + wording::overflow();
    line.refusal = true;
  } else {
    line.text = sum + QStringLiteral(" = ") + number_text(c.at(i, j), locale);
    line.latex = QStringLiteral("%1 &= \\sum_{k} %2 %3 = %4")
                     .arg(element_latex(nm.lc, index_latex(i + 1, j + 1)),
                          element_latex(nm.la, QString::number(i + 1) + QStringLiteral("k")),
                          element_latex(nm.lb, QStringLiteral("k") + QString::number(j + 1)),
                          latex_number(number_text(c.at(i, j), locale)));
    line.value = c.at(i, j);
    (void)set_exact(line, {}, {QString(), QString(), exact_element(*pa, *pb, i, j)}, c.at(i, j), locale);
  }
  // The operands are captured through shared pointers, so every element line refers to the same
  // two matrices instead of holding copies, and they live as long as a line that may still be
  // opened. The terms are computed only when this function is called.
  line.children = [pa, pb, i, j, nm, locale](const std::atomic<bool>& cancel) {
    return product_terms(*pa, *pb, i, j, nm, locale, cancel);
  };
  return line;
}

}  // namespace

// Runs the library once on the whole matrices and builds every element line from that result. Both
// operands are read with a's shape, so b must have the same rows and columns.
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
  const int stop = first_infinite(st, fc, a.rows * a.cols);
  // The result is unpacked even after a failure, because the element lines leading up to the
  // overflow still show the values the library wrote.
  auto c = std::make_shared<StepMatrix>(unflat(fc, a.rows, a.cols));
  auto pa = std::make_shared<const StepMatrix>(a), pb = std::make_shared<const StepMatrix>(b);
  if (st == Status::ok) {
    lines.push_back(matrix_line(
        QStringLiteral("%1 = %2 %3 %4 (%5)").arg(nm.c, nm.a, op, nm.b, size_text(a.rows, a.cols)), nm.lc, *c));
  }
  // Everything is captured by value or through shared pointers, with no reference to this
  // function's locals, so the callable can be kept and called after the function returns.
  auto element = [pa, pb, c, stop, op, lop, difference, nm, locale](int i, int j) {
    const StepMatrix& a = *pa;
    const StepMatrix& b = *pb;
    StepLine line;
    const int k = i * a.cols + j;
    const QString idx = index_text(i + 1, j + 1);
    line.row = i;
    line.col = j;
    // %3 occurs twice, so one operator argument serves both the symbolic and the numeric half:
    // "c₁₂ = a₁₂ − b₁₂ = 5 − (-3) = 8".
    line.text = QStringLiteral("%1 = %2 %3 %4 = %5 %3 %6 = %7")
                    .arg(element_text(nm.c, idx), element_text(nm.a, idx), op, element_text(nm.b, idx),
                         number_text(a.at(i, j), locale), factor(number_text(b.at(i, j), locale)),
                         number_text(c->values[k], locale));
    line.latex =
        QStringLiteral("%1 &= %2 %3 %4 = %5")
            .arg(element_latex(nm.lc, index_latex(i + 1, j + 1)), latex_number(number_text(a.at(i, j), locale)), lop,
                 latex_factor(number_text(b.at(i, j), locale)), latex_number(number_text(c->values[k], locale)));
    line.value = c->values[k];
    // At the stopping element the stored result is not finite, so the line is marked and no exact
    // value is set beside it.
    if (k == stop) {
      mark_overflow(line);
    } else {
      quorril::ExactNumber x;
      const quorril::ExactNumber ea = exact_of(a.at(i, j)), eb = exact_of(b.at(i, j));
      if ((difference ? quorril::exact_subtract(ea, eb, x) : quorril::exact_add(ea, eb, x)) == Status::ok)
        (void)set_exact(line, {}, {QString(), QString(), x}, c->values[k], locale);
    }
    return line;
  };
  if (st == Status::ok) {
    StepLines els = group_elements(a.rows, a.cols, element);
    lines.insert(lines.end(), els.begin(), els.end());
  } else {
    // Up to the element that left the range, where the library stops; the last elements before it
    // are enough.
    for (int k = std::max(0, stop - 32); k <= stop && k < a.rows * a.cols; ++k)
      lines.push_back(element(k / a.cols, k % a.cols));
    // The refusal for the whole operation comes last, after at most 33 element lines: with stop =
    // 40 the loop lists elements 8 to 40.
    lines.push_back(overflow_line(nm.a + QStringLiteral(" ") + op + QStringLiteral(" ") + nm.b));
  }
  return lines;
}

// Multiplies once through the library for the shown result, while each element line works out its
// terms again when opened. The column count of a must equal the row count of b.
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
  // The status says only that the call failed, so the position is found by replaying the sums, and
  // this extra pass is made on failure alone.
  const int stop = st == Status::ok ? -1 : product_overflow_element(a, b);
  if (st == Status::ok) {
    lines.push_back(
        matrix_line(QStringLiteral("%1 = %2 \u00b7 %3 (%4): ").arg(nm.c, nm.a, nm.b, size_text(a.rows, b.cols)) +
                        wording::rounding_rule(),
                    nm.lc, *c));
  }
  auto element = [pa, pb, c, stop, nm, locale](int i, int j) {
    return product_element(pa, pb, *c, stop, i, j, nm, locale);
  };
  if (st == Status::ok) {
    StepLines els = group_elements(a.rows, b.cols, element);
    lines.insert(lines.end(), els.begin(), els.end());
  } else {
    // Undoes the row-major position: with three columns, 5 becomes row 1, column 2. If the replay
    // finds no element, just the general refusal below is shown.
    if (stop >= 0) lines.push_back(element(stop / b.cols, stop % b.cols));
    lines.push_back(overflow_line(nm.a + QStringLiteral(" \u00b7 ") + nm.b));
  }
  return lines;
}

}  // namespace tolvane::steps::parts
