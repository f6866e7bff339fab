#pragma once

#include <cstdint>

namespace tolvane {

// The largest orders for which "=" computes the determinant and the inverse; above
// them the window shows "Порядок матрицы слишком велик!" with the bound and changes nothing. The
// worst case of one press at these orders takes about a third of a second on the
// benchmark machine, so it stays within a second on a slower or busy two-core
// machine; one order more doubles it (see the README's Performance section).
inline constexpr std::int16_t kMaxDeterminantOrder = 25;
inline constexpr std::int16_t kMaxInverseOrder = 21;

}  // namespace tolvane
