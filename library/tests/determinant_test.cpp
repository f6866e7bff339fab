/*
 * Checks det_matr on matrices whose determinants can be worked out by hand, comparing the status,
 * the output's bits and the input afterwards. One table drives the first test, with helpers
 * building its larger matrices. The second test repeats a call on the same object and on another
 * one, where the bits must agree.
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

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

// This is a NaN, which compares unequal even to itself, so checks on it have to go through Bits.
constexpr std::uint32_t kUnwritten = 0x7fc0beefu;  // the output before the call


// n x n with `diagonal` on the diagonal and `other` elsewhere, plus the spare element.
FlatMatrix Diagonal(int n, float diagonal, float other = 0.0f) {
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1, other);
  // With zeros elsewhere the determinant is the product of the diagonal: order 20 with 2 gives
  // 2^20 = 1048576.
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * n + i] = diagonal;
  v.back() = 42.0f;
  return FlatMatrix(std::move(v));
}

// The rows of the identity in reverse order: the sign of that permutation.
FlatMatrix Reversal(int n) {
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1, 0.0f);
  // Reversing n rows takes n*(n-1)/2 swaps of neighbours: 21 for order 7, hence -1, and 28 for
  // order 8, hence 1.
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * n + (n - 1 - i)] = 1.0f;
  return FlatMatrix(std::move(v));
}

struct Case {
  std::string name;
  FlatMatrix a;
  std::int16_t n;
  Status status;
  std::uint32_t bits;  // the output's bits; kUnwritten when the call fails
};

TEST(DetMatr, ResultsStatusesAndBits) {
  // (n-1)^2 must fit 16 bits even for orders without elements: -180 gives 32761 and a determinant
  // of 0, -181 gives 33124 and overflow. Order 182 passes that test, but its elements run up to
  // index 33123, beyond 32767.
  constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;
  // The exact determinant of the row using k is (k+1)*2 = 8194. Its first term is stored as 2^24 +
  // 2^13, and taking away (k+1)*(k-1) = 2^24 - 1 leaves 8193.
  constexpr float k = 4096.0f;  // 2^12
  const Case cases[] = {
      {"1x1 copies its element", {5, 99}, 1, ok, Bits(5.0f)},
      {"1x1 keeps -0.0", {-0.0f}, 1, ok, 0x80000000u},
      {"1x1 keeps a NaN payload", {std::bit_cast<float>(0x7fc01234u)}, 1, ok, 0x7fc01234u},
      {"2x2", {1, 2, 3, 4, 99}, 2, ok, Bits(-2.0f)},
      {"3x3 as 8 + 1 - 3", {2, 0, 1, 1, 3, 2, 1, 1, 2, 99}, 3, ok, Bits(6.0f)},
      // (2^12+1)^2 = 2^24 + 2^13 + 1 is rounded to 2^24 + 2^13 when it is stored
      {"running sum rounded after each term", {k + 1, k - 1, k + 1, k + 1, 99}, 2, ok, Bits(2 * k + 1)},
      {"zero first column is +0.0", {0, 1, 2, 0, 3, 4, -0.0f, 5, 7, 99}, 3, ok, 0u},
      {"a minor's -0.0 gives a +0.0 sum", {1, 0, 1, -0.0f, 99}, 2, ok, 0u},
      {"singular 3x3", {1, 2, 3, 4, 5, 6, 7, 8, 9, 99}, 3, ok, 0u},
      {"identity of order 16", Diagonal(16, 1), 16, ok, Bits(1.0f)},
      {"2 on the diagonal, order 20", Diagonal(20, 2), 20, ok, Bits(1048576.0f)},
      {"reversed rows, order 7 (odd permutation)", Reversal(7), 7, ok, Bits(-1.0f)},
      {"reversed rows, order 8 (even permutation)", Reversal(8), 8, ok, Bits(1.0f)},
      {"order 0", {1, 2}, 0, ok, 0u},
      {"order -1, a never allocated", FlatMatrix(), -1, ok, 0u},
      {"order -180", FlatMatrix(), -180, ok, 0u},
      {"order -181: (n-1)^2 overflows", FlatMatrix(), -181, overflow, kUnwritten},
      {"order 183: (n-1)^2 overflows", FlatMatrix(), 183, overflow, kUnwritten},
      {"order 182: the minor's indices overflow", FlatMatrix(std::vector<float>(182 * 182 + 1, 1.0f)), 182, overflow,
       kUnwritten},
      {"product beyond the float range", {3e38f, 0, 0, 3e38f, 99}, 2, overflow, kUnwritten},
      {"sum beyond the float range", {3e38f, -1, 3e38f, 1, 99}, 2, overflow, kUnwritten},
      {"overflow in a nested minor", {1, 0, 0, 0, 3e38f, 0, 0, 0, 3e38f, 99}, 3, overflow, kUnwritten},
      {"order 3 with 8 elements", {1, 2, 3, 4, 5, 6, 7, 8}, 3, out, kUnwritten},
      {"1x1, empty array", FlatMatrix(std::vector<float>{}), 1, out, kUnwritten},
      {"2x2, a never allocated", FlatMatrix(), 2, out, kUnwritten},
      {"large order, short array: fails at once", FlatMatrix(std::vector<float>(10, 1.0f)), 100, out, kUnwritten},
  };
  for (const Case& t : cases) {
    FlatMatrix a = t.a;
    // Preset so that a failing call that writes its output is noticed.
    float result = std::bit_cast<float>(kUnwritten);
    EXPECT_EQ(MatrClass().det_matr(a, t.n, result), t.status) << t.name;
    EXPECT_EQ(Bits(result), t.bits) << t.name << ": " << result;
    EXPECT_EQ(Bits(a), Bits(t.a)) << t.name << ": a is read only";
  }
}

TEST(DetMatr, SameResultOnEveryCall) {
  FlatMatrix a{3, -7, 11, 2, 5, -13, 17, 19, -23, 0};
  // Two objects, one of them used twice, show that neither earlier calls nor the object itself
  // affect the result.
  MatrClass one, other;
  float first = 0, second = 0, third = 0;
  ASSERT_EQ(one.det_matr(a, 3, first), Status::ok);
  ASSERT_EQ(one.det_matr(a, 3, second), Status::ok);
  ASSERT_EQ(other.det_matr(a, 3, third), Status::ok);
  EXPECT_EQ(Bits(first), Bits(second));
  EXPECT_EQ(Bits(first), Bits(third));
}

}  // namespace
