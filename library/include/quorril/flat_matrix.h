#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quorril {

// A matrix held as one one-dimensional array of 32-bit floats with first index 0,
// in row-major order. The dimensions travel beside it. The caller owns it; no
// library method resizes it, and every element access of the library is tested
// against its bounds first.
class FlatMatrix {
 public:
  FlatMatrix() = default;  // never allocated: every element access of the library fails
  explicit FlatMatrix(std::size_t elements) : elements_(elements, 0.0f), allocated_(true) {}
  explicit FlatMatrix(std::vector<float> elements) : elements_(std::move(elements)), allocated_(true) {}
  FlatMatrix(std::initializer_list<float> elements) : elements_(elements), allocated_(true) {}

  [[nodiscard]] bool allocated() const noexcept { return allocated_; }
  [[nodiscard]] std::size_t size() const noexcept { return elements_.size(); }

  // Unchecked access, for callers that know the array's size.
  float operator[](std::size_t i) const { return elements_[i]; }
  float& operator[](std::size_t i) { return elements_[i]; }

  [[nodiscard]] const float* data() const noexcept { return elements_.data(); }
  [[nodiscard]] float* data() noexcept { return elements_.data(); }

  friend bool operator==(const FlatMatrix&, const FlatMatrix&) = default;

 private:
  std::vector<float> elements_;
  bool allocated_ = false;
};

}  // namespace quorril
