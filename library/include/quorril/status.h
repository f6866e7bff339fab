#pragma once

#include <cstdint>

namespace quorril {

// Outcome of every MatrClass method. Expected outcomes (no inverse, a malformed
// expression, unfitting sizes) are output values, never a failed status.
enum class Status : std::int32_t {
  ok = 0,
  overflow = -6,            // 16-bit count or index arithmetic, or a float store that left the 32-bit range
  index_out_of_range = -9,  // an element access outside an array or into one never allocated
};

}  // namespace quorril
