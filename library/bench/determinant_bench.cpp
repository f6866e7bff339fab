// det_matr and obrat_matr, fast and literal, on dense random matrices.
//
// The elements are whole numbers from -9 to 9, none zero: every determinant and
// minor up to order 26 stays well inside the float range, so neither variant
// stops early at an overflow and the inverse always reaches all of its minors.
// (Full-range 16-bit matrices of order 8 and more overflow, which lets the
// literal expansion and the inverse stop early.) The fast determinant does the
// same work for every input; DetFastFullRange shows it.
//
// Each benchmark reports `peak_MiB`: how far the resident memory of the process
// rose above its level before the benchmark (the kernel's peak is reset first).
// Blocks of 64 KiB and more are mapped and unmapped one by one, so that the
// tables of one benchmark are not still counted in the next.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cofactor_table.h"
#include "literal_models.h"
#include "present_table.h"
#include "quorril/quorril.h"

namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;
using quorril::detail::CofactorExpansion;
using quorril::detail::expansion_determinant;
using quorril::detail::FillOptions;
using quorril::detail::Kernel;
using quorril::detail::kernel_runs;
using quorril::detail::kMaxTableOrder;

FlatMatrix Dense(int n, int low, int high, bool nonzero) {
  std::mt19937 random(static_cast<std::uint32_t>(n) * 7919u + 17u);
  std::uniform_int_distribution<int> element(low, high);
  std::vector<float> v(static_cast<std::size_t>(n) * n + 1);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    int x = 0;
    do x = element(random);
    while (nonzero && x == 0);
    v[i] = static_cast<float>(x);
  }
  return FlatMatrix(std::move(v));
}

FlatMatrix Worst(int n) { return Dense(n, -9, 9, true); }

// A field of /proc/self/status in KiB (VmRSS, VmHWM), 0 when it cannot be read.
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return 0;
}

// Measures the peak resident memory over the lifetime of the object.
class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the current VmRSS
    before_ = StatusKiB("VmRSS");
  }
  void Report(benchmark::State& state) const {
    state.counters["peak_MiB"] = static_cast<double>(StatusKiB("VmHWM") - before_) / 1024.0;
  }

 private:
  long before_ = 0;
};

template <bool fast>
void Determinant(benchmark::State& state, FlatMatrix a) {
  const auto n = static_cast<std::int16_t>(state.range(0));
  MatrClass self;
  PeakMemory peak;
  for (auto _ : state) {
    float d = 0;
    const Status status = fast ? self.det_matr(a, n, d) : literal::det_matr(a, n, d);
    if (status != Status::ok) state.SkipWithError("det_matr failed");
    benchmark::DoNotOptimize(d);
  }
  peak.Report(state);
}

template <bool fast>
void Inverse(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  const auto n = static_cast<std::int16_t>(order);
  FlatMatrix a = Worst(order);
  FlatMatrix b(static_cast<std::size_t>(order) * order + 1);
  MatrClass self;
  PeakMemory peak;
  for (auto _ : state) {
    std::int16_t output = 0;
    const Status status = fast ? self.obrat_matr(a, b, n, output) : literal::obrat_matr(a, b, n, output);
    if (status != Status::ok || output != 1) state.SkipWithError("obrat_matr gave no inverse");
    benchmark::DoNotOptimize(b.data());
  }
  peak.Report(state);
}

void DetLiteral(benchmark::State& state) { Determinant<false>(state, Worst(static_cast<int>(state.range(0)))); }
void DetFast(benchmark::State& state) { Determinant<true>(state, Worst(static_cast<int>(state.range(0)))); }
void DetFastFullRange(benchmark::State& state) {
  // The float range overflows: det_matr fails, after the same work.
  const int n = static_cast<int>(state.range(0));
  FlatMatrix a = Dense(n, -32768, 32767, false);
  MatrClass self;
  PeakMemory peak;
  for (auto _ : state) {
    float d = 0;
    benchmark::DoNotOptimize(self.det_matr(a, static_cast<std::int16_t>(n), d));
  }
  peak.Report(state);
}
void InvLiteral(benchmark::State& state) { Inverse<false>(state); }
void InvFast(benchmark::State& state) { Inverse<true>(state); }

// The present table against the library's, on 1 and 4 threads (the second argument)
// and, for the determinant of order 25 on one thread, with each kernel the processor
// runs (the third: 1 portable, 2 AVX2, 3 AVX-512). The inverse's part is the
// determinant and the n^2 minors; the division and the stores are left out of both.
FillOptions Options(const benchmark::State& state) {
  FillOptions options;
  options.threads = static_cast<int>(state.range(1));
  if (state.range(2) != 0) options.kernel = static_cast<Kernel>(state.range(2));
  return options;
}

void DetPresent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FlatMatrix a = Worst(n);
  PeakMemory peak;
  for (auto _ : state) benchmark::DoNotOptimize(present::determinant(a.data(), n));
  peak.Report(state);
}
void DetNew(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FlatMatrix a = Worst(n);
  const FillOptions options = Options(state);
  if (!kernel_runs(options.kernel)) {
    state.SkipWithError("the processor does not run this kernel");
    return;
  }
  PeakMemory peak;
  for (auto _ : state) {
    benchmark::DoNotOptimize(expansion_determinant(a.data(), n, kMaxTableOrder, options));
  }
  peak.Report(state);
}
void InvPresent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FlatMatrix a = Worst(n);
  PeakMemory peak;
  for (auto _ : state) {
    benchmark::DoNotOptimize(present::determinant(a.data(), n));
    benchmark::DoNotOptimize(present::minors(a.data(), n).data());
  }
  peak.Report(state);
}
void InvNew(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const FlatMatrix a = Worst(n);
  const FillOptions options = Options(state);
  PeakMemory peak;
  for (auto _ : state) {
    CofactorExpansion expansion(a.data(), n, kMaxTableOrder, options);
    benchmark::DoNotOptimize(expansion.determinant());
    benchmark::DoNotOptimize(expansion.minors().data());
  }
  peak.Report(state);
}

BENCHMARK(DetPresent)->DenseRange(24, 26)->Unit(benchmark::kMillisecond);
BENCHMARK(DetNew)->ArgsProduct({{24, 25, 26}, {1, 4}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(DetNew)->ArgsProduct({{25}, {1}, {1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(InvPresent)->DenseRange(20, 22)->Unit(benchmark::kMillisecond);
BENCHMARK(InvNew)->ArgsProduct({{20, 21, 22}, {1, 4}, {0}})->Unit(benchmark::kMillisecond);

BENCHMARK(DetLiteral)->DenseRange(8, 11)->Unit(benchmark::kMillisecond);
BENCHMARK(DetFast)->DenseRange(8, 11)->Arg(16)->Arg(20)->Arg(22)->Arg(24)->Arg(25)->Arg(26)->Unit(
    benchmark::kMillisecond);
BENCHMARK(DetFastFullRange)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(InvLiteral)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(InvFast)->DenseRange(6, 9)->Arg(12)->Arg(16)->Arg(20)->Arg(21)->Arg(22)->Arg(23)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);  // a fixed threshold: freed tables go back at once
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
