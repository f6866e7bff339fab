// What one core can do at best, against which the table's fill is measured
// (docs/performance.md):
// - TermBound/<doubles per vector>: the instructions of one term of the kernels'
//   high rows on data in the L1 cache: a stored float widened to double, a fused
//   multiply-add with the coefficient, the sum rounded to float and back. 16
//   independent chains, as a thread keeps four blocks of four vectors in flight.
//   items_per_second counts terms times lanes. 4 is the AVX2 form, 8 the AVX-512
//   one; a form the processor does not run is skipped.
// - CopyBound: a copy of 128 MiB (the order-25 table) into memory already touched,
//   and FirstTouch: writing 128 MiB of fresh 2 MiB pages, which the system zeroes
//   first, as it does for every new table.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(_M_X64))
#include <immintrin.h>
#define QUORRIL_BOUNDS_X86 1
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kTableBytes = std::size_t{128} << 20;

#if defined(QUORRIL_BOUNDS_X86)
constexpr int kChains = 16;
constexpr int kRounds = 1024;

__attribute__((target("avx2,fma"))) void Terms4(const float* child, const double* coef, double* out) {
  __m256d s[kChains];
  for (int c = 0; c < kChains; ++c) s[c] = _mm256_setzero_pd();
  for (int r = 0; r < kRounds; ++r) {
    const float* row = child + (r % 8) * 4 * kChains;
    const double* k = coef + (r % 8) * 4;
    for (int c = 0; c < kChains; ++c) {
      const __m256d d = _mm256_cvtps_pd(_mm_loadu_ps(row + 4 * c));
      s[c] = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_fmadd_pd(_mm256_loadu_pd(k), d, s[c])));
    }
  }
  for (int c = 0; c < kChains; ++c) _mm256_storeu_pd(out + 4 * c, s[c]);
}

__attribute__((target("avx512f"))) void Terms8(const float* child, const double* coef, double* out) {
  __m512d s[kChains];
  for (int c = 0; c < kChains; ++c) s[c] = _mm512_setzero_pd();
  for (int r = 0; r < kRounds; ++r) {
    const float* row = child + (r % 8) * 8 * kChains;
    const double* k = coef + (r % 8) * 8;
    for (int c = 0; c < kChains; ++c) {
      // the zero-masking forms with every lane selected, as in the kernel (the plain ones trip GCC 12's warnings)
      const __m512d d = _mm512_maskz_cvtps_pd(0xff, _mm256_loadu_ps(row + 8 * c));
      s[c] = _mm512_maskz_cvtps_pd(0xff, _mm512_maskz_cvtpd_ps(0xff, _mm512_fmadd_pd(_mm512_loadu_pd(k), d, s[c])));
    }
  }
  for (int c = 0; c < kChains; ++c) _mm512_storeu_pd(out + 8 * c, s[c]);
}

void TermBound(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  __builtin_cpu_init();
  const bool runs =
      width == 4 ? __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") : __builtin_cpu_supports("avx512f");
  if (!runs) {
    state.SkipWithError("the processor does not run this form");
    return;
  }
  // Small whole numbers: every sum stays exact and finite.
  std::vector<float> child(static_cast<std::size_t>(8 * 8 * kChains), 1.0f);
  std::vector<double> coef(64, 0.0);
  for (std::size_t i = 0; i < coef.size(); ++i) coef[i] = i % 2 == 0 ? 1.0 : -1.0;
  std::vector<double> out(static_cast<std::size_t>(8 * kChains));
  for (auto _ : state) {
    (width == 4 ? Terms4 : Terms8)(child.data(), coef.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
  // items: terms and lanes; the order-25 determinant's 25 * 2^24 of them take that many
  // times the time of one.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRounds * kChains * width);
}
BENCHMARK(TermBound)->Arg(4)->Arg(8);
#endif

void CopyBound(benchmark::State& state) {
  std::vector<char> from(kTableBytes, 1), to(kTableBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kTableBytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kTableBytes));
}
BENCHMARK(CopyBound)->Unit(benchmark::kMillisecond);

#if defined(__linux__)
void FirstTouch(benchmark::State& state) {
  for (auto _ : state) {
    void* raw = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
      state.SkipWithError("no memory");
      return;
    }
    madvise(raw, kTableBytes, MADV_HUGEPAGE);
    char* p = static_cast<char*>(raw);
    for (std::size_t i = 0; i < kTableBytes; i += 4096) p[i] = 1;
    benchmark::DoNotOptimize(p);
    munmap(raw, kTableBytes);
  }
}
BENCHMARK(FirstTouch)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
