// The cofactor table as the library filled it before its kernels and threads: one
// thread, two doubles per vector, masks in ascending order. Kept for the benchmark
// alone, which measures the library against it in the same run.
#include "present_table.h"

#include <vector>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
// GCC and clang run the lanes of a block in vector registers; other compilers (MSVC)
// run them one after the other, with the same operations on each lane and so the
// same bits. QUORRIL_PORTABLE_LANES picks the second form anywhere, to test it.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(QUORRIL_PORTABLE_LANES)
#define QUORRIL_VECTOR_LANES 1
#endif
#if defined(QUORRIL_VECTOR_LANES) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace present {
namespace {

// Row r of the matrix is bit n-1-r of a subset mask: the rows of a subset in
// ascending order are then its bits from the highest down, and the subsets that
// share the bits above kLaneBits form a block of kLanes consecutive masks whose
// leading terms (the rows of the shared high bits) are independent of one
// another and run side by side in vector registers.
constexpr int kLaneBits = 4;
constexpr std::uint32_t kLanes = 1u << kLaneBits;

constexpr int kWidth = 2;  // lanes per vector
#if !defined(QUORRIL_VECTOR_LANES)
struct Doubles {  // the running sums of kWidth lanes, each rounded to 32 bits when stored
  float lane[kWidth];
};
#elif defined(__SSE2__)
using Doubles = __m128d;  // the same vector of two doubles, with the SSE2 conversions below
using Floats = float __attribute__((vector_size(8)));
#else
using Doubles = double __attribute__((vector_size(16)));
using Floats = float __attribute__((vector_size(8)));
#endif
constexpr int kVectors = kLanes / kWidth;

inline int top_bit(std::uint32_t v) { return 31 - std::countl_zero(v); }

// One term of an expansion sum: the running sum rounded to 32 bits when stored.
inline float add_term(float s, double term, bool negative) {
  return static_cast<float>(negative ? double{s} - term : double{s} + term);
}

// The value of subset `mask` (two rows or more) from the values of its children.
float subset_value(const float* a, int n, const int* col_of, const float* table, std::uint32_t mask) {
  const int col = col_of[std::popcount(mask)];
  float s = 0.0f;
  bool negative = false;
  for (std::uint32_t rest = mask; rest != 0;) {
    const int b = top_bit(rest);
    rest ^= 1u << b;
    s = add_term(s, double{a[(n - 1 - b) * n + col]} * double{table[mask ^ (1u << b)]}, negative);
    negative = !negative;
  }
  return s;
}

// One term of a high row in every lane: s = round32(s +- c * child), the child
// block read as floats.
template <bool subtract>
inline void add_high_term(Doubles* s, const double* c, const float* child) {
#if !defined(QUORRIL_VECTOR_LANES)
  for (int q = 0; q < kVectors; ++q) {
    for (int i = 0; i < kWidth; ++i) {
      s[q].lane[i] = add_term(s[q].lane[i], c[kWidth * q + i] * double{child[kWidth * q + i]}, subtract);
    }
  }
#elif defined(__SSE2__)
  // Four floats at a time, widened in two halves.
  for (int q = 0; q < kVectors; q += 2) {
    const __m128 v = _mm_loadu_ps(child + kWidth * q);
    const Doubles low = _mm_loadu_pd(c + kWidth * q) * _mm_cvtps_pd(v);
    const Doubles high = _mm_loadu_pd(c + kWidth * (q + 1)) * _mm_cvtps_pd(_mm_movehl_ps(v, v));
    s[q] = _mm_cvtps_pd(_mm_cvtpd_ps(subtract ? s[q] - low : s[q] + low));
    s[q + 1] = _mm_cvtps_pd(_mm_cvtpd_ps(subtract ? s[q + 1] - high : s[q + 1] + high));
  }
#else
  for (int q = 0; q < kVectors; ++q) {
    Floats v;
    Doubles coefficient;
    std::memcpy(&v, child + kWidth * q, sizeof v);
    std::memcpy(&coefficient, c + kWidth * q, sizeof coefficient);
    const Doubles term = coefficient * __builtin_convertvector(v, Doubles);
    const Doubles sum = subtract ? s[q] - term : s[q] + term;
    s[q] = __builtin_convertvector(__builtin_convertvector(sum, Floats), Doubles);
  }
#endif
}

// The terms of the low rows of lane x of a block, from its bit b down: the rows
// of the lanes below come from `out`, which holds them already. c[x*kLaneBits + b]
// is the signed coefficient of the row of bit b in lane x (see fill_table).
template <std::uint32_t x, int b>
inline float low_terms(float v, const double* c, const float* out) {
  if constexpr (b < 0) {
    return v;
  } else if constexpr (((x >> b) & 1u) != 0) {
    const double term = c[x * kLaneBits + b] * double{out[x ^ (1u << b)]};
    return low_terms<x, b - 1>(static_cast<float>(double{v} + term), c, out);
  } else {
    return low_terms<x, b - 1>(v, c, out);
  }
}

// All lanes of a block in ascending order, as straight-line code.
template <std::uint32_t... x>
inline void low_lanes(float* out, const float* lane, const double* c, std::integer_sequence<std::uint32_t, x...>) {
  ((out[x] = low_terms<x, kLaneBits - 1>(lane[x], c, out)), ...);
}

// Fills table[S] for every subset S of the n rows with `first_level` to
// `last_level` rows (the others are left alone; those below hold their values),
// in increasing order of S, so that S without any one row is ready before S.
// col_of[k] is the column expanded with k rows left (k = 1..last_level).
void fill_table(const float* a, int n, const int* col_of, float* table, int first_level, int last_level) {
  const std::uint32_t size = 1u << n;
  const auto scalar = [&](std::uint32_t mask) {
    const int k = std::popcount(mask);
    if (k == 0 || k < first_level || k > last_level) return;
    table[mask] = k == 1 ? a[(n - 1 - top_bit(mask)) * n + col_of[1]] : subset_value(a, n, col_of, table, mask);
  };
  if (n < kLaneBits + 2) {
    for (std::uint32_t mask = 1; mask < size; ++mask) scalar(mask);
    return;
  }

  // coef[(h*n + r)*kLanes + x]: a[r][col_of[h + popcount(x)]],
  // the element of row r in a subset of the block with h high bits and low bits x.
  std::vector<double> coef(static_cast<std::size_t>(n + 1) * n * kLanes);
  for (int h = 0; h <= n; ++h) {
    for (int r = 0; r < n; ++r) {
      for (std::uint32_t x = 0; x < kLanes; ++x) {
        const int k = h + std::popcount(x);
        coef[(static_cast<std::size_t>(h) * n + r) * kLanes + x] =
            k >= 1 && k <= last_level ? a[r * n + col_of[k]] : 0.0f;
      }
    }
  }

  // low[(h*kLanes + x)*kLaneBits + b]: the coefficient of the row of bit b in lane x
  // of a block with h high bits, with the sign of its position in the subset,
  // h + the bits of x above b, folded in. Adding (-c)*d gives the bits of
  // subtracting c*d: IEEE subtraction is addition of the negated operand, and
  // the product's magnitude does not depend on the signs.
  std::vector<double> low(static_cast<std::size_t>(n + 1) * kLanes * kLaneBits);
  for (int h = 0; h <= n; ++h) {
    for (std::uint32_t x = 0; x < kLanes; ++x) {
      const int k = h + std::popcount(x);
      if (k < 1 || k > last_level) continue;
      for (int b = 0; b < kLaneBits; ++b) {
        if (((x >> b) & 1u) == 0) continue;
        const int position = h + std::popcount(x >> (b + 1));
        const double c = a[(n - 1 - b) * n + col_of[k]];
        low[(static_cast<std::size_t>(h) * kLanes + x) * kLaneBits + b] = position % 2 == 0 ? c : -c;
      }
    }
  }

  for (std::uint32_t high = 0; high < size; high += kLanes) {
    const int h = std::popcount(high);
    if (h + kLaneBits < first_level || h > last_level) continue;  // no subset of the block is in range
    if (h < 2) {
      for (std::uint32_t x = 0; x < kLanes; ++x) scalar(high + x);
      continue;
    }
    // Terms of the rows of the high bits, all lanes at once: each child block
    // (high without one bit) is ready.
    Doubles s[kVectors] = {};
    const double* rows = &coef[static_cast<std::size_t>(h) * n * kLanes];
    // The signs alternate from + for the first row: two terms per round.
    for (std::uint32_t rest = high; rest != 0;) {
      int b = top_bit(rest);
      rest ^= 1u << b;
      add_high_term<false>(s, rows + (n - 1 - b) * kLanes, table + (high ^ (1u << b)));
      if (rest == 0) break;
      b = top_bit(rest);
      rest ^= 1u << b;
      add_high_term<true>(s, rows + (n - 1 - b) * kLanes, table + (high ^ (1u << b)));
    }
    // Terms of the rows of the low bits, lane by lane: they use the lanes below,
    // which are finished first.
    float lane[kLanes];
    for (int q = 0; q < kVectors; ++q) {
#if defined(QUORRIL_VECTOR_LANES)
      const Floats v = __builtin_convertvector(s[q], Floats);
      std::memcpy(lane + kWidth * q, &v, sizeof v);
#else
      for (int i = 0; i < kWidth; ++i) lane[kWidth * q + i] = s[q].lane[i];
#endif
    }
    float* out = table + high;
    if (h >= first_level && h + kLaneBits <= last_level) {  // every lane of the block in range
      low_lanes(out, lane, &low[static_cast<std::size_t>(h) * kLanes * kLaneBits],
                std::make_integer_sequence<std::uint32_t, kLanes>{});
      continue;
    }
    for (std::uint32_t x = 0; x < kLanes; ++x) {
      const int k = h + std::popcount(x);
      if (k < first_level || k > last_level) continue;
      float v = lane[x];
      const int col = col_of[k];
      bool neg = (h & 1) != 0;
      for (std::uint32_t rest = x; rest != 0;) {
        const int b = top_bit(rest);
        rest ^= 1u << b;
        v = add_term(v, double{a[(n - 1 - b) * n + col]} * double{out[x ^ (1u << b)]}, neg);
        neg = !neg;
      }
      out[x] = v;
    }
  }
}

constexpr std::align_val_t kTableAlignment{64};

// 2^n floats aligned to the cache line, so that a block of lanes is one line; null
// when the memory is not there. The aligned operator new is the portable form: the
// Windows C runtime has no aligned_alloc.
float* allocate_table(int n) {
  const std::size_t bytes = std::max<std::size_t>(64, (std::size_t{1} << n) * sizeof(float));
  return static_cast<float*>(::operator new(bytes, kTableAlignment, std::nothrow));
}

void free_table(float* table) { ::operator delete(table, kTableAlignment); }

struct FreeTable {
  void operator()(float* table) const { free_table(table); }
};
using TablePtr = std::unique_ptr<float[], FreeTable>;

// The columns of the determinant: column n-k with k rows left.
std::vector<int> determinant_columns(int n) {
  std::vector<int> col_of(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) col_of[k] = n - k;
  return col_of;
}

}  // namespace

float determinant(const float* a, int n) {
  const TablePtr table{allocate_table(n)};
  fill_table(a, n, determinant_columns(n).data(), table.get(), 1, n);
  return table[(std::size_t{1} << n) - 1];
}

std::vector<float> minors(const float* a, int n) {
  const TablePtr table{allocate_table(n)};
  fill_table(a, n, determinant_columns(n).data(), table.get(), 1, n);
  std::vector<float> result(static_cast<std::size_t>(n) * n);
  const std::uint32_t all = (std::uint32_t{1} << n) - 1;
  std::vector<int> col_of(static_cast<std::size_t>(n) + 1);
  for (int j = 0; j < n; ++j) {
    if (j > 0) {
      for (int k = 1; k < n; ++k) col_of[k] = k <= n - 1 - j ? n - k : n - 1 - k;
      fill_table(a, n, col_of.data(), table.get(), n - j, n - 1);
    }
    for (int i = 0; i < n; ++i) result[i * n + j] = table[all ^ (1u << (n - 1 - i))];
  }
  return result;
}

}  // namespace present
