#pragma once

#include <cstdint>

namespace tolvane {

// The largest orders for which "=" computes the determinant and the inverse; above
// them the window shows "Порядок матрицы слишком велик!" and changes nothing. They
// keep the worst case of one press near a second on a two-core machine (see the
// window benchmark).
inline constexpr std::int16_t kMaxDeterminantOrder = 25;
inline constexpr std::int16_t kMaxInverseOrder = 21;

}  // namespace tolvane
