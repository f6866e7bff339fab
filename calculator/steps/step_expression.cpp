// The steps of an expression: its postfix form, then one step per operator on the library's own
// method, each step opening into its elements; a malformed expression says which rule it breaks.

#include <algorithm>

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {

QString expression_fault(const QString& expression) {
  if (expression.isEmpty()) return wording::empty_expression();
  // The parser counts the characters with a 16-bit counter, parentheses it adds included.
  if (expression.size() >= 32765) return wording::expression_too_long(static_cast<int>(expression.size()));
  // The parser's five states, reduced to what it expects: an operand or "(" (after the start, "(" or
  // an operator) or an operator or ")" (after an operand or ")").
  bool want_operand = true;
  int depth = 0;
  for (int p = 0; p < expression.size(); ++p) {
    const QChar c = expression[p].toUpper();
    // A blank is named: between guillemets it would be all but invisible.
    const QString where =
        expression[p] == u' ' ? wording::blank_at(p + 1) : wording::character_at(p + 1, expression[p]);
    const bool operand = c == u'A' || c == u'B';
    const bool op = c == u'+' || c == u'-' || c == u'*';
    if (!operand && !op && c != u'(' && c != u')') return wording::unknown_character(where);
    if (want_operand) {
      if (op) return wording::operator_without_operand(where);
      if (c == u')') return wording::empty_brackets(where);
      if (c == u'(') ++depth;
      else want_operand = false;
    } else {
      if (operand) return wording::operands_without_operator(where);
      if (c == u'(') return wording::bracket_after_operand(where);
      if (c == u')') {
        if (depth == 0) return wording::unpaired_bracket(where);
        --depth;
      } else {
        want_operand = true;
      }
    }
  }
  if (want_operand) return wording::missing_right_operand();
  if (depth > 0) return wording::unclosed_bracket();
  return {};
}

namespace parts {
namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

struct Value {
  QString name;   // "A", "B", "R₁"
  QString latex;  // "A", "R_{1}"
  StepMatrix m;
};

StepLine malformed_line(const QString& expression) {
  StepLine bad;
  const QString why = expression_fault(expression);
  bad.text = wording::bad_expression() + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QStringLiteral(")"));
  bad.refusal = true;
  return bad;
}

// The refusal of a step whose operands do not fit: what each size is, then the window's message.
StepLine misfit_line(const QString& what, QChar op, const Value& l, const Value& r) {
  StepLine bad;
  bad.text = what + QStringLiteral(": ") +
             (op == u'*' ? wording::product_misfit(l.name, l.m.cols, r.name, r.m.rows)
                         : wording::sizes_differ(size_text(l.m.rows, l.m.cols), size_text(r.m.rows, r.m.cols))) +
             QStringLiteral(" \u2014 ") + wording::bad_dimensions();
  bad.refusal = true;
  return bad;
}

// The operation on the library's own method, as the evaluator calls it for this operator.
Status apply(QChar op, const StepMatrix& l, const StepMatrix& r, StepMatrix& out) {
  MatrClass lib;
  const int rr = l.rows, rc = op == u'*' ? r.cols : l.cols;
  FlatMatrix fl = flat(l), fr = flat(r), fo(static_cast<std::size_t>(rr) * rc + 1);
  Status st;
  if (op == u'*')
    st = lib.umn_matr(fl, fr, fo, static_cast<std::int16_t>(l.rows), static_cast<std::int16_t>(l.cols),
                      static_cast<std::int16_t>(r.cols));
  else if (op == u'+')
    st = lib.sum_matr(fl, fr, fo, static_cast<std::int16_t>(r.rows), static_cast<std::int16_t>(r.cols));
  else st = lib.razn_matr(fl, fr, fo, static_cast<std::int16_t>(r.rows), static_cast<std::int16_t>(r.cols));
  out = unflat(fo, rr, rc);
  return st;
}

// The exact values of the expression's steps, one matrix per operator; empty when the library
// refused them.
std::vector<quorril::ExactMatrix> exact_steps(const StepInput& in, const std::u16string& postfix) {
  MatrClass lib;
  std::u16string post = postfix;
  FlatMatrix fa = flat(in.a), fb = flat(in.b);
  quorril::ExactMatrix c;
  std::vector<quorril::ExactMatrix> steps;
  std::int16_t r = 0;
  if (lib.exact_calc_post(post, fa, fb, static_cast<std::int16_t>(in.a.rows), static_cast<std::int16_t>(in.a.cols),
                          static_cast<std::int16_t>(in.b.rows), static_cast<std::int16_t>(in.b.cols), c, steps,
                          r) != Status::ok ||
      r != 1)
    return {};
  return steps;
}

// Sets a step's exact part: how many of its rounded elements equal the exact ones, and the largest
// relative error among the others. Returns whether any differs.
bool set_matrix_exact(StepLine& line, const StepMatrix& rounded, const quorril::ExactMatrix& exact,
                      const QLocale& locale) {
  if (exact.rows != rounded.rows || exact.cols != rounded.cols || exact.values.size() != rounded.values.size())
    return false;
  int differ = 0;
  double worst = 0;
  for (std::size_t k = 0; k < exact.values.size(); ++k) {
    quorril::RoundingError e;
    if (quorril::rounding_error(exact.values[k], rounded.values[k], e) != Status::ok) return false;
    if (e.difference.sign() == 0) continue;
    ++differ;
    worst = std::max(worst, e.relative);
  }
  const int count = static_cast<int>(exact.values.size());
  line.exact = differ == 0 ? wording::matrix_exact(count)
                           : wording::matrix_rounded(differ, count, locale.toString(worst, 'g', 3).toUpper());
  line.exact.replace(u'-', QChar(0x2212));
  return differ > 0;
}

}  // namespace

StepLines expression_first(const StepInput& in, const QLocale& locale, const std::atomic<bool>& cancel) {
  StepLines lines;
  MatrClass lib;
  StepLine head;
  head.text = wording::expression_heading(in.expression);
  lines.push_back(head);
  std::u16string s = in.expression.toStdU16String(), post;
  std::int16_t parsed = 0;
  const Status pst = lib.StrToPost(s, post, parsed);
  if (pst != Status::ok || parsed != 1) {
    lines.push_back(malformed_line(in.expression));
    return lines;
  }
  const QString postfix = QString::fromStdU16String(post);
  StepLine pl;
  pl.text = wording::postfix_heading(postfix);
  lines.push_back(pl);

  const std::vector<quorril::ExactMatrix> exact = exact_steps(in, post);
  bool departed = false;
  std::vector<Value> stack;
  int step = 0;
  for (QChar c : postfix) {
    if (cancel.load()) return lines;
    if (c == u'A' || c == u'B') {
      stack.push_back({QString(c), QString(c), c == u'A' ? in.a : in.b});
      continue;
    }
    if (stack.size() < 2) break;  // never from the parser
    ++step;
    Value r = stack.back();
    stack.pop_back();
    Value l = stack.back();
    stack.pop_back();
    const QString opt = c == u'*' ? QStringLiteral("\u00b7") : c == u'-' ? kMinus : QStringLiteral("+");
    const QString rname = QStringLiteral("R") + subscript(step);
    const QString rlatex = QStringLiteral("R_{%1}").arg(step);
    const QString what = QStringLiteral("%1: %2 = %3 (%4) %5 %6 (%7)")
                             .arg(wording::step_number(step), rname, l.name, size_text(l.m.rows, l.m.cols), opt, r.name,
                                  size_text(r.m.rows, r.m.cols));
    const bool fits = c == u'*' ? l.m.cols == r.m.rows : (l.m.rows == r.m.rows && l.m.cols == r.m.cols);
    if (!fits) {
      lines.push_back(misfit_line(what, c, l, r));
      return lines;
    }
    Value out{rname, rlatex, {}};
    const Status st = apply(c, l.m, r.m, out.m);
    StepLine line;
    line.text = what + QStringLiteral(" \u2192 ") + size_text(out.m.rows, out.m.cols);
    line.latex = QStringLiteral("%1 &= %2 %3 %4")
                     .arg(rlatex, l.latex, c == u'*' ? QStringLiteral("\\cdot") : QString(c), r.latex);
    if (st != Status::ok) {
      line.text += QStringLiteral(": ") + wording::overflow();
      line.refusal = true;
    }
    Names nm;
    nm.a = l.name;
    nm.la = l.latex;
    nm.b = r.name;
    nm.lb = r.latex;
    nm.c = rname;
    nm.lc = rlatex;
    line.children = [lm = l.m, rm = r.m, c, nm, locale](const std::atomic<bool>&) {
      return c == u'*' ? product(lm, rm, nm, locale) : elementwise(lm, rm, c == u'-', nm, locale);
    };
    if (st == Status::ok && static_cast<std::size_t>(step) <= exact.size() &&
        set_matrix_exact(line, out.m, exact[static_cast<std::size_t>(step) - 1], locale) && !departed) {
      departed = true;
      line.rounding_starts = true;
      add_exact_remark(line, wording::rounding_starts());
    }
    lines.push_back(line);
    if (st != Status::ok) return lines;
    stack.push_back(out);
  }
  if (stack.empty()) return lines;
  const Value& top = stack.back();
  lines.push_back(matrix_line(wording::result_heading(top.name, size_text(top.m.rows, top.m.cols)),
                              QStringLiteral("C = ") + top.latex, top.m));
  lines.back().value = top.m.values.empty() ? std::optional<float>() : std::optional<float>(top.m.values[0]);
  if (step > 0 && static_cast<std::size_t>(step) == exact.size())
    (void)set_matrix_exact(lines.back(), top.m, exact.back(), locale);
  return lines;
}

}  // namespace parts
}  // namespace tolvane::steps
