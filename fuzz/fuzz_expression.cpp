// Fuzz target for the expression language: any UTF-16 text through StrToPost, and a postfix
// string it accepts through CalcPost over small A and B.
//
// Input layout: the text first, up to a 0x00 byte or the end of the input. A byte below 0x80
// is that ASCII character; a byte from 0x80 on takes the next byte along and stands for the
// code unit (byte - 0x80) * 256 + next byte, so every code unit, NUL included, can be
// written. The bytes after the 0x00 choose the sizes, the elements and how long each array is;
// without them A, B and the result are 2 x 2 with R*C + 1 elements, as the window starts them.
// Seeds are therefore plain expressions, such as "A+B*A-B".

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "expression_checks.h"
#include "fuzz_check.h"
#include "fuzz_input.h"

namespace {

constexpr std::size_t kMaxText = 400;

std::u16string take_text(const std::uint8_t*& data, std::size_t& size) {
  std::u16string text;
  while (size > 0 && text.size() < kMaxText) {
    const std::uint8_t byte = *data++;
    --size;
    if (byte == 0) break;
    if (byte < 0x80 || size == 0) {
      text += static_cast<char16_t>(byte);
      continue;
    }
    text += static_cast<char16_t>((byte - 0x80) << 8 | *data++);
    --size;
  }
  return text;
}

// A row or column count as the window's size fields give them (1 to a few; 2 when the input
// says nothing), now and then 0.
std::int16_t take_dimension(FuzzedDataProvider& in) {
  return static_cast<std::int16_t>((in.ConsumeIntegralInRange(0, 7) + 2) % 8);
}

// An array for a matrix of rows x cols elements: rows * cols + 1 elements as the window
// allocates them, sometimes shorter; the spare elements hold the sentinel.
quorril::FlatMatrix take_window_array(FuzzedDataProvider& in, std::int16_t rows, std::int16_t cols) {
  const std::size_t needed = fuzz::element_count(rows, cols);
  std::size_t length = needed + 1;
  if (in.ConsumeIntegralInRange(0, 7) == 7) length = in.ConsumeIntegralInRange<std::size_t>(0, needed);
  std::vector<float> elements(length, fuzz::from_bits(fuzz::kSentinelBits));
  for (std::size_t i = 0; i < std::min(length, needed); ++i) {
    elements[i] = in.ConsumeBool() ? static_cast<float>(in.ConsumeIntegralInRange(-9, 9)) : fuzz::take_element(in);
  }
  return quorril::FlatMatrix(std::move(elements));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = take_text(data, size);
  FuzzedDataProvider in(data, size);

  const fuzz::Translation translation = fuzz::check_str_to_post(text);
  if (translation.result != 1) return 0;

  fuzz::Evaluation start;
  start.s = translation.postfix;
  start.na = take_dimension(in);
  start.ma = take_dimension(in);
  start.nb = take_dimension(in);
  start.mb = take_dimension(in);
  // The window bounds every matrix by the larger row and the larger column count;
  // sometimes the bound is tighter than that.
  start.nc = std::max(start.na, start.nb);
  start.mc = std::max(start.ma, start.mb);
  const bool window_bounds = in.ConsumeIntegralInRange(0, 7) != 7;
  if (!window_bounds) {
    start.nc = in.ConsumeIntegralInRange<std::int16_t>(0, start.nc);
    start.mc = in.ConsumeIntegralInRange<std::int16_t>(0, start.mc);
  }
  start.a = take_window_array(in, start.na, start.ma);
  start.b = take_window_array(in, start.nb, start.mb);
  start.c = take_window_array(in, start.nc, start.mc);

  const quorril::Status status = fuzz::check_calc_post(start);

  // As the window calls it, with every array long enough and at most 31 matrices held at
  // once, no element access can fail.
  const bool window_call = window_bounds && start.a.size() > fuzz::element_count(start.na, start.ma) &&
                           start.b.size() > fuzz::element_count(start.nb, start.mb) &&
                           start.c.size() > fuzz::element_count(start.nc, start.mc) && fuzz::stack_depth(start.s) <= 31;
  if (window_call) FUZZ_CHECK(status != quorril::Status::index_out_of_range);
  return 0;
}
