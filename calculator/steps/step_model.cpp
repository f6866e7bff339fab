// The first level of the steps of one press: the operands checked against the operation's size
// rules, then the operation's own builder.

#include "steps/step_model.h"

#include <cstdint>
#include <limits>

#include "rules/operation_rules.h"
#include "steps/step_parts.h"
#include "steps/step_texts.h"

namespace tolvane::steps {
namespace {

using tolvane::InputSizes;
using tolvane::operation_rules;
using tolvane::OperationRules;

// Operands whose sizes and elements disagree are refused rather than read past their end.
bool sound(const StepMatrix& m) {
  return m.rows >= 0 && m.cols >= 0 && m.values.size() == static_cast<std::size_t>(m.rows) * m.cols;
}

// The window's operation that a step operation stands for.
tolvane::Operation window_operation(Operation op) {
  switch (op) {
    case Operation::sum: return tolvane::Operation::addition;
    case Operation::difference: return tolvane::Operation::subtraction;
    case Operation::product: return tolvane::Operation::multiplication;
    case Operation::determinant: return tolvane::Operation::determinant;
    case Operation::inverse: return tolvane::Operation::inverse;
    case Operation::expression: return tolvane::Operation::expression;
  }
  return tolvane::Operation::none;
}

// The operands fit when they are sound and the operation's rules leave their sizes as they are: a
// square A for the determinant and the inverse, B of A's size or with A's columns as its rows.
bool sizes_fit(const StepInput& input) {
  constexpr int kLargest = std::numeric_limits<std::int16_t>::max();
  for (const int side : {input.a.rows, input.a.cols, input.b.rows, input.b.cols}) {
    if (side > kLargest) return false;
  }
  const InputSizes given{static_cast<std::int16_t>(input.a.rows), static_cast<std::int16_t>(input.a.cols),
                         static_cast<std::int16_t>(input.b.rows), static_cast<std::int16_t>(input.b.cols)};
  const OperationRules rules = operation_rules(window_operation(input.operation), given);
  return sound(input.a) && (!rules.b_shown || sound(input.b)) && rules.sizes == given;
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
