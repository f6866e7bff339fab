#pragma once

#include <cstdint>

namespace tolvane {

namespace platform {
class FlexGrid;
}

// Shapes a grid for an n x m matrix: a header row and column numbered from 1, matrix columns
// `width` twips wide, and "0" in every matrix cell that is empty (the others keep their texts).
void shape_grid(platform::FlexGrid& grid, std::int16_t n, std::int16_t m, std::int16_t width);

}  // namespace tolvane
