#pragma once

// The exact arithmetic's internals: Boost.Multiprecision's integers and
// rationals, and how they become the decimal ExactNumber of the public header.
// Nothing of Boost leaves the library.
//
// A matrix of floats is taken exactly as integers with a common power of two
// below them: every finite float is m * 2^e with a whole m, so the matrix is
// v / 2^shift with whole v and the smallest shift >= 0 that makes them whole.
// Matrices of whole numbers, the window's, have shift 0.

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "quorril/exact.h"
#include "quorril/flat_matrix.h"

namespace quorril::detail {

using BigInt = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;

struct ExactAccess {
  // num / den with den > 0 and the two without a common factor.
  static ExactNumber make(std::string num, std::string den) {
    ExactNumber x;
    x.numerator_ = std::move(num);
    x.denominator_ = std::move(den);
    return x;
  }
};

// The decimal digits of x, with "-" when negative.
std::string decimal(const BigInt& x);

// x as an ExactNumber; q reduced first.
ExactNumber to_exact(const BigInt& x);
ExactNumber to_exact(const Rational& q);
// num / (den * 2^shift) reduced; den > 0.
ExactNumber to_exact(const BigInt& num, const BigInt& den, unsigned shift);

Rational to_rational(const ExactNumber& x);

// A matrix held as v / 2^shift, row by row.
struct IntMatrix {
  int rows = 0, cols = 0;
  std::vector<BigInt> v;
  unsigned shift = 0;
};

// The exact values of `count` elements of a, which must be finite (else
// Status::overflow); a shorter than count elements fails with
// Status::index_out_of_range.
std::vector<float> read_elements(const FlatMatrix& a, std::int64_t count);
// Elements as one IntMatrix (rows x cols), with the common shift that makes them whole.
IntMatrix to_integers(const std::vector<float>& elements, int rows, int cols);

// m as an ExactMatrix.
ExactMatrix to_exact(const IntMatrix& m);

// The determinant of the n x n integer matrix m (row-major; changed), by
// fraction-free elimination.
BigInt bareiss_determinant(std::vector<BigInt> m, int n);

}  // namespace quorril::detail
