#pragma once

// Helpers shared by the fuzz targets: a check that aborts (so libFuzzer records the input),
// bit-exact comparison of 32-bit floats and arrays, and the sentinel that marks elements a
// method must not write.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quorril/quorril.h"

namespace fuzz {

[[noreturn]] inline void check_failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::check_failed(#condition, __FILE__, __LINE__))

inline std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
inline float from_bits(std::uint32_t value) { return std::bit_cast<float>(value); }

// Same bits, or both not a number (the payload of a NaN result is not fixed).
inline bool same_float(float x, float y) { return bits(x) == bits(y) || (std::isnan(x) && std::isnan(y)); }

// Same allocation state, same size and the same element bits (NaN payloads aside).
inline bool same_array(const quorril::FlatMatrix& x, const quorril::FlatMatrix& y) {
  if (x.allocated() != y.allocated() || x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!same_float(x[i], y[i])) return false;
  }
  return true;
}

// Exactly the same bits in every element from `first` on: a method wrote none of them.
inline bool untouched_from(const quorril::FlatMatrix& before, const quorril::FlatMatrix& after, std::size_t first) {
  if (before.size() != after.size() || before.allocated() != after.allocated()) return false;
  for (std::size_t i = first; i < before.size(); ++i) {
    if (bits(before[i]) != bits(after[i])) return false;
  }
  return true;
}

inline bool known_status(quorril::Status status) {
  return status == quorril::Status::ok || status == quorril::Status::overflow ||
         status == quorril::Status::index_out_of_range;
}

// A NaN pattern that no method stores, so any write over it shows.
constexpr std::uint32_t kSentinelBits = 0x7FC0DEADu;
// An output value that no method produces.
constexpr std::int16_t kUnsetOutput = 0x5A5A;

}  // namespace fuzz
