#pragma once

// The record of one press of "=": the operation, the operands as read from the grids and the
// outcome, a plain value that other parts read instead of the grids.

#include <QString>
#include <cstdint>
#include <vector>

#include "rules/operation.h"
#include "window_state.h"

namespace tolvane {

namespace platform {
class FlexGrid;
}

// A matrix as values, row by row.
struct MatrixValues {
  std::int16_t rows = 0, cols = 0;
  std::vector<float> values;  // rows * cols of them, row by row
  friend bool operator==(const MatrixValues&, const MatrixValues&) = default;
};

struct PressRecord {
  // Why a press showed nothing but a message, and what that message is about.
  enum class Refusal {
    none,
    order_too_large,  // a determinant or inverse above its largest order (the sizes)
    size_overflow,    // a matrix size beyond 16-bit element counts (the sizes)
    not_a_number,     // a cell of `where` that holds no 16-bit number
    overflow,         // the library's result left the 16-bit range
    compute_failed,   // any other failure of the library
    bad_expression,   // the expression is no expression of A and B
    bad_dimensions,   // the expression's matrices do not fit together
  };
  // Where the press stopped.
  enum class Place { none, sizes, grid_a, grid_b, library, expression };
  // What the result area shows after the press.
  enum class Shown { nothing, matrix, determinant, no_inverse };

  Operation operation = Operation::none;
  MatrixValues a, b;   // as read; empty when the press stopped before reading one
  QString expression;  // the expression as typed, in the expression mode only
  Refusal refusal = Refusal::none;
  Place where = Place::none;
  Shown shown = Shown::nothing;
  MatrixValues result;  // Shown::matrix: the values shown
  // The result's size after the press: the window's, or in the expression mode the largest the
  // result can be, as the evaluation left it.
  std::int16_t nc = 0, mc = 0;
  float determinant = 0;  // Shown::determinant: the value shown
};

// Reads A and B of the sizes in `state` from the grids and runs the state's operation on them (the
// expression in the expression mode, which gives the result's size). Checks, in this order: the
// order of a determinant or an inverse, the sizes' element counts, the cells of A, then those of B,
// the library's status and the expression.
PressRecord record_press(const WindowState& state, const platform::FlexGrid& grid_a, const platform::FlexGrid& grid_b,
                         const QString& expression);

// The message a refusal shows.
QString refusal_message(const PressRecord& press);

}  // namespace tolvane
