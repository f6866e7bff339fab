// det_matr and obrat_matr against the literal cofactor expansion, bit for bit:
// status, output, every element of b (untouched ones included) and a afterwards.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cofactor_table.h"
#include "literal_models.h"
#include "quorril/quorril.h"
#include "test_support.h"

namespace {

using quorril::testing::Bits;
using quorril::testing::Marked;

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;
using quorril::detail::CofactorExpansion;
using quorril::detail::expansion_determinant;
using quorril::detail::FillOptions;
using quorril::detail::Kernel;
using quorril::detail::kernel_runs;
using quorril::detail::kMaxTableOrder;

// The literal expansion is slow without optimisation and under the sanitizers:
// run fewer of its larger cases there.
using quorril::testing::kReduced;

// How many random matrices of order n to compare, full-size or reduced.
int Count(int n, int full) {
  if (!kReduced) return full;
  return n >= 8 ? std::max(1, full / 8) : std::max(1, full / 3);
}


struct Outcome {
  Status status = Status::ok;
  std::uint32_t output = 0;  // the output's bits, or its sentinel when not written
  bool b_allocated = false;
  std::vector<std::uint32_t> a, b;

  bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
  std::ostringstream s;
  s << "status " << static_cast<int>(o.status) << ", output 0x" << std::hex << o.output << ", b";
  for (std::uint32_t v : o.b) s << ' ' << v;
  return s.str();
}

std::string Describe(const FlatMatrix& a, std::int16_t n) {
  std::ostringstream s;
  s.precision(9);
  s << "n = " << n << (a.allocated() ? "" : ", a never allocated") << ", a (" << a.size() << ") =";
  for (std::size_t i = 0; i < a.size(); ++i) s << ' ' << a[i];
  return s.str();
}

constexpr std::uint32_t kOutputSentinel = 0x7fc0beefu;

Outcome Determinant(bool fast, FlatMatrix a, std::int16_t n) {
  MatrClass self;
  float result = std::bit_cast<float>(kOutputSentinel);
  Outcome o;
  o.status = fast ? self.det_matr(a, n, result) : literal::det_matr(a, n, result);
  o.output = Bits(result);
  o.a = Bits(a);
  return o;
}

Outcome Inverse(bool fast, FlatMatrix a, FlatMatrix b, std::int16_t n, bool alias = false) {
  MatrClass self;
  std::int16_t result = 0x5a5a;
  FlatMatrix& target = alias ? a : b;
  Outcome o;
  o.status = fast ? self.obrat_matr(a, target, n, result) : literal::obrat_matr(a, target, n, result);
  o.output = static_cast<std::uint16_t>(result);
  o.a = Bits(a);
  o.b_allocated = target.allocated();
  o.b = Bits(target);
  return o;
}

// What a group of compared cases showed, so that a test can insist that its
// inputs reach the outcomes it is meant to cover.
struct Seen {
  int det_overflow = 0, det_index = 0, singular = 0, inverted = 0, inverse_overflow = 0, inverse_index = 0;
  int partly_written = 0;  // failed inverses that had written some of b
  int negative_zero = 0;   // inverses with a -0.0 element
};

testing::AssertionResult SameDeterminant(const FlatMatrix& a, std::int16_t n, Seen& seen) {
  const Outcome fast = Determinant(true, a, n);
  const Outcome literal = Determinant(false, a, n);
  if (!(fast == literal)) {
    return testing::AssertionFailure() << "det_matr differs for " << Describe(a, n) << "\n  fast:    " << Describe(fast)
                                       << "\n  literal: " << Describe(literal);
  }
  seen.det_overflow += fast.status == Status::overflow;
  seen.det_index += fast.status == Status::index_out_of_range;
  return testing::AssertionSuccess();
}

testing::AssertionResult SameInverse(const FlatMatrix& a, const FlatMatrix& b, std::int16_t n, Seen& seen,
                                     bool alias = false) {
  const Outcome fast = Inverse(true, a, b, n, alias);
  const Outcome literal = Inverse(false, a, b, n, alias);
  if (!(fast == literal)) {
    return testing::AssertionFailure() << "obrat_matr" << (alias ? " (b is a)" : "") << " differs for "
                                       << Describe(a, n) << ", b of " << b.size() << "\n  fast:    " << Describe(fast)
                                       << "\n  literal: " << Describe(literal);
  }
  const FlatMatrix before = alias ? a : b;
  bool written = false, negative_zero = false;
  for (std::size_t i = 0; i < fast.b.size(); ++i) {
    written |= fast.b[i] != Bits(before[i]);
    negative_zero |= fast.b[i] == 0x80000000u;
  }
  seen.singular += fast.status == Status::ok && fast.output == 0xffffu;
  seen.inverted += fast.status == Status::ok && fast.output == 1;
  seen.inverse_overflow += fast.status == Status::overflow;
  seen.inverse_index += fast.status == Status::index_out_of_range;
  seen.partly_written += fast.status != Status::ok && written;
  seen.negative_zero += fast.status == Status::ok && negative_zero;
  return testing::AssertionSuccess();
}

// Both methods on a, with a sentinel-filled b of n x n + 1 elements (16 for the
// orders that allow no matrix).
testing::AssertionResult SameBoth(const FlatMatrix& a, std::int16_t n, Seen& seen) {
  const testing::AssertionResult det = SameDeterminant(a, n, seen);
  if (!det) return det;
  const std::size_t b_size = n >= 1 && n <= 182 ? static_cast<std::size_t>(n * n + 1) : 16;
  return SameInverse(a, Marked(b_size), n, seen);
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // n*n elements plus the spare one, each drawn by `element`.
  template <class Element>
  FlatMatrix Matrix(int n, Element element) {
    std::vector<float> v(static_cast<std::size_t>(n) * n + 1);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) v[i] = element();
    v.back() = 42.0f;
    return FlatMatrix(std::move(v));
  }

  FlatMatrix FullRange(int n) {
    return Matrix(n, [&] { return static_cast<float>(Int(-32768, 32767)); });
  }

  // Elements from -3..3, half of them zero, some of those -0.0.
  FlatMatrix Small(int n) {
    return Matrix(n, [&] {
      if (Int(0, 1) == 0) return Int(0, 3) == 0 ? -0.0f : 0.0f;
      return static_cast<float>(Int(-3, 3));
    });
  }

  // Small whole numbers mixed with elements near the float limits, tiny ones
  // and, rarely, infinities and NaN: sums that overflow, determinants that round
  // to tiny values, inverses that overflow part way through b.
  FlatMatrix Extreme(int n) {
    return Matrix(n, [&] {
      switch (Int(0, 15)) {
        case 0: return 3e38f;
        case 1: return -3e38f;
        case 2: return static_cast<float>(Int(1, 9)) * 1e37f;
        case 3: return 1e-30f;
        case 4: return -2.5e-25f;
        case 5: return static_cast<float>(Int(-32768, 32767)) * 1e19f;
        case 6: return Int(0, 15) == 0 ? std::numeric_limits<float>::infinity() : 32767.0f;
        case 7: return Int(0, 15) == 0 ? std::numeric_limits<float>::quiet_NaN() : -32768.0f;
        default: return static_cast<float>(Int(-3, 3));
      }
    });
  }

 private:
  std::mt19937 random_;
};

TEST(FastVsLiteral, RandomFullRangeMatrices) {
  // Orders 8 and 9 of the full 16-bit range mostly overflow the float range.
  const int counts[] = {0, 300, 300, 300, 200, 120, 60, 24, 8, 3};
  Generator g(1);
  Seen seen;
  for (int n = 1; n <= 9; ++n) {
    for (int k = 0; k < Count(n, counts[n]); ++k)
      ASSERT_TRUE(SameBoth(g.FullRange(n), static_cast<std::int16_t>(n), seen));
  }
  EXPECT_GT(seen.inverted, 0);
  EXPECT_GT(seen.det_overflow, 0);
}

TEST(FastVsLiteral, RandomSmallElementsWithManyZeros) {
  const int counts[] = {0, 300, 600, 600, 500, 300, 120, 40, 12, 3};
  Generator g(2);
  Seen seen;
  for (int n = 1; n <= 9; ++n) {
    for (int k = 0; k < Count(n, counts[n]); ++k) ASSERT_TRUE(SameBoth(g.Small(n), static_cast<std::int16_t>(n), seen));
  }
  EXPECT_GT(seen.singular, 0);
  EXPECT_GT(seen.inverted, 0);
  EXPECT_GT(seen.negative_zero, 0);
}

TEST(FastVsLiteral, ElementsNearTheFloatLimits) {
  const int counts[] = {0, 200, 600, 600, 400, 200, 80, 30, 10, 3};
  Generator g(3);
  Seen seen;
  for (int n = 1; n <= 9; ++n) {
    for (int k = 0; k < Count(n, counts[n]); ++k)
      ASSERT_TRUE(SameBoth(g.Extreme(n), static_cast<std::int16_t>(n), seen));
  }
  EXPECT_GT(seen.det_overflow, 0);
  EXPECT_GT(seen.inverse_overflow, 0);
  EXPECT_GT(seen.partly_written, 0);
  EXPECT_GT(seen.inverted, 0);
}

TEST(FastVsLiteral, ShortAndNeverAllocatedArrays) {
  Generator g(4);
  Seen seen;
  for (int n = 1; n <= 6; ++n) {
    const auto order = static_cast<std::int16_t>(n);
    const std::size_t full = static_cast<std::size_t>(n) * n;
    const FlatMatrix a = g.FullRange(n);
    std::vector<float> elements(a.data(), a.data() + full);
    // a cut short at every length, and never allocated
    for (std::size_t length = 0; length <= full; ++length) {
      const FlatMatrix shorter(std::vector<float>(elements.begin(), elements.begin() + length));
      ASSERT_TRUE(SameBoth(shorter, order, seen));
    }
    ASSERT_TRUE(SameBoth(FlatMatrix(), order, seen));
    // b cut short at every length, and never allocated, for an invertible a and
    // for a singular one (which leaves any b alone)
    FlatMatrix singular = a;
    for (int r = 0; r < n; ++r) singular[static_cast<std::size_t>(r) * n] = 0.0f;
    for (const FlatMatrix* m : {&a, static_cast<const FlatMatrix*>(&singular)}) {
      for (std::size_t length = 0; length <= full; ++length) ASSERT_TRUE(SameInverse(*m, Marked(length), order, seen));
      ASSERT_TRUE(SameInverse(*m, FlatMatrix(), order, seen));
    }
  }
  EXPECT_GT(seen.det_index, 0);
  EXPECT_GT(seen.inverse_index, 0);
  EXPECT_GT(seen.partly_written, 0);
}

TEST(FastVsLiteral, OrdersOutsideTheUsualRange) {
  // Orders below 1, the first order whose indices overflow 16 bits inside the
  // first minor (182), and those whose (n-1)^2 overflows.
  const std::int16_t orders[] = {0, -1, -2, -180, -181, -32768, 182, 183, 32767};
  Seen seen;
  for (std::int16_t n : orders) {
    for (std::size_t length : {std::size_t{0}, std::size_t{10}, std::size_t{182 * 182 + 1}}) {
      FlatMatrix a(std::vector<float>(length, 1.0f));
      ASSERT_TRUE(SameBoth(a, n, seen));
      ASSERT_TRUE(SameInverse(a, FlatMatrix(), n, seen));
    }
    ASSERT_TRUE(SameBoth(FlatMatrix(), n, seen));
  }
}

TEST(FastVsLiteral, InverseIntoItsOwnInput) {
  // b the same array as a: each element written changes the later minors.
  Generator g(5);
  Seen seen;
  for (int n = 1; n <= 7; ++n) {
    for (int k = 0; k < Count(n, n <= 5 ? 60 : 6); ++k) {
      const FlatMatrix a = k % 2 == 0 ? g.Small(n) : g.FullRange(n);
      ASSERT_TRUE(SameInverse(a, FlatMatrix(), static_cast<std::int16_t>(n), seen, true));
    }
  }
  EXPECT_GT(seen.inverted, 0);
}

TEST(FastVsLiteral, LiteralTopLevelsAboveTheTableLimit) {
  // Orders above the table limit expand their top levels literally; with the
  // limit lowered, every order and limit gives the bits of the full table.
  Generator g(6);
  for (int n = 2; n <= (kReduced ? 7 : 9); ++n) {
    for (int k = 0; k < 6; ++k) {
      const FlatMatrix a = k % 3 == 0 ? g.Small(n) : (k % 3 == 1 ? g.FullRange(n) : g.Extreme(n));
      CofactorExpansion full(a.data(), n);
      const float det = full.determinant();
      const std::vector<float> minors = full.minors();
      for (int limit = 1; limit < n; ++limit) {
        const std::string where = Describe(a, static_cast<std::int16_t>(n)) + ", limit " + std::to_string(limit);
        CofactorExpansion hybrid(a.data(), n, limit);
        const float d = hybrid.determinant();
        // the literal levels stop at the first non-finite sum, as the expansion does
        if (std::isfinite(det)) {
          EXPECT_EQ(Bits(d), Bits(det)) << where;
        } else {
          EXPECT_FALSE(std::isfinite(d)) << where;
          continue;
        }
        EXPECT_EQ(Bits(expansion_determinant(a.data(), n, limit)), Bits(det)) << where;
        const std::vector<float> m = hybrid.minors();
        for (std::size_t i = 0; i < m.size(); ++i) {
          if (std::isfinite(minors[i])) {
            EXPECT_EQ(Bits(m[i]), Bits(minors[i])) << where << ", minor " << i;
          } else {
            EXPECT_FALSE(std::isfinite(m[i])) << where << ", minor " << i;
          }
        }
      }
    }
  }
}

TEST(FastVsLiteral, LargerTablesAgreeWithOneLiteralLevelOverSmallerOnes) {
  // Beyond the orders the literal expansion can check: the table of order n
  // against n (or n^2) tables of order n-1 below one literal level.
  Generator g(7);
  for (int n = 10; n <= (kReduced ? 12 : 18); ++n) {
    const FlatMatrix a = g.Matrix(n, [&] {
      const int x = g.Int(-9, 8);
      return static_cast<float>(x < 0 ? x : x + 1);
    });
    const std::string where = Describe(a, static_cast<std::int16_t>(n));
    CofactorExpansion full(a.data(), n);
    const float det = full.determinant();
    ASSERT_TRUE(std::isfinite(det)) << where;
    EXPECT_EQ(Bits(expansion_determinant(a.data(), n, n - 1)), Bits(det)) << where;
    if (n > (kReduced ? 11 : 14)) continue;
    const std::vector<float> minors = full.minors();
    CofactorExpansion hybrid(a.data(), n, n - 1);
    EXPECT_EQ(Bits(hybrid.determinant()), Bits(det)) << where;
    const std::vector<float> m = hybrid.minors();
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(Bits(m[i]), Bits(minors[i])) << where << ", minor " << i;
  }
}

TEST(FastVsLiteral, EveryKernelAndThreadCountGivesTheBitsOfOne) {
  // Kernels and threads change only who forms each sum: against the portable
  // kernel on one thread, from the orders filled mask by mask to tables split
  // into many groups, with sums that overflow among them. A kernel that the
  // processor does not run is left out.
  // Both not finite (the bits of a NaN are not kept), or the same bits.
  const auto same = [](float x, float y) { return std::isfinite(x) || std::isfinite(y) ? Bits(x) == Bits(y) : true; };
  Generator g(8);
  const int threads[] = {0, 1, 3, 8};
  for (const int n : {2, 5, 6, 7, 10, 13, 16, kReduced ? 17 : 19}) {
    for (int k = 0; k < 3; ++k) {
      const FlatMatrix a = k == 0   ? g.Small(n)
                           : k == 1 ? g.Matrix(n,
                                               [&] {
                                                 const int x = g.Int(-9, 8);
                                                 return static_cast<float>(x < 0 ? x : x + 1);
                                               })
                                    : g.Extreme(n);
      const bool with_minors = n <= 16;
      CofactorExpansion reference(a.data(), n, kMaxTableOrder, FillOptions{1, Kernel::portable});
      const std::vector<float> minors = with_minors ? reference.minors() : std::vector<float>{};
      for (const Kernel kernel : {Kernel::best, Kernel::portable, Kernel::avx2, Kernel::avx512}) {
        if (!kernel_runs(kernel)) continue;
        for (const int t : threads) {
          const std::string where = Describe(a, static_cast<std::int16_t>(n)) + ", kernel " +
                                    std::to_string(static_cast<int>(kernel)) + ", threads " + std::to_string(t);
          CofactorExpansion e(a.data(), n, kMaxTableOrder, FillOptions{t, kernel});
          EXPECT_TRUE(same(e.determinant(), reference.determinant())) << where;
          if (!with_minors) continue;
          // the minors on copies of the table, and (no memory for copies) in place
          for (const std::size_t budget : {FillOptions{}.copy_budget, std::size_t{0}}) {
            CofactorExpansion f(a.data(), n, kMaxTableOrder, FillOptions{t, kernel, budget});
            const std::vector<float>& m = f.minors();
            for (std::size_t i = 0; i < m.size(); ++i) {
              EXPECT_TRUE(same(m[i], minors[i])) << where << ", copy budget " << budget << ", minor " << i;
            }
          }
        }
      }
    }
  }
}

}  // namespace
