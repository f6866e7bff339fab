#pragma once

#include <cstdint>
#include <limits>

#include "failure.h"

namespace tolvane::platform {

// The window's 16-bit arithmetic on sizes and indices: sums and products that
// throw Failure when the result leaves -32768..32767.
inline std::int16_t to16(std::int32_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw Failure("16-bit overflow");
  return static_cast<std::int16_t>(value);
}

inline std::int16_t add16(std::int16_t a, std::int16_t b) { return to16(std::int32_t{a} + b); }
inline std::int16_t mul16(std::int16_t a, std::int16_t b) { return to16(std::int32_t{a} * b); }

}  // namespace tolvane::platform
