/*
 * Derives field states, tied sizes and the result's size from an operation and the given sizes,
 * keeping no state of its own. The size check for an incoming matrix goes through the same
 * derivation, so both follow the same ties.
 */
#include "rules/operation_rules.h"

#include <algorithm>

namespace tolvane {

OperationRules operation_rules(Operation k, InputSizes given) {
  OperationRules r;
  const bool uses_b = k == Operation::addition || k == Operation::subtraction || k == Operation::multiplication ||
                      k == Operation::expression;
  r.sign_shown = uses_b && k != Operation::expression;
  r.b_shown = uses_b;
  r.rows_of_b_open = k == Operation::expression;
  r.columns_of_b_open = k == Operation::multiplication || k == Operation::expression;
  r.columns_of_a_open = uses_b;
  r.expression_shown = k == Operation::expression;

  InputSizes& s = r.sizes;
  // Starts from the given sizes, so that each case overwrites only the ones it ties. For a product
  // with A 2 x 3 and B 5 x 4, nb becomes 3 and the result 2 x 4.
  s = given;
  switch (k) {
    case Operation::addition:
    case Operation::subtraction:
      s.nb = s.na;
      s.mb = s.ma;
      r.rows_of_b_tied = r.columns_of_b_tied = true;
      r.nc = s.na;
      r.mc = s.ma;
      r.result_sizing = ResultSizing::on_change;
      break;
    case Operation::multiplication:
      s.nb = s.ma;
      r.rows_of_b_tied = true;
      r.nc = s.na;
      r.mc = s.mb;
      r.result_sizing = ResultSizing::on_change;
      break;
    case Operation::determinant:
      s.ma = s.na;
      r.columns_of_a_tied = true;
      break;
    case Operation::inverse:
      s.ma = s.na;
      r.columns_of_a_tied = true;
      r.nc = r.mc = s.na;
      r.result_sizing = ResultSizing::on_change;
      break;
    case Operation::expression:
      // The largest the result can be; the evaluation says how large it is.
      r.nc = std::max(s.na, s.nb);
      r.mc = std::max(s.ma, s.mb);
      r.result_sizing = ResultSizing::on_press;
      break;
    case Operation::none: break;
  }
  return r;
}

// A's columns follow the incoming matrix's rows, not the current na: a 4-row matrix for a
// determinant needs 4 columns. B is measured against the current A: with A 2 x 3, a sum needs 2 x
// 3, a product 3 rows and any columns.
NeededSize needed_size(Operation k, InputSizes current, MatrixId which, std::int16_t rows) {
  const OperationRules r = operation_rules(k, current);
  NeededSize need;
  if (which == MatrixId::a) {
    if (r.columns_of_a_tied) need.cols = rows;
  } else if (which == MatrixId::b) {
    if (r.rows_of_b_tied) need.rows = r.sizes.nb;
    if (r.columns_of_b_tied) need.cols = r.sizes.mb;
  }
  return need;
}

}  // namespace tolvane
