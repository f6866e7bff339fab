// The exact methods of MatrClass: determinant, inverse and minors by
// fraction-free elimination, sum, difference, product and the postfix
// evaluation, all over whole numbers (exact_support.h).
//
// The determinant is Bareiss's elimination: every intermediate value is a minor
// of the matrix, so the numbers grow only to the size of the determinant and
// every division is exact. The inverse is the same elimination carried through
// [a | I] above and below the pivot (fraction-free Gauss-Jordan): it ends with
// d*I beside d*a^-1, where d is the determinant of a with its rows swapped as the
// pivots needed, so the adjugate and with it every minor of order n-1 come out of
// one elimination. A matrix whose exact determinant is 0 has no inverse; its
// minors are then each eliminated on their own.
#include <algorithm>
#include <array>
#include <utility>

#include "checked.h"
#include "exact_support.h"
#include "quorril/matr_class.h"

namespace quorril {
namespace {

using detail::BigInt;
using detail::fail;
using detail::guarded;
using detail::IntMatrix;
using detail::mul16;
using detail::read_elements;
using detail::sub16;
using detail::to_exact;
using detail::to_integers;

// The order checks of det_matr: (n-1)^2 in 16 bits.
void check_order(std::int16_t n) {
  const std::int16_t n1 = sub16(n, 1);
  (void)mul16(n1, n1);
}

// The n x n matrix a as whole numbers.
IntMatrix square(const FlatMatrix& a, std::int16_t n) {
  return to_integers(read_elements(a, std::int64_t{n} * n), n, n);
}

// m without row i and column j.
std::vector<BigInt> cut(const std::vector<BigInt>& m, int n, int i, int j) {
  std::vector<BigInt> minor;
  minor.reserve(static_cast<std::size_t>(n - 1) * (n - 1));
  for (int r = 0; r < n; ++r) {
    if (r == i) continue;
    for (int c = 0; c < n; ++c) {
      if (c != j) minor.push_back(m[static_cast<std::size_t>(r) * n + c]);
    }
  }
  return minor;
}

// Fraction-free Gauss-Jordan on [m | I]: true and d, adj with d = det(m) and adj
// its adjugate when det(m) != 0, false when it is 0.
bool adjugate(const std::vector<BigInt>& m, int n, BigInt& d, std::vector<BigInt>& adj) {
  const int w = 2 * n;
  std::vector<BigInt> t(static_cast<std::size_t>(n) * w);
  const auto at = [&](int r, int c) -> BigInt& { return t[static_cast<std::size_t>(r) * w + c]; };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) at(r, c) = m[static_cast<std::size_t>(r) * n + c];
    at(r, n + r) = 1;
  }
  int sign = 1;
  BigInt previous = 1;
  for (int k = 0; k < n; ++k) {
    if (at(k, k) == 0) {
      int r = k + 1;
      while (r < n && at(r, k) == 0) ++r;
      if (r == n) return false;
      for (int c = 0; c < w; ++c) std::swap(at(k, c), at(r, c));
      sign = -sign;
    }
    // Every row but the pivot's: its entries become minors of order k + 1 of m
    // (with the identity's columns), so the division leaves no remainder, and the
    // diagonal of the rows done so far becomes the pivot. Row k stays.
    const BigInt pivot = at(k, k);
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const BigInt lead = at(i, k);
      for (int j = 0; j < w; ++j) {
        if (j == k) continue;
        BigInt value = at(i, j) * pivot - lead * at(k, j);
        if (previous != 1) value /= previous;
        at(i, j) = std::move(value);
      }
      at(i, k) = 0;
    }
    previous = pivot;
  }
  // [d' I | d' m^-1] with d' = sign * det(m); the adjugate is det(m) * m^-1.
  d = sign * previous;
  adj.assign(static_cast<std::size_t>(n) * n, 0);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) adj[static_cast<std::size_t>(r) * n + c] = sign * at(r, n + c);
  }
  return true;
}

// The determinants of the minors of m without row i and column j, row by row
// (n >= 2), each as a whole number before the shift.
std::vector<BigInt> minor_dets(const std::vector<BigInt>& m, int n, bool first_column_only) {
  const int columns = first_column_only ? 1 : n;
  std::vector<BigInt> out(static_cast<std::size_t>(n) * columns);
  BigInt d;
  std::vector<BigInt> adj;
  if (adjugate(m, n, d, adj)) {
    // adj(j, i) = (-1)^(i+j) * minor(i, j).
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < columns; ++j) {
        const BigInt& cofactor = adj[static_cast<std::size_t>(j) * n + i];
        out[static_cast<std::size_t>(i) * columns + j] = (i + j) % 2 == 0 ? cofactor : BigInt(-cofactor);
      }
    }
    return out;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < columns; ++j)
      out[static_cast<std::size_t>(i) * columns + j] = detail::bareiss_determinant(cut(m, n, i, j), n - 1);
  }
  return out;
}

unsigned bit_length(const BigInt& x) {
  return x == 0 ? 0 : static_cast<unsigned>(boost::multiprecision::msb(abs(x))) + 1;
}

unsigned widest(const std::vector<BigInt>& v) {
  unsigned bits = 0;
  for (const BigInt& x : v) bits = std::max(bits, bit_length(x));
  return bits;
}

// x * 2^up.
IntMatrix raised(IntMatrix m, unsigned up) {
  if (up == 0) return m;
  for (BigInt& x : m.v) x <<= up;
  m.shift += up;
  return m;
}

// Element-wise x + y or x - y (same shape).
IntMatrix elementwise(IntMatrix x, IntMatrix y, bool subtract) {
  const unsigned shift = std::max(x.shift, y.shift);
  x = raised(std::move(x), shift - x.shift);
  y = raised(std::move(y), shift - y.shift);
  for (std::size_t k = 0; k < x.v.size(); ++k) {
    if (subtract) {
      x.v[k] -= y.v[k];
    } else {
      x.v[k] += y.v[k];
    }
  }
  return x;
}

// x (rows x inner) * y (inner x cols). 64-bit integers where the terms and sums
// fit, which they always do for the window's 16-bit elements.
IntMatrix product(const IntMatrix& x, const IntMatrix& y) {
  IntMatrix p;
  p.rows = x.rows;
  p.cols = y.cols;
  p.shift = x.shift + y.shift;
  const int inner = x.cols;
  const std::size_t count =
      static_cast<std::size_t>(std::max(p.rows, 0)) * static_cast<std::size_t>(std::max(p.cols, 0));
  p.v.assign(count, 0);
  if (count == 0 || inner <= 0) return p;
  const unsigned bits = widest(x.v) + widest(y.v) + bit_length(BigInt(inner));
  if (bits <= 62) {
    std::vector<std::int64_t> a(x.v.size()), b(y.v.size()), c(count, 0);
    std::transform(x.v.begin(), x.v.end(), a.begin(), [](const BigInt& e) { return static_cast<std::int64_t>(e); });
    std::transform(y.v.begin(), y.v.end(), b.begin(), [](const BigInt& e) { return static_cast<std::int64_t>(e); });
    for (int i = 0; i < p.rows; ++i) {
      std::int64_t* row = &c[static_cast<std::size_t>(i) * p.cols];
      for (int k = 0; k < inner; ++k) {
        const std::int64_t e = a[static_cast<std::size_t>(i) * inner + k];
        if (e == 0) continue;
        const std::int64_t* other = &b[static_cast<std::size_t>(k) * p.cols];
        for (int j = 0; j < p.cols; ++j) row[j] += e * other[j];
      }
    }
    for (std::size_t k = 0; k < count; ++k) p.v[k] = c[k];
    return p;
  }
  for (int i = 0; i < p.rows; ++i) {
    for (int k = 0; k < inner; ++k) {
      const BigInt& e = x.v[static_cast<std::size_t>(i) * inner + k];
      if (e == 0) continue;
      for (int j = 0; j < p.cols; ++j)
        p.v[static_cast<std::size_t>(i) * p.cols + j] += e * y.v[static_cast<std::size_t>(k) * p.cols + j];
    }
  }
  return p;
}

// The element-wise methods' start: n*m - 1 in 16 bits, then both operands read
// with one shift.
std::pair<IntMatrix, IntMatrix> operands(const FlatMatrix& a, const FlatMatrix& b, std::int16_t rows, std::int16_t cols,
                                         std::int16_t b_rows, std::int16_t b_cols) {
  const std::vector<float> x = read_elements(a, std::int64_t{rows} * cols);
  const std::vector<float> y = read_elements(b, std::int64_t{b_rows} * b_cols);
  std::vector<float> both = x;
  both.insert(both.end(), y.begin(), y.end());
  IntMatrix all = to_integers(both, 1, static_cast<int>(both.size()));
  IntMatrix first{rows, cols, {all.v.begin(), all.v.begin() + static_cast<std::ptrdiff_t>(x.size())}, all.shift};
  IntMatrix second{b_rows, b_cols, {all.v.begin() + static_cast<std::ptrdiff_t>(x.size()), all.v.end()}, all.shift};
  return {std::move(first), std::move(second)};
}

Status elementwise_method(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t m, ExactMatrix& c, bool subtract) {
  return guarded([&] {
    const std::int16_t count = mul16(n, m);
    (void)sub16(count, 1);
    if (count <= 0) {
      c = ExactMatrix{n, m, {}};
      return;
    }
    auto [x, y] = operands(a, b, n, m, n, m);
    c = to_exact(elementwise(std::move(x), std::move(y), subtract));
  });
}

}  // namespace

Status MatrClass::exact_det(FlatMatrix& a, std::int16_t n, ExactNumber& result) {
  return guarded([&] {
    if (n == 1) {
      const IntMatrix m = square(a, 1);
      result = to_exact(m.v[0], 1, m.shift);
      return;
    }
    check_order(n);
    if (n < 1) {
      result = ExactNumber();
      return;
    }
    IntMatrix m = square(a, n);
    const BigInt d = detail::bareiss_determinant(std::move(m.v), n);
    result = to_exact(d, 1, m.shift * static_cast<unsigned>(n));
  });
}

Status MatrClass::exact_inverse(FlatMatrix& a, std::int16_t n, ExactMatrix& b, std::int16_t& result) {
  return guarded([&] {
    check_order(n);
    if (n < 1) {
      result = -1;
      return;
    }
    const IntMatrix m = square(a, n);
    BigInt d;
    std::vector<BigInt> adj;
    if (n == 1) {
      d = m.v[0];
      adj = {BigInt(1)};
    } else if (!adjugate(m.v, n, d, adj)) {
      d = 0;
    }
    if (d == 0) {
      result = -1;
      return;
    }
    // a = m / 2^s, so a^-1 = 2^s * adj(m) / det(m).
    ExactMatrix inverse{n, n, {}};
    inverse.values.reserve(adj.size());
    const BigInt scale = BigInt(1) << m.shift;
    for (const BigInt& x : adj) {
      const BigInt num = x * scale;
      inverse.values.push_back(d < 0 ? to_exact(BigInt(-num), BigInt(-d), 0) : to_exact(num, d, 0));
    }
    b = std::move(inverse);
    result = 1;
  });
}

Status MatrClass::exact_first_column_minors(FlatMatrix& a, std::int16_t n, std::vector<ExactNumber>& c) {
  return guarded([&] {
    check_order(n);
    if (n < 1) {
      c.clear();
      return;
    }
    const IntMatrix m = square(a, n);
    if (n == 1) {
      c = {ExactNumber(1)};
      return;
    }
    const std::vector<BigInt> minors = minor_dets(m.v, n, true);
    std::vector<ExactNumber> out;
    out.reserve(minors.size());
    for (const BigInt& x : minors) out.push_back(to_exact(x, 1, m.shift * static_cast<unsigned>(n - 1)));
    c = std::move(out);
  });
}

Status MatrClass::exact_cofactor_dets(FlatMatrix& a, std::int16_t n, ExactMatrix& c) {
  return guarded([&] {
    check_order(n);
    if (n < 1) {
      c = ExactMatrix{0, 0, {}};
      return;
    }
    const IntMatrix m = square(a, n);
    if (n == 1) {
      c = ExactMatrix{1, 1, {ExactNumber(1)}};
      return;
    }
    const std::vector<BigInt> minors = minor_dets(m.v, n, false);
    ExactMatrix out{n, n, {}};
    out.values.reserve(minors.size());
    for (const BigInt& x : minors) out.values.push_back(to_exact(x, 1, m.shift * static_cast<unsigned>(n - 1)));
    c = std::move(out);
  });
}

Status MatrClass::exact_sum_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t m, ExactMatrix& c) {
  return elementwise_method(a, b, n, m, c, false);
}

Status MatrClass::exact_razn_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t m, ExactMatrix& c) {
  return elementwise_method(a, b, n, m, c, true);
}

Status MatrClass::exact_umn_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t na, std::int16_t ma, std::int16_t mb,
                                 ExactMatrix& c) {
  return guarded([&] {
    const std::int16_t rows = std::max<std::int16_t>(na, 0), inner = std::max<std::int16_t>(ma, 0),
                       cols = std::max<std::int16_t>(mb, 0);
    (void)mul16(rows, inner);
    (void)mul16(inner, cols);
    (void)mul16(rows, cols);
    auto [x, y] = operands(a, b, rows, inner, inner, cols);
    x.rows = rows;
    x.cols = inner;
    y.rows = inner;
    y.cols = cols;
    c = to_exact(product(x, y));
  });
}

Status MatrClass::exact_calc_post(std::u16string& s, FlatMatrix& a, FlatMatrix& b, std::int16_t na, std::int16_t ma,
                                  std::int16_t nb, std::int16_t mb, ExactMatrix& c, std::vector<ExactMatrix>& steps,
                                  std::int16_t& result) {
  return guarded([&] {
    if (s.size() > 32766) fail(Status::overflow);
    const std::int16_t a_count = mul16(na, ma), b_count = mul16(nb, mb);
    // A and B with one shift, read once; each operand pushes a copy.
    const auto read = [](const FlatMatrix& m, std::int16_t rows, std::int16_t cols, std::int16_t count) {
      return count > 0 && rows > 0 && cols > 0 ? read_elements(m, count) : std::vector<float>{};
    };
    const bool uses_a = s.find(u'A') != std::u16string::npos, uses_b = s.find(u'B') != std::u16string::npos;
    const std::vector<float> x = uses_a ? read(a, na, ma, a_count) : std::vector<float>{};
    const std::vector<float> y = uses_b ? read(b, nb, mb, b_count) : std::vector<float>{};
    std::vector<float> both = x;
    both.insert(both.end(), y.begin(), y.end());
    const IntMatrix all = to_integers(both, 1, static_cast<int>(both.size()));
    const IntMatrix operand_a{
        na, ma, {all.v.begin(), all.v.begin() + static_cast<std::ptrdiff_t>(x.size())}, all.shift};
    const IntMatrix operand_b{nb, mb, {all.v.begin() + static_cast<std::ptrdiff_t>(x.size()), all.v.end()}, all.shift};

    constexpr std::size_t kSlots = 31;  // as CalcPost's operand stack
    std::vector<IntMatrix> stack;
    std::vector<ExactMatrix> met;
    for (char16_t ch : s) {
      if (ch == u'A' || ch == u'B') {
        if (stack.size() == kSlots) fail(Status::index_out_of_range);
        stack.push_back(ch == u'A' ? operand_a : operand_b);
      } else if (ch == u'+' || ch == u'-' || ch == u'*') {
        if (stack.size() < 2) fail(Status::index_out_of_range);
        IntMatrix right = std::move(stack.back());
        stack.pop_back();
        IntMatrix& left = stack.back();
        if (ch == u'*') {
          if (left.cols != right.rows) {
            result = -1;
            return;
          }
          left = product(left, right);
        } else {
          if (left.rows != right.rows || left.cols != right.cols) {
            result = -1;
            return;
          }
          left = elementwise(std::move(left), std::move(right), ch == u'-');
        }
        met.push_back(to_exact(left));
      }
    }
    if (stack.empty()) fail(Status::index_out_of_range);
    c = met.empty() ? to_exact(stack.back()) : met.back();
    steps = std::move(met);
    result = 1;
  });
}

}  // namespace quorril
