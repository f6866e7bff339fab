// The minors' determinants all at once (det_first_column_minors, cofactor_dets)
// against the way without them: each minor cut with Mij and evaluated with
// det_matr, one after the other, on dense matrices of whole numbers from -9 to 9
// (none zero, so no minor overflows and both ways do all of their work). Both
// use the library's threads as a caller gets them (QUORRIL_THREADS sets them).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "quorril/quorril.h"

namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

FlatMatrix Dense(int n) {
  std::mt19937 random(static_cast<std::uint32_t>(n) * 104729u + 5u);
  std::uniform_int_distribution<int> element(1, 9), sign(0, 1);
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1);
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    v[i] = static_cast<float>(sign(random) ? element(random) : -element(random));
  return FlatMatrix(std::move(v));
}

// The minors of column 0 (first_column) or of every column, one at a time.
void OneByOne(benchmark::State& state, bool first_column) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = Dense(n), t(static_cast<std::size_t>(n - 1) * (n - 1) + 1);
  std::vector<float> c(static_cast<std::size_t>(n) * n);
  MatrClass lib;
  for (auto _ : state) {
    for (std::int16_t i = 0; i < n; ++i) {
      for (std::int16_t j = 0; j < (first_column ? 1 : n); ++j) {
        if (lib.Mij(i, j, a, t, n) != Status::ok ||
            lib.det_matr(t, static_cast<std::int16_t>(n - 1), c[static_cast<std::size_t>(i) * n + j]) != Status::ok)
          state.SkipWithError("a minor failed");
      }
    }
    benchmark::DoNotOptimize(c.data());
  }
}

void AllAtOnce(benchmark::State& state, bool first_column) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  FlatMatrix a = Dense(n), c(static_cast<std::size_t>(n) * n);
  MatrClass lib;
  for (auto _ : state) {
    const Status s = first_column ? lib.det_first_column_minors(a, c, n) : lib.cofactor_dets(a, c, n);
    if (s != Status::ok) state.SkipWithError("the call failed");
    benchmark::DoNotOptimize(c.data());
  }
}

void FirstColumnOneByOne(benchmark::State& state) { OneByOne(state, true); }
void FirstColumnAtOnce(benchmark::State& state) { AllAtOnce(state, true); }
void CofactorsOneByOne(benchmark::State& state) { OneByOne(state, false); }
void CofactorsAtOnce(benchmark::State& state) { AllAtOnce(state, false); }

BENCHMARK(FirstColumnOneByOne)->Arg(16)->Arg(21)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstColumnAtOnce)->Arg(16)->Arg(21)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(CofactorsOneByOne)->Arg(12)->Arg(16)->Arg(21)->Unit(benchmark::kMillisecond);
BENCHMARK(CofactorsAtOnce)->Arg(12)->Arg(16)->Arg(21)->Unit(benchmark::kMillisecond);

}  // namespace
