#pragma once

// The inner loop of the cofactor table (cofactor_table.h), compiled once for each
// instruction set that the library dispatches to when it is loaded: the same
// source, the same operations on every lane, so the same bits everywhere.
//
// The table's masks are split as [group | middle | low]: the low kLaneBits bits
// are the lanes of a block, run side by side in vector registers; the group bits
// are the top bits. A group is the range of masks that share their group bits.
// Every mask of a group depends only on masks of the same group below it and on
// masks of groups with one group bit fewer, so the groups with the same number
// of group bits are independent of one another: several threads fill them at
// once, and one thread fills up to four of them in step, which gives the processor
// that many independent chains of sums per lane.

#include <cstdint>

namespace quorril::detail {

inline constexpr int kLaneBits = 4;
inline constexpr std::uint32_t kLanes = 1u << kLaneBits;

// What one fill of the table reads; built once per fill (cofactor_table.cpp).
struct FillPlan {
  const float* a;     // the n x n matrix, row-major
  int n;              // the order; rows are the bits n-1-r of a mask
  const int* col_of;  // col_of[k]: the column expanded with k rows left, k = 1..last_level
  int first_level;    // the levels (rows per subset) to fill; the others are left alone
  int last_level;
  int middle_bits;  // a group holds 2^middle_bits blocks of kLanes masks
  // coef[(h*n + r)*kLanes + x]: a[r][col_of[h + popcount(x)]] (0 out of range), the
  // element of row r in the lane x of a block with h high bits.
  const double* coef;
  // low[(h*kLanes + x)*kLaneBits + b]: the coefficient of the row of bit b in lane x
  // of a block with h high bits, with the sign of its position in the subset.
  const double* low;
};

// The most groups that one thread fills in step.
inline constexpr int kMaxGroups = 4;

// Fills the masks of `count` groups (1 to kMaxGroups, all with the same number of group
// bits) in step, each in ascending order. Below kLaneBits + 2 rows there are no
// blocks: the whole table is then one group, filled mask by mask.
using FillGroups = void (*)(const FillPlan& plan, float* table, const std::uint32_t* groups, int count);

namespace kernel_portable {
void fill_groups(const FillPlan& plan, float* table, const std::uint32_t* groups, int count);
}
#if defined(QUORRIL_KERNEL_X86)
namespace kernel_avx2 {
void fill_groups(const FillPlan& plan, float* table, const std::uint32_t* groups, int count);
}
namespace kernel_avx512 {
void fill_groups(const FillPlan& plan, float* table, const std::uint32_t* groups, int count);
}
#endif

}  // namespace quorril::detail
