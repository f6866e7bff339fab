// ExactNumber's arithmetic and conversions, over Boost.Multiprecision.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "checked.h"
#include "exact_support.h"

namespace quorril {
namespace detail {

namespace {

using boost::multiprecision::msb;

// Held as BigInt so that decimal() can test the range before narrowing to 64 bits.
const BigInt kInt64Min = std::numeric_limits<std::int64_t>::min();
const BigInt kInt64Max = std::numeric_limits<std::int64_t>::max();

// floor(log2 q) for q > 0.
long floor_log2(const Rational& q) {
  const BigInt& num = boost::multiprecision::numerator(q);
  const BigInt& den = boost::multiprecision::denominator(q);
  // msb is the index of the top set bit and is undefined for zero, hence q > 0. For q = 5/7 both
  // tops are bit 2, so e starts at 0; 5 < 7 then lowers the answer to -1, and indeed 1/2 <= 5/7 <
  // 1.
  long e = static_cast<long>(msb(num)) - static_cast<long>(msb(den));
  // 2^e <= q < 2^(e+1) or 2^(e-1) <= q < 2^e; tell them apart.
  const bool below = e >= 0 ? num < (den << static_cast<unsigned>(e)) : (num << static_cast<unsigned>(-e)) < den;
  return below ? e - 1 : e;
}

// q * 2^k, exactly.
Rational times_power_of_two(const Rational& q, long k) {
  if (k >= 0) return q * Rational(BigInt(1) << static_cast<unsigned>(k));
  // Shift counts are unsigned, so a negative k becomes a division by 2^-k.
  return q / Rational(BigInt(1) << static_cast<unsigned>(-k));
}

}  // namespace

std::string decimal(const BigInt& x) {
  if (x >= kInt64Min && x <= kInt64Max) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters. to_chars writes no
    // terminator, so the string is cut at the returned end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(x)).ptr;
    return std::string(digits, end);
  }
  return x.str();
}

ExactNumber to_exact(const BigInt& x) { return ExactAccess::make(decimal(x), "1"); }

// cpp_rational keeps itself in lowest terms with a positive denominator, which is what
// ExactAccess::make requires.
ExactNumber to_exact(const Rational& q) {
  return ExactAccess::make(decimal(boost::multiprecision::numerator(q)),
                           decimal(boost::multiprecision::denominator(q)));
}

ExactNumber to_exact(const BigInt& num, const BigInt& den, unsigned shift) {
  // Skips building a Rational, and its gcd, when the value is already whole.
  if (shift == 0 && den == 1) return to_exact(num);
  return to_exact(Rational(num, den << shift));
}

Rational to_rational(const ExactNumber& x) { return Rational(BigInt(x.numerator()), BigInt(x.denominator())); }

std::vector<float> read_elements(const FlatMatrix& a, std::int64_t count) {
  // Returns before a is looked at, so an unallocated matrix is accepted when nothing is to be
  // read.
  if (count <= 0) return {};
  if (!a.allocated() || a.size() < static_cast<std::uint64_t>(count)) fail(Status::index_out_of_range);
  std::vector<float> elements(a.data(), a.data() + count);
  for (float e : elements) {
    if (!std::isfinite(e)) fail(Status::overflow);
  }
  return elements;
}

IntMatrix to_integers(const std::vector<float>& elements, int rows, int cols) {
  IntMatrix m;
  m.rows = rows;
  m.cols = cols;
  m.v.reserve(elements.size());
  // Each element as mantissa * 2^exponent with a whole 24-bit mantissa.
  int lowest = 0;
  std::vector<std::pair<std::int32_t, int>> parts;
  parts.reserve(elements.size());
  for (float e : elements) {
    // Whole values below 2^31 in magnitude fit an int32 as they are and leave the common shift
    // alone.
    if (e == std::trunc(e) && std::fabs(e) < 0x1p31f) {
      parts.emplace_back(static_cast<std::int32_t>(e), 0);
      continue;
    }
    int exponent = 0;
    // frexp gives a fraction with magnitude in [0.5, 1). A float has at most 24 significant bits,
    // so scaling by 2^24 leaves a whole number; infinities and NaN must have been rejected
    // earlier.
    const float fraction = std::frexp(e, &exponent);
    const auto mantissa = static_cast<std::int32_t>(std::ldexp(fraction, 24));
    parts.emplace_back(mantissa, exponent - 24);
    lowest = std::min(lowest, exponent - 24);
  }
  // lowest starts at 0 and only falls, so the shift is never negative. For {3, 0.5} the parts are
  // (3, 0) and (8388608, -24): shift is 24 and v is {50331648, 8388608}.
  m.shift = static_cast<unsigned>(-lowest);
  for (const auto& [mantissa, exponent] : parts) {
    const int up = exponent - lowest;
    // up is at least 0 because lowest is the minimum, but it can reach 276 when the largest floats
    // meet the smallest subnormal, so the shift is done in BigInt.
    m.v.push_back(BigInt(mantissa) << static_cast<unsigned>(up));
  }
  return m;
}

ExactMatrix to_exact(const IntMatrix& m) {
  ExactMatrix e;
  e.rows = static_cast<std::int16_t>(m.rows);
  e.cols = static_cast<std::int16_t>(m.cols);
  e.values.reserve(m.v.size());
  for (const BigInt& x : m.v) e.values.push_back(to_exact(x, 1, m.shift));
  return e;
}

// Works on its own copy of m. Each step k clears nothing below the pivot, since those entries are
// not read again. For diag(2, 3, 4), step 0 leaves 6 and 8, and step 1 gives 8 * 6 / 2 = 24.
BigInt bareiss_determinant(std::vector<BigInt> m, int n) {
  if (n < 1) return 0;
  const auto at = [&](int r, int c) -> BigInt& { return m[static_cast<std::size_t>(r) * n + c]; };
  int sign = 1;
  BigInt previous = 1;
  for (int k = 0; k + 1 < n; ++k) {
    if (at(k, k) == 0) {
      int r = k + 1;
      while (r < n && at(r, k) == 0) ++r;
      // No usable pivot in this column means the matrix is singular.
      if (r == n) return 0;
      // Columns left of k are finished, so the swap starts at k; each swap flips the determinant's
      // sign.
      for (int c = k; c < n; ++c) std::swap(at(k, c), at(r, c));
      sign = -sign;
    }
    // pivot and lead are references into m; they stay valid because the inner loop writes only
    // rows and columns beyond k.
    const BigInt& pivot = at(k, k);
    for (int i = k + 1; i < n; ++i) {
      const BigInt& lead = at(i, k);
      for (int j = k + 1; j < n; ++j) {
        // Every quotient is a minor of m, so the division leaves no remainder.
        BigInt value = at(i, j) * pivot - lead * at(k, j);
        if (previous != 1) value /= previous;
        at(i, j) = std::move(value);
      }
    }
    previous = pivot;
  }
  return sign * at(n - 1, n - 1);
}

}  // namespace detail

using detail::BigInt;
using detail::guarded;
using detail::Rational;
using detail::to_exact;
using detail::to_rational;

Status exact_add(const ExactNumber& x, const ExactNumber& y, ExactNumber& result) {
  // The outer Rational evaluates Boost's lazy expression so that the right to_exact overload is
  // chosen. Both operands are read before result is assigned, so result may be x or y itself.
  return guarded([&] { result = to_exact(Rational(to_rational(x) + to_rational(y))); });
}

Status exact_subtract(const ExactNumber& x, const ExactNumber& y, ExactNumber& result) {
  return guarded([&] { result = to_exact(Rational(to_rational(x) - to_rational(y))); });
}

Status exact_multiply(const ExactNumber& x, const ExactNumber& y, ExactNumber& result) {
  return guarded([&] { result = to_exact(Rational(to_rational(x) * to_rational(y))); });
}

Status exact_divide(const ExactNumber& x, const ExactNumber& y, ExactNumber& result) {
  return guarded([&] {
    if (y.sign() == 0) detail::fail(Status::overflow);
    result = to_exact(Rational(to_rational(x) / to_rational(y)));
  });
}

Status exact_from_float(float value, ExactNumber& result) {
  return guarded([&] {
    if (!std::isfinite(value)) detail::fail(Status::overflow);
    const detail::IntMatrix m = detail::to_integers({value}, 1, 1);
    result = to_exact(m.v[0], 1, m.shift);
  });
}

double exact_to_double(const ExactNumber& x) { return to_rational(x).convert_to<double>(); }

int exact_compare(const ExactNumber& x, const ExactNumber& y) {
  const Rational a = to_rational(x), b = to_rational(y);
  return a < b ? -1 : (b < a ? 1 : 0);
}

Status rounding_error(const ExactNumber& exact, float rounded, RoundingError& result) {
  return guarded([&] {
    ExactNumber r;
    detail::check(exact_from_float(rounded, r));
    const Rational q = to_rational(exact);
    // Positive when the rounded value lies above the exact one.
    const Rational difference = to_rational(r) - q;
    const Rational distance = abs(difference);
    RoundingError e;
    e.difference = to_exact(difference);
    if (q == 0) {
      // With an exact value of zero there is nothing to divide by: a match counts as 0, anything
      // else as infinite.
      e.relative = distance == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    } else {
      e.relative = Rational(distance / abs(q)).convert_to<double>();
    }
    // The unit in the last place of a float at |q|: 2^(e-23), subnormals' 2^-149 at least.
    const long magnitude = q == 0 ? -126 : std::max(detail::floor_log2(abs(q)), -126L);
    // Divides the distance by the unit 2^(magnitude - 23). For exact 1 and rounded 1 + 2^-23,
    // magnitude is 0 and the result is 1.
    e.ulps = detail::times_power_of_two(distance, 23 - magnitude).convert_to<double>();
    result = std::move(e);
  });
}

}  // namespace quorril
