// The first level of the steps of one press: the operands checked against the operation's size
// rules, then the operation's own builder.

#include "steps/step_model.h"

#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

// Operands whose sizes and elements disagree are refused rather than read past their end.
bool sound(const StepMatrix& m) {
  return m.rows >= 0 && m.cols >= 0 && m.values.size() == static_cast<std::size_t>(m.rows) * m.cols;
}

// The operation's size rules: B is used by all but the determinant and the inverse, which need a
// square A; the sum and the difference need B of A's size, the product B's rows equal to A's columns.
bool sizes_fit(const StepInput& input) {
  const Operation op = input.operation;
  const bool uses_b =
      op == Operation::sum || op == Operation::difference || op == Operation::product || op == Operation::expression;
  const bool square = (op != Operation::determinant && op != Operation::inverse) || input.a.rows == input.a.cols;
  const bool fits = op == Operation::product ? input.a.cols == input.b.rows
                    : (op == Operation::sum || op == Operation::difference)
                        ? input.a.rows == input.b.rows && input.a.cols == input.b.cols
                        : true;
  return sound(input.a) && (!uses_b || sound(input.b)) && square && fits;
}

}  // namespace

StepLines first_level(const StepInput& input, const QLocale& locale, const std::atomic<bool>& cancel) {
  if (!sizes_fit(input)) {
    StepLine bad;
    bad.text = wording::bad_dimensions();
    bad.refusal = true;
    return {bad};
  }
  switch (input.operation) {
    case Operation::sum: return parts::elementwise(input.a, input.b, false, parts::Names{}, locale);
    case Operation::difference: return parts::elementwise(input.a, input.b, true, parts::Names{}, locale);
    case Operation::product: return parts::product(input.a, input.b, parts::Names{}, locale);
    case Operation::determinant: return parts::determinant_first(input.a, locale);
    case Operation::inverse: return parts::inverse_first(input.a, locale);
    case Operation::expression: return parts::expression_first(input, locale, cancel);
  }
  return {};
}

}  // namespace tolvane::steps
