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
using quorril::testing::Mark;
using quorril::testing::Marked;

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

constexpr std::int16_t kUnwritten = 0x5a5a;  // the output before the call
constexpr float kInf = std::numeric_limits<float>::infinity();


// b as the call must leave it: the given elements, then the marks of the untouched rest.
std::vector<std::uint32_t> Expected(std::vector<float> written, std::size_t size) {
  std::vector<std::uint32_t> bits;
  for (std::size_t i = 0; i < size; ++i) bits.push_back(Bits(i < written.size() ? written[i] : Mark(i)));
  return bits;
}

FlatMatrix Diagonal(int n, float diagonal) {
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1, 0.0f);
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * n + i] = diagonal;
  return FlatMatrix(std::move(v));
}

// The inverse of Diagonal(n, diagonal): the cofactors off the diagonal are zero
// minors with the sign (-1)^(i+j), so the odd places hold -0.0.
std::vector<float> DiagonalInverse(int n, float inverse) {
  std::vector<float> v(static_cast<std::size_t>(n) * n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c)
      v[static_cast<std::size_t>(r) * n + c] = r == c ? inverse : ((r + c) % 2 ? -0.0f : 0.0f);
  }
  return v;
}

struct Case {
  std::string name;
  FlatMatrix a;
  std::int16_t n;
  std::size_t b_size;  // b is marked; 0 with b_allocated false: never allocated
  Status status;
  std::int16_t output;
  std::vector<float> b;  // the elements written, from index 0; the rest keep their marks
  bool b_allocated = true;
};

TEST(ObratMatr, OutputsStatusesAndEveryElementOfB) {
  constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;
  constexpr float k = 4097.0f;  // 2^12 + 1
  const float third = static_cast<float>(1.0 / 3.0);
  // d is the rounded 2^-40 the expansion gives for it; -1 / d overflows
  const float tiny = 1e-20f;
  const float d = static_cast<float>(double{tiny} * double{tiny});
  const Case cases[] = {
      {"2x2", {1, 2, 3, 4, 99}, 2, 5, ok, 1, {-2, 1, 1.5f, -0.5f}},
      {"2x2, the nearest floats", {4, 7, 2, 6}, 2, 5, ok, 1, {0.6f, -0.7f, -0.2f, 0.4f}},
      {"3x3 with a -0.0 from a zero minor",
       {2, 0, 1, 1, 3, 2, 1, 1, 2},
       3,
       10,
       ok,
       1,
       {static_cast<float>(2.0 / 3.0), static_cast<float>(1.0 / 6.0), -0.5f, -0.0f, 0.5f, -0.5f, -third, -third, 1}},
      {"1x1 is 1/a", {3}, 1, 2, ok, 1, {third}},
      {"1x1 of an infinity is +0.0", {-kInf}, 1, 2, ok, 1, {-0.0f}},
      // (2^12+1)^2 is stored as 2^24 + 2^13, so the rounded determinant is -1
      {"exactly singular, rounded to -1", {k, k, k, k}, 2, 5, ok, 1, {-k, k, k, -k}},
      {"identity of order 12", Diagonal(12, 1), 12, 145, ok, 1, DiagonalInverse(12, 1)},
      {"2 on the diagonal, order 9", Diagonal(9, 2), 9, 82, ok, 1, DiagonalInverse(9, 0.5f)},
      {"singular: b untouched", {1, 2, 2, 4}, 2, 5, ok, -1, {}},
      {"1x1 zero", {0}, 1, 2, ok, -1, {}},
      {"1x1 -0.0 counts as zero", {-0.0f}, 1, 2, ok, -1, {}},
      {"singular, b never allocated", {1, 2, 2, 4}, 2, 0, ok, -1, {}, false},
      {"order 0", {1}, 0, 3, ok, -1, {}},
      {"order -180", FlatMatrix(), -180, 3, ok, -1, {}},
      {"order -181: (n-1)^2 overflows", FlatMatrix(), -181, 3, overflow, kUnwritten, {}},
      {"order 183: (n-1)^2 overflows", FlatMatrix(), 183, 3, overflow, kUnwritten, {}},
      {"determinant overflows: b untouched", {3e38f, 0, 0, 3e38f}, 2, 5, overflow, kUnwritten, {}},
      // column by column through b: index 0, then 2 (-0.0), then 1 overflows
      // and holds its infinity; index 3 is never reached
      {"element overflows part way",
       {tiny, 1, 0, tiny},
       2,
       5,
       overflow,
       kUnwritten,
       {static_cast<float>(double{tiny} / double{d}), -kInf, -0.0f}},
      // the determinant is 3, but the minor without row 0 and column 1 overflows
      // when it is reached, after b(0) was written
      {"nested minor overflows part way", {1, 0, 0, 3e38f, 1e-38f, 0, 0, 0, 3e38f}, 3, 10, overflow, kUnwritten, {1}},
      {"a of 8 elements for order 3", {1, 2, 3, 4, 5, 6, 7, 8}, 3, 10, out, kUnwritten, {}},
      {"a never allocated", FlatMatrix(), 2, 5, out, kUnwritten, {}},
      // writes index 0, 2 and 1, then fails at index 3
      {"b of 3 elements for order 2", {1, 2, 3, 4}, 2, 3, out, kUnwritten, {-2, 1, 1.5f}},
      {"b never allocated", {1, 2, 3, 4}, 2, 0, out, kUnwritten, {}, false},
      {"1x1, b empty", {3}, 1, 0, out, kUnwritten, {}},
  };
  for (const Case& t : cases) {
    FlatMatrix a = t.a;
    FlatMatrix b = t.b_allocated ? Marked(t.b_size) : FlatMatrix();
    std::int16_t output = kUnwritten;
    EXPECT_EQ(MatrClass().obrat_matr(a, b, t.n, output), t.status) << t.name;
    EXPECT_EQ(output, t.output) << t.name;
    EXPECT_EQ(b.allocated(), t.b_allocated) << t.name;
    EXPECT_EQ(Bits(b), Expected(t.b, b.size())) << t.name;
    EXPECT_EQ(Bits(a), Bits(t.a)) << t.name << ": a is read only";
  }
}

}  // namespace
