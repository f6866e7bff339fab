#pragma once

#include <cstdint>

namespace tolvane {

// The operation of "=", one per option button (the numbers are the buttons' order).
enum class Operation : std::int16_t {
  none = 0,  // before the window has chosen one
  addition = 1,
  subtraction = 2,
  multiplication = 3,
  determinant = 4,
  inverse = 5,
  expression = 6,
};

// The matrices of the window: the two inputs and the result.
enum class MatrixId { a, b, result };

}  // namespace tolvane
