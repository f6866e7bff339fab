/*
 * Runs the elementwise sum and difference and the matrix product on small hand-worked arrays,
 * checking the status, the exact bits of the result and that the operands keep theirs. Two tables
 * of cases drive the broad tests; spare elements reveal writes that go too far, and partly filled
 * results show how far a failed call got. Separate tests cover a result that is also an operand
 * and index products that leave 16 bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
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

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kMin = std::numeric_limits<float>::min();
constexpr float kSpare = 99.0f;  // marks elements that must stay untouched


const FlatMatrix kNever;  // an array never allocated

enum class Op { sum, razn };

// c is the result array as it stands before the call, and expected_c all of it afterwards, so
// elements left alone must still show their old values.
struct ElementwiseCase {
  std::string name;
  Op op;
  FlatMatrix a, b, c;
  std::int16_t n, m;
  Status status;
  FlatMatrix expected_c;
};

// The count n*m must fit 16 bits: 200*200 = 40000 does not, while -128*256 = -32768 does but its
// last index, -32769, does not. A missing element ends the call and keeps the results before it:
// the short c still receives 2, 3 and 4.
TEST(ArithElementwise, WritesStatusAndEveryElement) {
  // Floats just below kMax lie 2^104 apart, so adding 2^102 rounds back to kMax, while 2^103 is
  // half a step and the tie goes to infinity. Likewise 16777216 + 1 is a tie that falls back to
  // 2^24.
  constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;
  // clang-format off
  const std::vector<ElementwiseCase> cases = {
      {"sum 2x2", Op::sum, {1, 2, 3, 4, 0}, {5, 6, 7, 8, 0}, {0, 0, 0, 0, kSpare}, 2, 2, ok, {6, 8, 10, 12, kSpare}},
      {"razn 2x2", Op::razn, {1, 2, 3, 4, 0}, {5, 6, 7, 8, 0}, {0, 0, 0, 0, kSpare}, 2, 2, ok, {-4, -4, -4, -4, kSpare}},
      {"only n*m counts", Op::sum, {1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, Filled(6, 0), 3, 2, ok, {2, 3, 4, 5, 6, 7}},
      {"negative n and m, positive count", Op::sum, {1, 2}, {3, 4}, {0, 0}, -1, -2, ok, {4, 6}},
      {"n = 0 touches nothing", Op::sum, kNever, kNever, {kSpare}, 0, 5, ok, {kSpare}},
      {"m = 0 touches nothing", Op::razn, kNever, kNever, {kSpare}, 5, 0, ok, {kSpare}},
      {"negative count touches nothing", Op::sum, kNever, kNever, {kSpare}, -3, 2, ok, {kSpare}},
      {"200*200 overflows before any access", Op::sum, {1}, {1}, {kSpare}, 200, 200, overflow, {kSpare}},
      {"n*m = -32768 fits, n*m - 1 does not", Op::sum, {1}, {1}, {kSpare}, -128, 256, overflow, {kSpare}},
      {"float overflow: +inf stored", Op::sum, {1, 3e38f, 1}, {2, 3e38f, 1}, {0, 0, kSpare}, 1, 3, overflow,
       {3, kInf, kSpare}},
      {"float overflow: -inf stored", Op::razn, {-3e38f}, {3e38f}, {kSpare}, 1, 1, overflow, {-kInf}},
      {"max + under half an ulp rounds back", Op::sum, {kMax}, {0x1p102f}, {0}, 1, 1, ok, {kMax}},
      {"max + half an ulp rounds to +inf", Op::sum, {kMax}, {0x1p103f}, {0}, 1, 1, overflow, {kInf}},
      {"infinite input stored and fails", Op::sum, {1, kInf}, {1, 1}, {0, 0}, 1, 2, overflow, {2, kInf}},
      {"rounded to 32 bits at the store", Op::sum, {16777216}, {1}, {0}, 1, 1, ok, {16777216}},
      {"subnormal result is no error", Op::razn, {kMin}, {kMin / 2}, {0}, 1, 1, ok, {kMin / 2}},
      {"x - x is +0.0", Op::razn, {-5}, {-5}, {kSpare}, 1, 1, ok, {0.0f}},
      {"-0.0 + -0.0 is -0.0", Op::sum, {-0.0f}, {-0.0f}, {kSpare}, 1, 1, ok, {-0.0f}},
      {"short c", Op::sum, {1, 2, 3, 4}, {1, 1, 1, 1}, {0, 0, 0}, 2, 2, out, {2, 3, 4}},
      {"short a", Op::sum, {1, 2, 3}, {1, 1, 1, 1}, Filled(4, kSpare), 2, 2, out, {2, 3, 4, kSpare}},
      {"short b", Op::razn, {1, 2, 3, 4}, {1}, Filled(4, kSpare), 2, 2, out, {0, kSpare, kSpare, kSpare}},
      {"a never allocated", Op::sum, kNever, {1}, {kSpare}, 1, 1, out, {kSpare}},
      {"b never allocated", Op::sum, {1}, kNever, {kSpare}, 1, 1, out, {kSpare}},
      {"c never allocated", Op::razn, {1}, {1}, kNever, 1, 1, out, kNever},
      {"c allocated but empty", Op::sum, {1}, {1}, FlatMatrix(std::vector<float>{}), 1, 1, out,
       FlatMatrix(std::vector<float>{})},
  };
  // clang-format on
  for (ElementwiseCase t : cases) {
    SCOPED_TRACE(t.name);
    // Copied before the call, so that the last two checks can tell whether an operand changed.
    const FlatMatrix a = t.a, b = t.b;
    MatrClass mc;
    const Status status =
        t.op == Op::sum ? mc.sum_matr(t.a, t.b, t.c, t.n, t.m) : mc.razn_matr(t.a, t.b, t.c, t.n, t.m);
    EXPECT_EQ(status, t.status);
    // Compares bits because 0.0f == -0.0f would let a wrong sign of zero pass.
    EXPECT_EQ(Bits(t.c), Bits(t.expected_c));
    EXPECT_EQ(t.c.allocated(), t.expected_c.allocated());
    EXPECT_EQ(Bits(t.a), Bits(a));
    EXPECT_EQ(Bits(t.b), Bits(b));
  }
}

// Each element must be read before the result overwrites it: a[0] becomes 1 - 5 = -4, then b[0]
// becomes -4 + 5 = 1. Every step uses the previous result, so a bad status ends the test.
TEST(ArithElementwise, ResultMayBeAnOperand) {
  MatrClass mc;
  FlatMatrix a{1, 2, 3, 4, kSpare};
  FlatMatrix b{5, 7, 11, 13, kSpare};
  ASSERT_EQ(mc.razn_matr(a, b, a, 2, 2), Status::ok);
  EXPECT_EQ(a, (FlatMatrix{-4, -5, -8, -9, kSpare}));
  ASSERT_EQ(mc.sum_matr(a, b, b, 2, 2), Status::ok);
  EXPECT_EQ(b, (FlatMatrix{1, 2, 3, 4, kSpare}));
  ASSERT_EQ(mc.sum_matr(a, a, a, 1, 4), Status::ok);
  EXPECT_EQ(a, (FlatMatrix{-8, -10, -16, -18, kSpare}));
}

// a is na by ma, b is ma by mb and c is na by mb, each stored row by row.
struct ProductCase {
  std::string name;
  FlatMatrix a, b, c;
  std::int16_t na, ma, mb;
  Status status;
  FlatMatrix expected_c;
};

// 97*257*673 = 2^24 + 1 has no exact float: added to 1 unrounded it gives 2^24 + 2, but rounded
// first it would give 2^24. The running sum is rounded, so 2^24 + 1 - 2^24 leaves 0, not 1.
TEST(ArithUmn, WritesStatusAndEveryElement) {
  // A dimension of -32768 fails only where its last index, one lower, is needed: na at once, mb
  // once there is a row, ma once there is an element. Unlike in the elementwise methods, an
  // overflowed sum is not stored.
  constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;
  // clang-format off
  const std::vector<ProductCase> cases = {
      {"2x3 by 3x2", {1, 2, 3, 4, 5, 6, 0}, {7, 8, 9, 10, 11, 12, 0}, {0, 0, 0, 0, kSpare}, 2, 3, 2, ok,
       {58, 64, 139, 154, kSpare}},
      {"3x1 by 1x2", {1, 2, 3}, {4, 5}, Filled(7, kSpare), 3, 1, 2, ok, {4, 5, 8, 10, 12, 15, kSpare}},
      {"exact product added before rounding", {1, 97 * 257}, {1, 673}, {0, kSpare}, 1, 2, 1, ok, {16777218, kSpare}},
      {"sum rounded after every term", {4096, 1, -4096}, {4096, 1, 4096}, {kSpare}, 1, 3, 1, ok, {0}},
      {"sum starts at +0.0", {-1}, {0}, {kSpare}, 1, 1, 1, ok, {0.0f}},
      {"ma = 0 writes +0.0, reads nothing", kNever, kNever, Filled(5, -0.0f), 2, 0, 2, ok, {0, 0, 0, 0, -0.0f}},
      {"na = 0 touches nothing", kNever, kNever, {kSpare}, 0, 3, 3, ok, {kSpare}},
      {"mb = 0 touches nothing", kNever, kNever, {kSpare}, 3, 3, 0, ok, {kSpare}},
      {"na = -32768", {1}, {1}, {kSpare}, -32768, 1, 1, overflow, {kSpare}},
      {"mb = -32768 with a row", {1}, {1}, {kSpare}, 1, 1, -32768, overflow, {kSpare}},
      {"mb = -32768 without rows", {1}, {1}, {kSpare}, 0, 1, -32768, ok, {kSpare}},
      {"ma = -32768 with an element", {1}, {1}, {kSpare}, 1, -32768, 1, overflow, {kSpare}},
      {"ma = -32768 without columns", {1}, {1}, {kSpare}, 1, -32768, 0, ok, {kSpare}},
      {"sum overflow: element not written", {1, 1e30f}, {1e10f}, Filled(3, kSpare), 2, 1, 1, overflow,
       {1e10f, kSpare, kSpare}},
      {"an overflowed term is not undone later", {1e30f, -1e30f}, {1e10f, 1e10f}, {kSpare}, 1, 2, 1, overflow,
       {kSpare}},
      {"short c", {1, 0, 0, 1}, {1, 2, 3, 4}, {0, 0, 0}, 2, 2, 2, out, {1, 2, 3}},
      {"short b", {1, 0, 0, 1}, {1, 2, 3}, Filled(4, kSpare), 2, 2, 2, out, {1, kSpare, kSpare, kSpare}},
      {"short a", {1}, {1, 2, 3, 4}, Filled(4, kSpare), 2, 2, 2, out, Filled(4, kSpare)},
      {"a never allocated", kNever, {1}, {kSpare}, 1, 1, 1, out, {kSpare}},
      {"b never allocated", {1}, kNever, {kSpare}, 1, 1, 1, out, {kSpare}},
      {"c never allocated", {1}, {1}, kNever, 1, 1, 1, out, kNever},
  };
  // clang-format on
  for (ProductCase t : cases) {
    SCOPED_TRACE(t.name);
    const FlatMatrix a = t.a, b = t.b;
    EXPECT_EQ(MatrClass().umn_matr(t.a, t.b, t.c, t.na, t.ma, t.mb), t.status);
    EXPECT_EQ(Bits(t.c), Bits(t.expected_c));
    EXPECT_EQ(t.c.allocated(), t.expected_c.allocated());
    EXPECT_EQ(Bits(t.a), Bits(a));
    EXPECT_EQ(Bits(t.b), Bits(b));
  }
}

// Each index of the product leaves 16 bits on the third row (or third term), after
// the elements before it are complete; the overflow comes before any bounds test.
TEST(ArithUmn, IndexOverflowEndsTheCallAfterEarlierElements) {
  MatrClass mc;
  {
    SCOPED_TRACE("i*ma + k");
    // Rows 0 and 1 use a's indices 0 to 32767; row 2 would start at 2*16384 + 0 = 32768.
    FlatMatrix a = Filled(32768, 1), b = Filled(16384, 1), c = Filled(4, kSpare);
    EXPECT_EQ(mc.umn_matr(a, b, c, 3, 16384, 1), Status::overflow);
    EXPECT_EQ(c, (FlatMatrix{16384, 16384, kSpare, kSpare}));
  }
  {
    SCOPED_TRACE("k*mb + j");
    // The first element's third term needs b at 2*16384 + 0 = 32768, so no element is completed.
    FlatMatrix a = Filled(3, 1), b = Filled(32768, 1), c = Filled(2, kSpare);
    EXPECT_EQ(mc.umn_matr(a, b, c, 1, 3, 16384), Status::overflow);
    EXPECT_EQ(c, Filled(2, kSpare));
  }
  {
    SCOPED_TRACE("i*mb + j");
    // With ma = 0 there are no terms to read, so a and b can stay unallocated.
    FlatMatrix a, b, c = Filled(32769, kSpare);
    EXPECT_EQ(mc.umn_matr(a, b, c, 3, 0, 16384), Status::overflow);
    FlatMatrix expected = Filled(32769, 0.0f);
    // c does have an element 32768, so its old value shows that the 16-bit index ended the call,
    // not the array's size.
    expected[32768] = kSpare;
    EXPECT_EQ(c, expected);
  }
}

}  // namespace
