#pragma once

// The three rules every method follows, said once:
//  - counts and indices are 16-bit, and each sum, difference and product on them
//    fails with the overflow error when it leaves -32768..32767;
//  - every element access is tested against the array's bounds first;
//  - a float value is rounded to 32 bits where it is stored, and a stored value
//    that is not finite fails with the overflow error (the value stays stored).
// A failure unwinds to the method's boundary as a Failure and becomes its status.

#include <cmath>
#include <cstdint>
#include <utility>

#include "quorril/flat_matrix.h"
#include "quorril/status.h"

namespace quorril::detail {

struct Failure {
  Status status;
};

[[noreturn]] inline void fail(Status status) { throw Failure{status}; }

// Ends the calling method with the status of a nested method call that failed.
inline void check(Status status) {
  if (status != Status::ok) fail(status);
}

inline std::int16_t to16(std::int32_t v) {
  if (v < INT16_MIN || v > INT16_MAX) fail(Status::overflow);
  return static_cast<std::int16_t>(v);
}
inline std::int16_t add16(std::int16_t a, std::int16_t b) { return to16(std::int32_t{a} + b); }
inline std::int16_t sub16(std::int16_t a, std::int16_t b) { return to16(std::int32_t{a} - b); }
inline std::int16_t mul16(std::int16_t a, std::int16_t b) { return to16(std::int32_t{a} * b); }

// The element at `index`, after testing it against the array's bounds.
inline float& at(FlatMatrix& m, std::int64_t index) {
  if (!m.allocated() || index < 0 || static_cast<std::uint64_t>(index) >= m.size()) fail(Status::index_out_of_range);
  return m[static_cast<std::size_t>(index)];
}

// Rounds `value` to 32 bits into `target`; a result that is not finite stays
// stored and fails the call.
inline void store(float& target, double value) {
  target = static_cast<float>(value);
  if (!std::isfinite(target)) fail(Status::overflow);
}

// Runs a method body and turns a Failure into its status.
template <class Body>
Status guarded(Body&& body) {
  try {
    std::forward<Body>(body)();
    return Status::ok;
  } catch (const Failure& failure) {
    return failure.status;
  }
}

}  // namespace quorril::detail
