#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorril/exact.h"
#include "quorril/export.h"
#include "quorril/flat_matrix.h"
#include "quorril/status.h"

namespace quorril {

// All matrix arithmetic and the expression language. The class keeps no state:
// two objects, or two calls on one object, give the same result for the same
// arguments, and calls from several threads at once do not interfere (the
// determinant, the inverse and their minors of large orders start threads of their
// own for the length of the call; QUORRIL_THREADS=N sets how many, 1 for none). Counts and
// indices are 16-bit with overflow detection; every output parameter (`result`)
// is written only when the status is Status::ok. Matrices are row-major
// FlatMatrix arrays of at least rows x columns elements, sizes rows first.
class QUORRIL_API MatrClass {
 public:
  // c <- a + b over n*m elements.
  //   FlatMatrix a{1, 2, 3, 4}, b{4, 3, 2, 1}, c(4);
  //   matr.sum_matr(a, b, c, 2, 2);  // c = {5, 5, 5, 5}
  [[nodiscard]] Status sum_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
  // c <- a - b over n*m elements.
  //   matr.razn_matr(a, b, c, 2, 2);  // with a and b as above: c = {-3, -1, 1, 3}
  [[nodiscard]] Status razn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m);
  // c (na x mb) <- a (na x ma) * b (ma x mb).
  //   FlatMatrix a{1, 2, 3, 4, 5, 6}, b{1, 0, 0, 1, 1, 1}, c(4);  // 2 x 3 and 3 x 2
  //   matr.umn_matr(a, b, c, 2, 3, 2);  // c = {4, 5, 10, 11}
  [[nodiscard]] Status umn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma,
                                std::int16_t mb);
  // +1 when x + y is even, -1 when it is odd (the sign of the cofactor of row x, column y).
  //   std::int16_t z = 0;
  //   matr.zn(1, 2, z);  // z = -1
  [[nodiscard]] Status zn(std::int16_t x, std::int16_t y, std::int16_t& result);
  // m2 <- the minor of the n x n matrix m1 without row i and column j ((n-1)^2 elements, row-major).
  //   FlatMatrix m1{1, 2, 3, 4, 5, 6, 7, 8, 9}, m2(4);
  //   matr.Mij(0, 1, m1, m2, 3);  // m2 = {4, 6, 7, 9}
  [[nodiscard]] Status Mij(std::int16_t i, std::int16_t j, FlatMatrix& m1, FlatMatrix& m2, std::int16_t n);
  // The determinant of the n x n matrix a, by expansion along the first column, its
  // running sum rounded to 32 bits after every term (a is only read).
  //   FlatMatrix a{2, 1, 0, 1, 3, 1, 0, 1, 4};
  //   float d = 0;
  //   matr.det_matr(a, 3, d);  // d = 18
  [[nodiscard]] Status det_matr(FlatMatrix& a, std::int16_t n, float& result);
  // b <- the inverse of the n x n matrix a; result 1 when b was written, -1 when det a
  // is 0 (b untouched).
  //   FlatMatrix a{4, 7, 2, 6}, b(4);
  //   std::int16_t r = 0;
  //   matr.obrat_matr(a, b, 2, r);  // r = 1, b = {0.6, -0.7, -0.2, 0.4}
  [[nodiscard]] Status obrat_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result);
  // Translates the expression s over A and B ("+", "-", "*", parentheses) into the
  // postfix string res; result 1, -1 (malformed) or 0 (empty). s is rewritten: unless
  // it was empty, it holds on return "(" + s in upper case + ")", also when the
  // expression is malformed; pass a copy to keep the original.
  //   std::u16string s = u"a*(a+b)", res;
  //   std::int16_t r = 0;
  //   matr.StrToPost(s, res, r);  // r = 1, res = u"AAB+*", s = u"(A*(A+B))"
  [[nodiscard]] Status StrToPost(std::u16string& s, std::u16string& res, std::int16_t& result);
  // Evaluates the postfix string s (as StrToPost writes it) over a (na x ma) and b
  // (nb x mb) into c; nc and mc give the most rows and columns any value may have
  // (c and the stack slots hold nc*mc elements) and receive the size of the result.
  // result 1, or -1 when the sizes do not fit an operator (c, nc and mc untouched).
  //   FlatMatrix a{1, 2, 3, 4}, b{0, 1, 1, 0}, c(4);
  //   std::int16_t na = 2, ma = 2, nb = 2, mb = 2, nc = 2, mc = 2, r = 0;
  //   matr.CalcPost(res, a, b, c, na, ma, nb, mb, nc, mc, r);  // res = u"AB+": c = {1, 3, 4, 4}
  [[nodiscard]] Status CalcPost(std::u16string& s, FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t& na,
                                std::int16_t& ma, std::int16_t& nb, std::int16_t& mb, std::int16_t& nc,
                                std::int16_t& mc, std::int16_t& result);

  // Since 1.1.0: the minors' determinants that det_matr and obrat_matr use, all at once.
  // c(i) <- the determinant of the minor of the n x n matrix a without row i and
  // column 0, for i = 0..n-1: the n values that det_matr multiplies in its
  // expansion, each with the bits that Mij and det_matr give for that minor, at
  // about the cost of one det_matr of a. c needs n elements; a is only read (c may
  // be a: the minors are those of a as it was). Order 1 writes c(0) = 1, the
  // determinant of the empty minor; orders below 1 write nothing, orders of 183 and
  // more fail with Status::overflow as det_matr does. A minor of order
  // 2 or more whose sums leave the float range fails the call with Status::overflow
  // at its element: the value stays stored, the elements before it are written,
  // those after it are not. A too short a fails before c is touched.
  //   FlatMatrix a{2, 0, 1, 1, 3, 2, 1, 1, 2}, c(3);
  //   matr.det_first_column_minors(a, c, 3);  // c = {4, -1, -3}: det a = 2*4 - 1*(-1) + 1*(-3)
  [[nodiscard]] Status det_first_column_minors(FlatMatrix& a, FlatMatrix& c, std::int16_t n);
  // c(n*i + j) <- the determinant of the minor of the n x n matrix a without row i
  // and column j, for every i and j: the n*n values that obrat_matr divides (with
  // the sign (-1)^(i+j)) by det a, with its bits, at about the cost of one
  // obrat_matr. c needs n*n elements; a is only read (c may be a). Order 1 writes
  // c(0) = 1, orders below 1 nothing; failures as det_first_column_minors, the
  // elements written in the order of the cofactors, row i of a ascending.
  //   FlatMatrix a{4, 7, 2, 6}, c(4);
  //   matr.cofactor_dets(a, c, 2);  // c = {6, 2, 7, 4}
  [[nodiscard]] Status cofactor_dets(FlatMatrix& a, FlatMatrix& c, std::int16_t n);

  // Since 1.2.0: exact values beside the 32-bit ones (quorril/exact.h). Each takes
  // the elements of a and b at their exact values (whole numbers, as the window
  // passes them, or any finite float), computes without any rounding and writes
  // its output only on success. An element that is not finite fails the call with
  // Status::overflow, an array shorter than its matrix with
  // Status::index_out_of_range; orders of 183 and more fail with Status::overflow
  // as det_matr does, orders below 1 give det_matr's outcomes. Fast at every order
  // the window accepts: fraction-free elimination, milliseconds for order 25.

  // The exact determinant of the n x n matrix a.
  //   FlatMatrix a{4097, 4097, 4097, 4097};
  //   ExactNumber d;
  //   matr.exact_det(a, 2, d);  // d.text() == "0" (det_matr gives -1)
  [[nodiscard]] Status exact_det(FlatMatrix& a, std::int16_t n, ExactNumber& result);
  // b <- the exact inverse of the n x n matrix a, n x n reduced fractions in b's
  // row-major order (the layout obrat_matr writes); result 1, or -1 when the
  // exact determinant is 0 (b untouched).
  //   FlatMatrix a{3, 1, 2, 7};
  //   ExactMatrix b;
  //   std::int16_t r = 0;
  //   matr.exact_inverse(a, 2, b, r);  // r = 1, b.values: "7/19", "-1/19", "-2/19", "3/19"
  [[nodiscard]] Status exact_inverse(FlatMatrix& a, std::int16_t n, ExactMatrix& b, std::int16_t& result);
  // c(i) <- the exact determinant of the minor of a without row i and column 0,
  // for i = 0..n-1 (the values det_first_column_minors gives in 32 bits); order 1
  // gives {1}, orders below 1 an empty c.
  //   FlatMatrix a{2, 0, 1, 1, 3, 2, 1, 1, 2};
  //   std::vector<ExactNumber> c;
  //   matr.exact_first_column_minors(a, 3, c);  // c: "4", "-1", "-3"
  [[nodiscard]] Status exact_first_column_minors(FlatMatrix& a, std::int16_t n, std::vector<ExactNumber>& c);
  // c(i, j) <- the exact determinant of the minor of a without row i and column j
  // (the values cofactor_dets gives in 32 bits), n x n; order 1 gives {1}.
  [[nodiscard]] Status exact_cofactor_dets(FlatMatrix& a, std::int16_t n, ExactMatrix& c);
  // c <- a + b, a - b (n x m) and a (na x ma) * b (ma x mb), exact.
  [[nodiscard]] Status exact_sum_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t m, ExactMatrix& c);
  [[nodiscard]] Status exact_razn_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t m, ExactMatrix& c);
  [[nodiscard]] Status exact_umn_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t na, std::int16_t ma, std::int16_t mb,
                                      ExactMatrix& c);
  // Evaluates the postfix string s as CalcPost does, exactly: c <- the result, and
  // steps <- the result of every operator in the order they are met (the
  // expression's intermediate values, the last one equal to c; empty for "A").
  // result 1, or -1 when the sizes do not fit an operator (c and steps untouched).
  // A string that CalcPost fails on with Status::index_out_of_range (an operator
  // without two operands, no operand at all, a 32nd operand on the stack) fails
  // here the same way; the element bound nc x mc of CalcPost does not apply.
  //   std::u16string s = u"AB*";
  //   matr.exact_calc_post(s, a, b, na, ma, nb, mb, c, steps, r);
  [[nodiscard]] Status exact_calc_post(std::u16string& s, FlatMatrix& a, FlatMatrix& b, std::int16_t na,
                                       std::int16_t ma, std::int16_t nb, std::int16_t mb, ExactMatrix& c,
                                       std::vector<ExactMatrix>& steps, std::int16_t& result);
};

}  // namespace quorril
