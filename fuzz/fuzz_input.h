#pragma once

// Turning fuzz bytes into the arguments of the library's methods: sizes, elements and arrays
// of every length a caller could hand over, with the sentinel in the elements a method has no
// business with.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"

namespace fuzz {

// A count or index: mostly small, sometimes negative, at the 16-bit limits or anything at all.
inline std::int16_t take_size(FuzzedDataProvider& in) {
  static constexpr std::int16_t kEdges[] = {-32768, -32767, -182, -181, -180, -1,  0,   1,     127,
                                            128,    180,    181,  182,  183,  200, 256, 32766, 32767};
  // Large sizes make slow inputs (arrays of up to 33124 elements), so they come less often.
  const int kind = in.ConsumeIntegralInRange(0, 15);
  if (kind < 10) return in.ConsumeIntegralInRange<std::int16_t>(0, 6);
  if (kind < 12) return in.ConsumeIntegralInRange<std::int16_t>(-3, 9);
  if (kind < 14) return in.PickValueInArray(kEdges);
  if (kind < 15) return in.ConsumeIntegralInRange<std::int16_t>(-200, 200);
  return in.ConsumeIntegral<std::int16_t>();
}

// A matrix element: mostly a whole number as the window passes them, sometimes a value near
// the float limits, a subnormal, a signed zero or any bit pattern (infinities and NaN too).
inline float take_element(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2: return static_cast<float>(in.ConsumeIntegralInRange(-9, 9));
    case 3:
    case 4:
    case 5: return static_cast<float>(in.ConsumeIntegral<std::int16_t>());
    case 6: return (in.ConsumeBool() ? 1.0f : -1.0f) * 3.0e38f / static_cast<float>(in.ConsumeIntegralInRange(1, 4));
    case 7: return in.PickValueInArray({-0.0f, 1.0e-45f, -1.2e-38f, 16777217.0f, 4097.0f});
    default: return from_bits(in.ConsumeIntegral<std::uint32_t>());
  }
}

// How long an array is, for a matrix of `needed` elements: R*C + 1 as the system allocates,
// exactly R*C, shorter, longer, empty, or never allocated at all.
inline std::size_t take_length(FuzzedDataProvider& in, std::size_t needed, bool& allocated) {
  allocated = true;
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
    case 1:
    case 2:
    case 3: return needed + 1;
    case 4: return needed;
    case 5: return needed - std::min(needed, in.ConsumeIntegralInRange<std::size_t>(1, 4));
    case 6: return needed == 0 ? 0 : in.ConsumeIntegralInRange<std::size_t>(0, needed - 1);
    case 7: return needed + in.ConsumeIntegralInRange<std::size_t>(2, 5);
    case 8: return 0;
    default: allocated = false; return 0;
  }
}

// An array for a matrix of `meaningful` elements: its first elements random, the rest (the
// spare ones a method must not touch) the sentinel. Past the first 256 the elements repeat,
// which keeps large arrays cheap to make.
inline quorril::FlatMatrix take_array(FuzzedDataProvider& in, std::size_t meaningful) {
  bool allocated = true;
  const std::size_t length = take_length(in, meaningful, allocated);
  if (!allocated) return quorril::FlatMatrix();
  std::vector<float> elements(length, from_bits(kSentinelBits));
  const std::size_t random = std::min<std::size_t>(256, meaningful);
  for (std::size_t i = 0; i < std::min(length, meaningful); ++i) {
    elements[i] = i < random ? take_element(in) : elements[i % random];
  }
  return quorril::FlatMatrix(std::move(elements));
}

// The number of elements of an r x c matrix that a method may touch: r*c when both are
// positive, else none. No method reaches beyond index 182*182 - 1 (16-bit indices, and the
// wider ones of the largest order whose minors fit), so longer arrays would only cost memory.
inline std::size_t element_count(long r, long c) {
  return r > 0 && c > 0 ? static_cast<std::size_t>(std::min(r * c, 182L * 182L)) : 0;
}

}  // namespace fuzz
