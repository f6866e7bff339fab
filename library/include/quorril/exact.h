#pragma once

// Exact values beside the 32-bit ones: ExactNumber, a whole number or a reduced
// fraction in decimal digits; ExactMatrix, a matrix of them; RoundingError, how
// far a 32-bit value lies from its exact one; and the arithmetic on them. The
// matrix methods are those of MatrClass whose names start with exact_
// (quorril/matr_class.h). Since 1.2.0.

#include <cstdint>
#include <string>
#include <vector>

#include "quorril/export.h"
#include "quorril/status.h"

namespace quorril {

namespace detail {
struct ExactAccess;
}

// A rational number in lowest terms with a positive denominator, held as two
// decimal digit strings: "-7" and "19" for -7/19, "12" and "1" for the whole
// number 12, "0" and "1" for zero. Every value the library hands out is of this
// form; a caller makes whole numbers with the constructor and everything else
// with the arithmetic below.
//   ExactNumber q;
//   exact_divide(ExactNumber(7), ExactNumber(19), q);  // q.text() == "7/19"
class ExactNumber {
 public:
  ExactNumber() = default;  // 0
  explicit ExactNumber(std::int64_t whole) : numerator_(std::to_string(whole)) {}

  // The digits with a leading "-" when negative; "0" for zero.
  [[nodiscard]] const std::string& numerator() const noexcept { return numerator_; }
  // The digits, never zero; "1" for a whole number.
  [[nodiscard]] const std::string& denominator() const noexcept { return denominator_; }
  [[nodiscard]] bool whole() const noexcept { return denominator_ == "1"; }
  // -1, 0 or +1.
  [[nodiscard]] int sign() const noexcept { return numerator_[0] == '-' ? -1 : (numerator_ == "0" ? 0 : 1); }
  // "p/q", or "p" for a whole number: "-7/19", "12", "0".
  [[nodiscard]] std::string text() const { return whole() ? numerator_ : numerator_ + "/" + denominator_; }

  friend bool operator==(const ExactNumber&, const ExactNumber&) = default;

 private:
  friend struct detail::ExactAccess;
  std::string numerator_ = "0";
  std::string denominator_ = "1";
};

// A matrix of exact values, row by row: element (r, c) at r * cols + c.
struct ExactMatrix {
  std::int16_t rows = 0, cols = 0;
  std::vector<ExactNumber> values;
  friend bool operator==(const ExactMatrix&, const ExactMatrix&) = default;
};

// How far a 32-bit value lies from the exact value it stands for.
struct RoundingError {
  ExactNumber difference;  // rounded - exact, exactly
  // |rounded - exact| / |exact| as the nearest double; 0 when both are 0, +infinity
  // when only the exact value is 0.
  double relative = 0;
  // |rounded - exact| in units in the last place of a 32-bit float at the exact
  // value's magnitude (2^(e-23) for 2^e <= |exact| < 2^(e+1), never below the
  // smallest subnormal, 2^-149); 0.5 or less means the nearest float.
  double ulps = 0;
};

// The four operations, exact: result <- x + y, x - y, x * y, x / y. Only the
// division can fail: by zero, with Status::overflow (result untouched).
//   ExactNumber s;
//   exact_add(ExactNumber(1), ExactNumber(2), s);  // s.text() == "3"
[[nodiscard]] QUORRIL_API Status exact_add(const ExactNumber& x, const ExactNumber& y, ExactNumber& result);
[[nodiscard]] QUORRIL_API Status exact_subtract(const ExactNumber& x, const ExactNumber& y, ExactNumber& result);
[[nodiscard]] QUORRIL_API Status exact_multiply(const ExactNumber& x, const ExactNumber& y, ExactNumber& result);
[[nodiscard]] QUORRIL_API Status exact_divide(const ExactNumber& x, const ExactNumber& y, ExactNumber& result);

// The exact value of a 32-bit float: every finite float is a whole number or a
// fraction with a power of two below. Not finite: Status::overflow.
//   exact_from_float(0.75f, q);  // q.text() == "3/4"
[[nodiscard]] QUORRIL_API Status exact_from_float(float value, ExactNumber& result);

// The double nearest to x (an infinity beyond the double range).
[[nodiscard]] QUORRIL_API double exact_to_double(const ExactNumber& x);

// -1, 0 or +1 as x is below, equal to or above y.
[[nodiscard]] QUORRIL_API int exact_compare(const ExactNumber& x, const ExactNumber& y);

// How far `rounded` lies from `exact`. A rounded value that is not finite:
// Status::overflow.
//   RoundingError e;
//   rounding_error(ExactNumber(16777217), 16777216.0f, e);  // e.difference.text() == "-1", e.ulps == 0.5
[[nodiscard]] QUORRIL_API Status rounding_error(const ExactNumber& exact, float rounded, RoundingError& result);

}  // namespace quorril
