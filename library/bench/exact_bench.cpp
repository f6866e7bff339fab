// The exact methods at the window's largest sizes, beside the 32-bit ones they accompany: the
// determinant of order 25, the inverse of order 21, all minors of order 21 and the 181 x 181 product,
// on random 16-bit elements (full range: the largest numbers the window can make). The exact methods
// run on the calling thread alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "quorril/quorril.h"

namespace {

using quorril::ExactMatrix;
using quorril::ExactNumber;
using quorril::FlatMatrix;
using quorril::MatrClass;

FlatMatrix random_matrix(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> element(-32768, 32767);
  std::vector<float> v(static_cast<std::size_t>(rows) * cols + 1, 0.0f);
  for (std::size_t k = 0; k + 1 < v.size(); ++k) v[k] = static_cast<float>(element(random));
  return FlatMatrix(std::move(v));
}

void BM_ExactDeterminant(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = random_matrix(n, n, 1);
  MatrClass matr;
  for (auto _ : state) {
    ExactNumber d;
    if (matr.exact_det(a, n, d) != quorril::Status::ok) state.SkipWithError("exact_det failed");
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ExactDeterminant)->Arg(10)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExactInverse(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = random_matrix(n, n, 2);
  MatrClass matr;
  for (auto _ : state) {
    ExactMatrix b;
    std::int16_t r = 0;
    if (matr.exact_inverse(a, n, b, r) != quorril::Status::ok || r != 1) state.SkipWithError("exact_inverse failed");
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_ExactInverse)->Arg(10)->Arg(21)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExactCofactorDets(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = random_matrix(n, n, 3);
  MatrClass matr;
  for (auto _ : state) {
    ExactMatrix c;
    if (matr.exact_cofactor_dets(a, n, c) != quorril::Status::ok) state.SkipWithError("exact_cofactor_dets failed");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ExactCofactorDets)->Arg(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// A matrix of order 21 whose exact determinant is 0 (its last row repeats the first): no inverse, so
// its minors are eliminated one by one.
void BM_ExactCofactorDetsSingular(benchmark::State& state) {
  const std::int16_t n = 21;
  FlatMatrix a = random_matrix(n, n, 4);
  for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(n - 1) * n + j] = a[static_cast<std::size_t>(j)];
  MatrClass matr;
  for (auto _ : state) {
    ExactMatrix c;
    if (matr.exact_cofactor_dets(a, n, c) != quorril::Status::ok) state.SkipWithError("exact_cofactor_dets failed");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ExactCofactorDetsSingular)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExactProduct(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = random_matrix(n, n, 5), b = random_matrix(n, n, 6);
  MatrClass matr;
  for (auto _ : state) {
    ExactMatrix c;
    if (matr.exact_umn_matr(a, b, n, n, n, c) != quorril::Status::ok) state.SkipWithError("exact_umn_matr failed");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ExactProduct)->Arg(181)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 32-bit product it stands beside.
void BM_Product(benchmark::State& state) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = random_matrix(n, n, 5), b = random_matrix(n, n, 6), c(static_cast<std::size_t>(n) * n + 1);
  MatrClass matr;
  for (auto _ : state) {
    if (matr.umn_matr(a, b, c, n, n, n) != quorril::Status::ok) state.SkipWithError("umn_matr failed");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_Product)->Arg(181)->Unit(benchmark::kMillisecond)->UseRealTime();

// An expression whose values leave 64 bits: A*A*A*A of order 181 (each element about 2^83).
void BM_ExactExpression(benchmark::State& state) {
  const std::int16_t n = 181;
  FlatMatrix a = random_matrix(n, n, 7), b = random_matrix(n, n, 8);
  MatrClass matr;
  for (auto _ : state) {
    std::u16string s = u"AA*A*A*";
    ExactMatrix c;
    std::vector<ExactMatrix> steps;
    std::int16_t r = 0;
    if (matr.exact_calc_post(s, a, b, n, n, n, n, c, steps, r) != quorril::Status::ok)
      state.SkipWithError("exact_calc_post failed");
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ExactExpression)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
