#pragma once

#include <cstdint>
#include <string>

#include "quorril/export.h"
#include "quorril/flat_matrix.h"
#include "quorril/status.h"

namespace quorril {

// All matrix arithmetic and the expression language. The class keeps no state:
// two objects, or two calls on one object, give the same result for the same
// arguments. Counts and indices are 16-bit with overflow detection; every output
// parameter (`result`) is written only when the status is Status::ok.
class QUORRIL_API MatrClass {
 public:
  // c <- a + b over n*m elements.
  [[nodiscard]] Status sum_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
  // c <- a - b over n*m elements.
  [[nodiscard]] Status razn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
  // c (na x mb) <- a (na x ma) * b (ma x mb).
  [[nodiscard]] Status umn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma,
                                std::int16_t mb);
  // +1 when x + y is even, -1 when it is odd.
  [[nodiscard]] Status zn(std::int16_t x, std::int16_t y, std::int16_t& result);
  // m2 <- the minor of the n x n matrix m1 without row i and column j.
  [[nodiscard]] Status Mij(std::int16_t i, std::int16_t j, FlatMatrix& m1, FlatMatrix& m2, std::int16_t n);
  // The determinant of the n x n matrix a, by expansion along the first column.
  [[nodiscard]] Status det_matr(FlatMatrix& a, std::int16_t n, float& result);
  // b <- the inverse of the n x n matrix a; result 1 when b was written, -1 when det a is 0.
  [[nodiscard]] Status obrat_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result);
  // Translates the expression s into the postfix string res; result 1, -1 (malformed) or 0 (empty).
  [[nodiscard]] Status StrToPost(std::u16string& s, std::u16string& res, std::int16_t& result);
  // Evaluates the postfix string s over a and b into c and sets nc, mc; result 1 or -1 (unfitting sizes).
  [[nodiscard]] Status CalcPost(std::u16string& s, FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t& na,
                                std::int16_t& ma, std::int16_t& nb, std::int16_t& mb, std::int16_t& nc,
                                std::int16_t& mc, std::int16_t& result);
};

}  // namespace quorril
