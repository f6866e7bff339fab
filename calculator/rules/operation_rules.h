#pragma once

// What each operation asks of the window: which controls show and take input, which sizes follow
// others, and the size of the result. One pure function, asked by every place that needs a rule
// (a switch of operation, a new size, a matrix opened from a file, "=").

#include <cstdint>

#include "rules/operation.h"

namespace tolvane {

// The sizes of the two input matrices: A is na x ma, B is nb x mb.
struct InputSizes {
  std::int16_t na = 0, ma = 0, nb = 0, mb = 0;
  friend bool operator==(const InputSizes&, const InputSizes&) = default;
};

// When the result's size is set.
enum class ResultSizing {
  on_change,  // with every switch of operation and every new size (sum, difference, product, inverse)
  on_press,   // only by "=" (the expression, whose evaluation may give it anew)
  never,      // not at all: the determinant shows no matrix
};

struct OperationRules {
  // What shows and what takes input.
  bool sign_shown = false;         // the operator sign between the grids
  bool b_shown = false;            // B's grid, its two size fields and the "X" between them
  bool rows_of_b_open = false;     // B's rows field takes input
  bool columns_of_b_open = false;  // B's columns field takes input
  bool columns_of_a_open = false;  // A's columns field takes input
  bool expression_shown = false;   // the expression field
  // The sizes with the operation's ties applied; a tied size follows another one, and its field is
  // rewritten to show it.
  InputSizes sizes;
  bool rows_of_b_tied = false;     // nb follows na (sum, difference) or ma (product)
  bool columns_of_b_tied = false;  // mb follows ma (sum, difference)
  bool columns_of_a_tied = false;  // ma follows na (determinant, inverse)
  // The result's size, nc x mc, and when the window sets it.
  std::int16_t nc = 0, mc = 0;
  ResultSizing result_sizing = ResultSizing::never;
};

// The rules of operation k over the given sizes. An operation outside 1..6 ties nothing, shows
// neither B nor the expression and sets no result size.
OperationRules operation_rules(Operation k, InputSizes given);

// The rows and columns that a matrix going into A or B must have as the operation stands over
// `current` (0 where any number goes): the sizes it ties. `rows` is the matrix's own row count, which
// a square A's columns must match.
struct NeededSize {
  int rows = 0, cols = 0;
  friend bool operator==(const NeededSize&, const NeededSize&) = default;
};
NeededSize needed_size(Operation k, InputSizes current, MatrixId which, std::int16_t rows);

}  // namespace tolvane
