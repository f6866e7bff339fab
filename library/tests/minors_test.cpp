// det_first_column_minors and cofactor_dets against the one-minor-at-a-time way
// (Mij, then det_matr of the minor), bit for bit: status, every element of c
// (untouched ones included) and the place where an overflow stops the writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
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

// Without optimisation and under the sanitizers the largest orders take minutes.
using quorril::testing::kReduced;

enum class Which { first_column, all };

Status Call(Which which, FlatMatrix& a, FlatMatrix& c, std::int16_t n) {
  MatrClass lib;
  return which == Which::first_column ? lib.det_first_column_minors(a, c, n) : lib.cofactor_dets(a, c, n);
}

// c as the one-by-one way leaves it, for an n x n matrix a that holds its
// elements: each minor cut with Mij and evaluated with det_matr, in the order of
// the new methods; a minor whose det_matr fails leaves a non-finite value (marked
// here by `stop`) and ends the writes. `only` limits the elements compared to the
// given ones (the others are taken from `got`, the new method's c), for the orders
// at which every minor one by one would take too long.
struct Expected {
  Status status = Status::ok;
  std::vector<std::uint32_t> c;
  std::size_t stop = SIZE_MAX;  // the element that holds the overflowing value
};

Expected OneByOne(Which which, const FlatMatrix& a, int n, const FlatMatrix& got,
                  const std::vector<std::size_t>& only) {
  Expected e;
  e.c = Bits(got);
  const std::size_t count =
      which == Which::first_column ? static_cast<std::size_t>(n) : static_cast<std::size_t>(n) * n;
  MatrClass lib;
  FlatMatrix source = a, t(static_cast<std::size_t>(n - 1) * (n - 1) + 1);
  for (std::size_t k = 0; k < count; ++k) {
    // An element outside the sample is still compared where the new method stopped.
    if (!only.empty() && std::find(only.begin(), only.end(), k) == only.end() && std::isfinite(got[k])) continue;
    const auto i = static_cast<std::int16_t>(which == Which::first_column ? k : k / n);
    const auto j = static_cast<std::int16_t>(which == Which::first_column ? 0 : k % n);
    float d = 0.0f;
    Status st = Status::ok;
    if (n == 1) {
      d = 1.0f;
    } else {
      st = lib.Mij(i, j, source, t, static_cast<std::int16_t>(n));
      if (st == Status::ok) st = lib.det_matr(t, static_cast<std::int16_t>(n - 1), d);
    }
    if (st != Status::ok) {
      e.status = st;
      e.stop = k;
      for (std::size_t r = k + 1; r < got.size(); ++r) e.c[r] = Bits(Mark(r));
      return e;
    }
    e.c[k] = Bits(d);
  }
  for (std::size_t r = count; r < got.size(); ++r) e.c[r] = Bits(Mark(r));
  return e;
}

testing::AssertionResult Same(Which which, const FlatMatrix& a, int n, const std::vector<std::size_t>& only,
                              int& overflows) {
  FlatMatrix source = a;
  const std::size_t count =
      which == Which::first_column ? static_cast<std::size_t>(n) : static_cast<std::size_t>(n) * n;
  FlatMatrix c = Marked(count + 1);
  const Status status = Call(which, source, c, static_cast<std::int16_t>(n));
  Expected e = OneByOne(which, a, n, c, only);
  std::vector<std::uint32_t> got = Bits(c);
  if (e.stop != SIZE_MAX) {
    if (std::isfinite(c[e.stop])) return testing::AssertionFailure() << "element " << e.stop << " should overflow";
    got[e.stop] = e.c[e.stop];
    ++overflows;
  }
  if (status != e.status || got != e.c || Bits(source) != Bits(a)) {
    std::ostringstream s;
    s.precision(9);
    s << "n = " << n << ", status " << static_cast<int>(status) << " expected " << static_cast<int>(e.status);
    for (std::size_t k = 0; k < got.size(); ++k) {
      if (got[k] != e.c[k]) s << "; c(" << k << ") = " << c[k] << " expected bits 0x" << std::hex << e.c[k] << std::dec;
    }
    return testing::AssertionFailure() << s.str();
  }
  return testing::AssertionSuccess();
}

// Where only some minors are compared one by one, every minor is still checked
// through the method that uses it: the first column's terms summed as det_matr
// sums them give its determinant, and each cofactor over det a gives obrat_matr's
// element.
testing::AssertionResult UsedAsTheMethodsUseThem(Which which, const FlatMatrix& a, int n) {
  MatrClass lib;
  FlatMatrix source = a;
  const auto order = static_cast<std::int16_t>(n);
  float d = 0.0f;
  if (lib.det_matr(source, order, d) != Status::ok) return testing::AssertionSuccess();
  if (which == Which::first_column) {
    FlatMatrix c(static_cast<std::size_t>(n));
    if (lib.det_first_column_minors(source, c, order) != Status::ok) return testing::AssertionFailure() << "failed";
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
      const double z = i % 2 == 0 ? 1.0 : -1.0;
      s = static_cast<float>(double{s} + double{a[static_cast<std::size_t>(i) * n]} * z * double{c[i]});
    }
    if (Bits(s) != Bits(d)) return testing::AssertionFailure() << "n = " << n << ": sum " << s << ", det_matr " << d;
    return testing::AssertionSuccess();
  }
  FlatMatrix b(static_cast<std::size_t>(n) * n), c(static_cast<std::size_t>(n) * n);
  std::int16_t r = 0;
  if (lib.obrat_matr(source, b, order, r) != Status::ok || r != 1) return testing::AssertionSuccess();
  if (lib.cofactor_dets(source, c, order) != Status::ok) return testing::AssertionFailure() << "failed";
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double z = (i + j) % 2 == 0 ? 1.0 : -1.0;
      const auto q = static_cast<float>(z * double{c[static_cast<std::size_t>(i) * n + j]} / double{d});
      if (Bits(q) != Bits(b[static_cast<std::size_t>(j) * n + i]))
        return testing::AssertionFailure() << "n = " << n << ": cofactor (" << i << ", " << j << ")";
    }
  }
  return testing::AssertionSuccess();
}

// Whole numbers from -9 to 9, a third of them zero (some -0.0); kind 1 puts one
// element of about 1e37 into row 0, which makes the minors that keep row 0
// overflow while those without it stay finite; kind 2 elements over the 16-bit
// range, whose large minors round.
FlatMatrix Random(std::mt19937& g, int n, int kind) {
  std::uniform_int_distribution<int> small(-9, 9), wide(-32768, 32767), third(0, 2), col(0, n - 1);
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1, 42.0f);
  for (std::size_t k = 0; k + 1 < v.size(); ++k) {
    if (kind == 2) v[k] = static_cast<float>(wide(g));
    else v[k] = third(g) == 0 ? (third(g) == 0 ? -0.0f : 0.0f) : static_cast<float>(small(g));
  }
  if (kind == 1) v[static_cast<std::size_t>(col(g))] = 3e37f;
  return FlatMatrix(std::move(v));
}

TEST(Minors, EveryOrderGivesTheBitsOfTheMinorsOneByOne) {
  struct Lane {
    Which which;
    int max_order;
    int all_up_to;  // every minor compared one by one up to this order, a sample above
  };
  const Lane lanes[] = {
      {Which::first_column, kReduced ? 19 : 25, kReduced ? 12 : 18},
      {Which::all, kReduced ? 15 : 21, kReduced ? 8 : 13},
  };
  for (const Lane& lane : lanes) {
    std::mt19937 g(lane.which == Which::first_column ? 17 : 18);
    int overflows = 0;
    for (int n = 1; n <= lane.max_order; ++n) {
      const int matrices = n <= 8 ? 24 : n <= 14 ? 6 : 3;
      for (int m = 0; m < matrices; ++m) {
        const FlatMatrix a = Random(g, n, m % 3);
        std::vector<std::size_t> only;
        if (n > lane.all_up_to) {
          const std::size_t count = lane.which == Which::first_column ? n : static_cast<std::size_t>(n) * n;
          only = {0, 1, count - 1, std::uniform_int_distribution<std::size_t>(0, count - 1)(g)};
          ASSERT_TRUE(UsedAsTheMethodsUseThem(lane.which, a, n));
        }
        ASSERT_TRUE(Same(lane.which, a, n, only, overflows)) << "matrix " << m;
      }
    }
    EXPECT_GT(overflows, 0);
  }
}

// The example matrix and every way a call can end early.
TEST(Minors, ExamplesAndFailures) {
  const FlatMatrix example{2, 0, 1, 1, 3, 2, 1, 1, 2};
  struct Case {
    std::string name;
    Which which;
    FlatMatrix a;
    std::int16_t n;
    std::size_t c_size;  // c is marked; 0 with c_allocated false: never allocated
    Status status;
    std::vector<float> c;  // the elements written, from index 0; the rest keep their marks
    bool c_allocated = true;
  };
  const std::vector<Case> cases = {
      {"the expansion's minors, 8 + 1 - 3", Which::first_column, example, 3, 4, Status::ok, {4, -1, -3}},
      {"the cofactors' minors", Which::all, example, 3, 10, Status::ok, {4, 0, -2, -1, 3, 2, -3, 3, 6}},
      {"order 2: the elements", Which::all, FlatMatrix{4, 7, 2, 6}, 2, 5, Status::ok, {6, 2, 7, 4}},
      {"order 1: the empty minor", Which::first_column, FlatMatrix{5}, 1, 2, Status::ok, {1}},
      {"order 1, cofactor", Which::all, FlatMatrix{0}, 1, 2, Status::ok, {1}},
      {"order 1, a never allocated", Which::all, FlatMatrix(), 1, 2, Status::index_out_of_range, {}},
      {"order 0", Which::first_column, example, 0, 2, Status::ok, {}},
      {"order -1", Which::all, example, -1, 2, Status::ok, {}},
      {"order 183: (n-1)^2 overflows", Which::all, example, 183, 2, Status::overflow, {}},
      {"order 182: Mij's indices overflow", Which::first_column, FlatMatrix(182 * 182), 182, 2, Status::overflow, {}},
      {"a one short", Which::first_column, FlatMatrix{2, 0, 1, 1, 3, 2, 1, 1}, 3, 4, Status::index_out_of_range, {}},
      {"c two elements long", Which::first_column, example, 3, 2, Status::index_out_of_range, {4, -1}},
      {"c five elements long", Which::all, example, 3, 5, Status::index_out_of_range, {4, 0, -2, -1, 3}},
      {"c never allocated", Which::all, example, 3, 0, Status::index_out_of_range, {}, false},
      // Row 0 holds 3e38: the minor without it is finite, the next one overflows
      // and stays stored (checked apart below), and nothing after it is written.
      {"overflow", Which::first_column, FlatMatrix{1, 3e38f, 3e38f, 1, 2, 3, 1, 4, 5}, 3, 4, Status::overflow, {-2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FlatMatrix a = k.a;
    FlatMatrix c = k.c_allocated ? Marked(k.c_size) : FlatMatrix();
    EXPECT_EQ(Call(k.which, a, c, k.n), k.status);
    EXPECT_EQ(Bits(a), Bits(k.a));
    std::vector<std::uint32_t> expected;
    for (std::size_t i = 0; i < c.size(); ++i) expected.push_back(Bits(i < k.c.size() ? k.c[i] : Mark(i)));
    std::vector<std::uint32_t> got = Bits(c);
    if (k.status == Status::overflow && !k.c.empty()) {
      EXPECT_FALSE(std::isfinite(c[k.c.size()]));
      got[k.c.size()] = expected[k.c.size()];
    }
    EXPECT_EQ(got, expected);
  }
}

// c may be a itself: the minors are those of a as it was at the call.
TEST(Minors, IntoTheMatrixItself) {
  FlatMatrix a{2, 0, 1, 1, 3, 2, 1, 1, 2};
  MatrClass lib;
  ASSERT_EQ(lib.det_first_column_minors(a, a, 3), Status::ok);
  EXPECT_EQ(Bits(a), Bits(FlatMatrix{4, -1, -3, 1, 3, 2, 1, 1, 2}));
  FlatMatrix b{2, 0, 1, 1, 3, 2, 1, 1, 2};
  ASSERT_EQ(lib.cofactor_dets(b, b, 3), Status::ok);
  EXPECT_EQ(Bits(b), Bits(FlatMatrix{4, 0, -2, -1, 3, 2, -3, 3, 6}));
}

}  // namespace
