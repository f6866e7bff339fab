#pragma once

// Helpers shared by the library tests: elements compared as bit patterns (so that
// -0.0 differs from +0.0 and NaN payloads count), and arrays filled for a test.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "quorril/flat_matrix.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUORRIL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORRIL_TEST_SANITIZED 1
#endif

namespace quorril::testing {

// True without optimisation and under the sanitizers, where the tests that compare
// large orders run fewer or smaller cases.
#if defined(QUORRIL_TEST_SANITIZED) || !defined(NDEBUG)
inline constexpr bool kReduced = true;
#else
inline constexpr bool kReduced = false;
#endif

inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Every element as its bit pattern, spare elements included.
inline std::vector<std::uint32_t> Bits(const FlatMatrix& m) {
  std::vector<std::uint32_t> bits;
  for (std::size_t i = 0; i < m.size(); ++i) bits.push_back(Bits(m[i]));
  return bits;
}

inline FlatMatrix Filled(std::size_t size, float value) { return FlatMatrix(std::vector<float>(size, value)); }

// A quiet NaN with the index in its payload: marks an element that must stay.
inline float Mark(std::size_t i) { return std::bit_cast<float>(0x7fc00000u | static_cast<std::uint32_t>(i)); }

// An array of `size` elements, each holding its own mark.
inline FlatMatrix Marked(std::size_t size) {
  std::vector<float> v(size);
  for (std::size_t i = 0; i < size; ++i) v[i] = Mark(i);
  return FlatMatrix(std::move(v));
}

}  // namespace quorril::testing
