#pragma once

#include <cstdint>

#include "rules/operation.h"

namespace tolvane {

// A cell of a grid, by row and column.
struct CellPosition {
  std::int16_t row = 0, col = 0;
};

// The window's state: the current operation, the sizes of A, B and the result, and the cells the
// two cell editors opened on. The sizes are 16-bit signed, as the window keeps them; the matrices
// themselves are what the grids hold (and, for the last press, its record).
struct WindowState {
  Operation operation = Operation::none;
  std::int16_t na = 0, ma = 0, nb = 0, mb = 0, nc = 0, mc = 0;
  CellPosition edit1, edit2;  // remembered by the cell editors of A and B
};

}  // namespace tolvane
