// CalcPost: postfix evaluation over A and B.
//
// A stack machine over 31 slots of d + 1 elements each, d = nc * mc: an operand pushes
// a copy of A or B, an operator checks the sizes of the two topmost matrices, copies
// them into scratch arrays, combines them with sum_matr, razn_matr or umn_matr and
// copies the result back into the lower slot.
//
// Every copy moves the elements 0 to count - 1 in ascending order. count is the 16-bit
// product rows * columns, formed just before the copy starts, and count - 1, the last
// index, is a 16-bit difference formed right after it (a count of -32768 overflows
// there). Each element is first read from its source and then written to its target,
// and each of the two accesses is tested against its array's bounds: the first access
// that lies outside fails the call with the index-out-of-range error.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
namespace {

using detail::add16;
using detail::at;
using detail::check;
using detail::fail;
using detail::guarded;
using detail::mul16;
using detail::sub16;
using detail::to16;

constexpr std::int16_t kSlots = 31;

// The operand stack: kSlots slots with element indices 0 to d each (none when d < 0),
// and each slot's row and column count. Every access is tested against these bounds.
class OperandStack {
 public:
  explicit OperandStack(std::int16_t d)
      : width_(d >= 0 ? static_cast<std::size_t>(d) + 1 : 0), elements_(width_ * kSlots, 0.0f) {}

  float& element(std::int16_t slot, std::int16_t index) {
    if (slot < 0 || slot >= kSlots || index < 0 || static_cast<std::size_t>(index) >= width_) {
      fail(Status::index_out_of_range);
    }
    return elements_[static_cast<std::size_t>(slot) * width_ + static_cast<std::size_t>(index)];
  }
  std::int16_t& rows(std::int16_t slot) { return sizes(rows_, slot); }
  std::int16_t& cols(std::int16_t slot) { return sizes(cols_, slot); }

 private:
  static std::int16_t& sizes(std::array<std::int16_t, kSlots>& counts, std::int16_t slot) {
    if (slot < 0 || slot >= kSlots) fail(Status::index_out_of_range);
    return counts[static_cast<std::size_t>(slot)];
  }

  std::size_t width_;
  std::vector<float> elements_;
  std::array<std::int16_t, kSlots> rows_{};
  std::array<std::int16_t, kSlots> cols_{};
};

// Copies elements 0 to count - 1, reading each from `from(i)` before writing it to `to(i)`.
template <class From, class To>
void copy_elements(std::int16_t count, From&& from, To&& to) {
  const std::int16_t last = sub16(count, 1);
  for (std::int16_t i = 0; i <= last; i = add16(i, 1)) {
    const float value = from(i);
    to(i) = value;
  }
}

// Matrix m (n x k) into slot h.
void push(OperandStack& stack, std::int16_t h, FlatMatrix& m, std::int16_t n, std::int16_t k) {
  copy_elements(
      mul16(n, k), [&](std::int16_t i) { return at(m, i); },
      [&](std::int16_t i) -> float& { return stack.element(h, i); });
  stack.rows(h) = n;
  stack.cols(h) = k;
}

// The matrix of a slot into a scratch array.
void slot_to(FlatMatrix& scratch, OperandStack& stack, std::int16_t slot) {
  copy_elements(
      mul16(stack.rows(slot), stack.cols(slot)), [&](std::int16_t i) { return stack.element(slot, i); },
      [&](std::int16_t i) -> float& { return at(scratch, i); });
}

// The first count elements of a scratch array into a slot.
void scratch_to(OperandStack& stack, std::int16_t slot, FlatMatrix& scratch, std::int16_t count) {
  copy_elements(
      count, [&](std::int16_t i) { return at(scratch, i); },
      [&](std::int16_t i) -> float& { return stack.element(slot, i); });
}

}  // namespace

Status MatrClass::CalcPost(std::u16string& s, FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t& na,
                           std::int16_t& ma, std::int16_t& nb, std::int16_t& mb, std::int16_t& nc, std::int16_t& mc,
                           std::int16_t& result) {
  return guarded([&] {
    const std::int16_t d = mul16(nc, mc);
    OperandStack stack(d);
    // The scratch arrays keep whatever the previous operator left in them; each
    // operator overwrites the elements it reads.
    const std::size_t scratch_size = d >= 0 ? static_cast<std::size_t>(d) + 1 : 0;
    FlatMatrix left(scratch_size);
    FlatMatrix right(scratch_size);
    FlatMatrix combined(scratch_size);
    std::int16_t h = 0;

    // A 16-bit counter walks the string from 1 to its length: a length above 32767
    // fails as the bound is formed, one of exactly 32767 when the counter steps past
    // the last character.
    const std::int16_t length = to16(static_cast<std::int32_t>(std::min<std::size_t>(s.size(), INT32_MAX)));
    for (std::int16_t i = 1; i <= length; i = add16(i, 1)) {
      const char16_t token = s[static_cast<std::size_t>(i - 1)];
      if (token == u'A' || token == u'B') {
        if (token == u'A') {
          push(stack, h, a, na, ma);
        } else {
          push(stack, h, b, nb, mb);
        }
        h = add16(h, 1);
      } else if (token == u'+' || token == u'-' || token == u'*') {
        const std::int16_t l = sub16(h, 2);
        const std::int16_t r = sub16(h, 1);
        const bool fits = token == u'*' ? stack.cols(l) == stack.rows(r)
                                        : stack.rows(l) == stack.rows(r) && stack.cols(l) == stack.cols(r);
        if (!fits) {
          result = -1;
          return;
        }
        slot_to(left, stack, l);
        slot_to(right, stack, r);
        if (token == u'*') {
          check(umn_matr(left, right, combined, stack.rows(l), stack.cols(l), stack.cols(r)));
          scratch_to(stack, l, combined, mul16(stack.rows(l), stack.cols(r)));
          stack.cols(l) = stack.cols(r);
        } else {
          const std::int16_t rows = stack.rows(r);
          const std::int16_t cols = stack.cols(r);
          check(token == u'+' ? sum_matr(left, right, combined, rows, cols)
                              : razn_matr(left, right, combined, rows, cols));
          scratch_to(stack, l, combined, mul16(rows, cols));
        }
        h = sub16(h, 1);
      }
    }

    // The top slot is the result; an empty stack has none and fails on slot -1.
    const std::int16_t top = sub16(h, 1);
    const std::int16_t rows = stack.rows(top);
    const std::int16_t cols = stack.cols(top);
    nc = rows;
    mc = cols;
    copy_elements(
        mul16(rows, cols), [&](std::int16_t i) { return stack.element(top, i); },
        [&](std::int16_t i) -> float& { return at(c, i); });
    result = 1;
  });
}

}  // namespace quorril
