/*
 * Checks zn, the sign of a cofactor from the parity of its two indices, and Mij, which copies a
 * matrix without one row and one column. Both report through a Status, so the tests look at the
 * status and at what the output holds afterwards, including after a failure. Mij writes its
 * elements one after another and keeps those already written when it fails, so the failing cases
 * expect a partly filled m2. Matrices are compared by their bits, not as floats.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "quorril/quorril.h"
#include "test_support.h"

namespace {

using quorril::testing::Bits;
using quorril::testing::Filled;

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

constexpr float kSpare = 99.0f;  // marks elements that must stay untouched


TEST(Zn, SignOfTheSum) {
  struct Case {
    std::int16_t x, y, sign;
  };
  // An even sum gives 1 and an odd one -1, also below zero: -3 + 1 = -2 gives 1, while -2 + -1 =
  // -3 gives -1.
  const Case cases[] = {{0, 0, 1},    {1, 0, -1},     {2, 3, -1},     {-3, 1, 1},
                        {-2, -1, -1}, {32767, 0, -1}, {-32768, 0, 1}, {32767, -32768, -1}};
  for (const Case& t : cases) {
    std::int16_t result = 0;
    EXPECT_EQ(MatrClass().zn(t.x, t.y, result), Status::ok) << t.x << ", " << t.y;
    EXPECT_EQ(result, t.sign) << t.x << ", " << t.y;
  }
}

// The sums 32768 and -32769 lie one step outside the range. The starting value 7 is no possible
// sign, so a write on failure would show.
TEST(Zn, SumOutside16BitsFailsAndLeavesTheOutput) {
  const std::int16_t pairs[][2] = {{32767, 1}, {1, 32767}, {-32768, -1}};
  for (const auto& p : pairs) {
    std::int16_t result = 7;
    EXPECT_EQ(MatrClass().zn(p[0], p[1], result), Status::overflow) << p[0] << ", " << p[1];
    EXPECT_EQ(result, 7);
  }
}

const FlatMatrix k3x3{1, 2, 3, 4, 5, 6, 7, 8, 9, kSpare};

// m1 is the source and m2 the destination as it stands before the call; expected_m2 also fixes its
// size and whether it is allocated.
struct MinorCase {
  std::string name;
  std::int16_t i, j;
  FlatMatrix m1, m2;
  std::int16_t n;
  Status status;
  FlatMatrix expected_m2;
};

// In "short m1" the minor needs the indices 1, 2, 7 and 8 of m1; the last is missing, so 2, 3 and
// 8 are already in m2 when the call fails.
TEST(Mij, WritesStatusAndEveryElement) {
  constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;
  const FlatMatrix never;
  // clang-format off
  const std::vector<MinorCase> cases = {
      {"without row 1, column 0", 1, 0, k3x3, Filled(5, 0), 3, ok, {2, 3, 8, 9, 0}},
      {"without row 0, column 0", 0, 0, k3x3, Filled(5, 0), 3, ok, {5, 6, 8, 9, 0}},
      {"without row 2, column 2", 2, 2, k3x3, Filled(5, 0), 3, ok, {1, 2, 4, 5, 0}},
      {"without row 1, column 1", 1, 1, k3x3, Filled(5, 0), 3, ok, {1, 3, 7, 9, 0}},
      {"without row 0, column 2", 0, 2, k3x3, Filled(5, 0), 3, ok, {4, 5, 7, 8, 0}},
      {"order 2", 0, 1, {1, 2, 3, 4}, {0, kSpare}, 2, ok, {3, kSpare}},
      {"order 1 writes nothing", 0, 0, {5}, {kSpare}, 1, ok, {kSpare}},
      {"order 0 writes nothing", 0, 0, never, {kSpare}, 0, ok, {kSpare}},
      {"negative order writes nothing", 0, 0, never, {kSpare}, -5, ok, {kSpare}},
      {"n = -32768", 0, 0, never, {kSpare}, -32768, overflow, {kSpare}},
      {"short m1", 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}, Filled(5, kSpare), 3, out, {2, 3, 8, kSpare, kSpare}},
      {"short m2", 1, 0, k3x3, {0, 0, 0}, 3, out, {2, 3, 8}},
      {"m1 never allocated", 0, 0, never, {kSpare}, 2, out, {kSpare}},
      {"m2 never allocated", 0, 0, {1, 2, 3, 4}, never, 2, out, never},
      // i and j are not tested against n: a row index past the end skips no row
      // and the copy runs off the end of m2; a negative one fails at once.
      {"row index past the end", 3, 0, k3x3, Filled(5, kSpare), 3, out, {2, 3, 5, 6, 8}},
      {"negative row index", -1, 0, k3x3, Filled(5, kSpare), 3, out, Filled(5, kSpare)},
  };
  // clang-format on
  for (MinorCase t : cases) {
    SCOPED_TRACE(t.name);
    // Copied before the call, so that the last check can tell whether Mij changed its source.
    const FlatMatrix m1 = t.m1;
    EXPECT_EQ(MatrClass().Mij(t.i, t.j, t.m1, t.m2, t.n), t.status);
    EXPECT_EQ(Bits(t.m2), Bits(t.expected_m2));
    // Equal bits can't tell a matrix of no elements from one never allocated.
    EXPECT_EQ(t.m2.allocated(), t.expected_m2.allocated());
    EXPECT_EQ(Bits(t.m1), Bits(m1));
  }
}

// A float comparison would not do here: a NaN differs from itself, and -0.0 equals 0.0.
TEST(Mij, CopiesTheBitsUnchanged) {
  const std::vector<std::uint32_t> patterns = {0x80000000u /* -0.0 */, 0x7fa00001u /* signalling NaN */,
                                               0xffc12345u /* negative quiet NaN */, 0x00000001u /* subnormal */};
  FlatMatrix m1 = Filled(9, 1);
  const std::size_t minor_indices[] = {4, 5, 7, 8};  // rows 1, 2 and columns 1, 2
  for (std::size_t k = 0; k < 4; ++k) m1[minor_indices[k]] = std::bit_cast<float>(patterns[k]);
  FlatMatrix m2 = Filled(5, kSpare);
  ASSERT_EQ(MatrClass().Mij(0, 0, m1, m2, 3), Status::ok);
  std::vector<std::uint32_t> expected = patterns;
  expected.push_back(std::bit_cast<std::uint32_t>(kSpare));
  EXPECT_EQ(Bits(m2), expected);
}

// With n = 182 the index k*n + l leaves 16 bits on row 180 at column 8; every
// element of the minor before that point has been copied.
TEST(Mij, IndexOverflowLeavesEarlierElementsCopied) {
  FlatMatrix m1 = Filled(182 * 182, 1);
  FlatMatrix m2 = Filled(181 * 181 + 1, kSpare);
  EXPECT_EQ(MatrClass().Mij(181, 181, m1, m2, 182), Status::overflow);
  // Rows 0 to 179 of the minor fill 180 * 181 elements, and row 180 adds columns 0 to 7, so the
  // last index written is 181 * 180 + 7 = 32587. The next source index, 180 * 182 + 8 = 32768, no
  // longer fits.
  for (std::size_t k = 0; k < m2.size(); ++k) ASSERT_EQ(m2[k], k <= 181 * 180 + 7 ? 1.0f : kSpare) << k;
}

}  // namespace
