// Every method called from 8 threads at once, while the determinant and the inverse
// start threads of their own: each call gives the bits that the same call gives
// alone, and the large determinants and minors those of one thread with the
// portable kernel. Run under ThreadSanitizer as well (build.sh test), which then
// also finds any data race between the calls or inside one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cofactor_table.h"
#include "quorril/quorril.h"
#include "test_support.h"

namespace {

using quorril::testing::Bits;

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;
using quorril::detail::CofactorExpansion;
using quorril::detail::default_threads;
using quorril::detail::expansion_determinant;
using quorril::detail::FillOptions;
using quorril::detail::Kernel;
using quorril::detail::kMaxTableOrder;

// Elements from -9 to 9, none zero: the large determinants and minors stay finite.
FlatMatrix Dense(int rows, int cols, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> element(-9, 8);
  std::vector<float> v(static_cast<std::size_t>(rows) * cols + 1);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const int x = element(random);
    v[i] = static_cast<float>(x < 0 ? x : x + 1);
  }
  return FlatMatrix(std::move(v));
}

std::vector<std::uint32_t> BitsOf(const std::vector<float>& v) {
  std::vector<std::uint32_t> bits;
  bits.reserve(v.size());
  for (const float x : v) bits.push_back(Bits(x));
  return bits;
}

// What one round of calls of every method gives, as bits.
struct Results {
  std::vector<std::uint32_t> sum, difference, product, minor, inverse, evaluated;
  std::int16_t sign = 0, inverse_output = 0, postfix_output = 0, evaluated_output = 0;
  std::uint32_t determinant = 0;
  std::u16string rewritten, postfix;
  std::vector<Status> statuses;

  bool operator==(const Results&) const = default;
};

// Orders at which the table is filled by several threads (more than 2^20 terms).
constexpr int kDetOrder = 18;
constexpr int kInverseOrder = 17;

Results CallEveryMethod() {
  MatrClass m;
  Results r;
  FlatMatrix a = Dense(5, 5, 1), b = Dense(5, 5, 2), c(26);
  const auto keep = [&](Status s) { r.statuses.push_back(s); };
  keep(m.sum_matr(a, b, c, 5, 5));
  r.sum = Bits(c);
  keep(m.razn_matr(a, b, c, 5, 5));
  r.difference = Bits(c);
  keep(m.umn_matr(a, b, c, 5, 5, 5));
  r.product = Bits(c);
  keep(m.zn(3, 4, r.sign));
  FlatMatrix minor(17);
  keep(m.Mij(1, 2, a, minor, 5));
  r.minor = Bits(minor);
  FlatMatrix large = Dense(kDetOrder, kDetOrder, 3);
  float d = 0;
  keep(m.det_matr(large, kDetOrder, d));
  r.determinant = Bits(d);
  FlatMatrix square = Dense(kInverseOrder, kInverseOrder, 4);
  FlatMatrix inverse(kInverseOrder * kInverseOrder + 1);
  keep(m.obrat_matr(square, inverse, kInverseOrder, r.inverse_output));
  r.inverse = Bits(inverse);
  std::u16string s = u"a*b-(a+B)*b";
  keep(m.StrToPost(s, r.postfix, r.postfix_output));
  r.rewritten = s;
  std::int16_t na = 5, ma = 5, nb = 5, mb = 5, nc = 5, mc = 5;
  keep(m.CalcPost(r.postfix, a, b, c, na, ma, nb, mb, nc, mc, r.evaluated_output));
  r.evaluated = Bits(c);
  return r;
}

TEST(Concurrency, EveryMethodFromEightThreadsGivesTheBitsOfOneCall) {
  const Results alone = CallEveryMethod();
  ASSERT_EQ(alone.inverse_output, 1);
  ASSERT_EQ(alone.postfix_output, 1);
  ASSERT_EQ(alone.evaluated_output, 1);
  for (const Status s : alone.statuses) ASSERT_EQ(s, Status::ok);

  constexpr int kThreads = 8, kRounds = 2;
  std::vector<int> same(kThreads, 0);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) same[static_cast<std::size_t>(t)] += CallEveryMethod() == alone;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(same[static_cast<std::size_t>(t)], kRounds) << "thread " << t;
}

TEST(Concurrency, LargeTablesOnSeveralThreadsGiveTheBitsOfOne) {
  const FlatMatrix a = Dense(kDetOrder, kDetOrder, 3);
  const FlatMatrix square = Dense(kInverseOrder, kInverseOrder, 4);
  const FillOptions one{1, Kernel::portable};
  const float d = expansion_determinant(a.data(), kDetOrder, kMaxTableOrder, one);
  CofactorExpansion reference(square.data(), kInverseOrder, kMaxTableOrder, one);
  const std::vector<std::uint32_t> minors = BitsOf(reference.minors());

  // The library's own choice of threads (one on a machine of two processors), and three threads
  // whatever the machine, from 4 callers at once.
  for (const FillOptions options : {FillOptions{}, FillOptions{3}}) {
    std::vector<int> same(4, 0);
    std::vector<std::thread> threads;
    threads.reserve(same.size());
    for (int& caller_same : same) {
      threads.emplace_back([&, out = &caller_same] {
        const float got = expansion_determinant(a.data(), kDetOrder, kMaxTableOrder, options);
        CofactorExpansion expansion(square.data(), kInverseOrder, kMaxTableOrder, options);
        *out = Bits(got) == Bits(d) && Bits(expansion.determinant()) == Bits(reference.determinant()) &&
               BitsOf(expansion.minors()) == minors;
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < same.size(); ++t) EXPECT_TRUE(same[t]) << "caller " << t << ", " << options.threads;
  }
}

TEST(Concurrency, TheDefaultLeavesOneProcessorToTheUserInterface) {
  // processors (0: not known) -> threads, the calling one among them
  const struct {
    unsigned processors;
    int threads;
  } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {9, 8}, {64, 8}};
  for (const auto& c : cases) EXPECT_EQ(default_threads(c.processors), c.threads) << c.processors << " processors";
}

}  // namespace
