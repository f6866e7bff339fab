// sum_matr, razn_matr, umn_matr.
#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {
namespace {

using detail::add16;
using detail::at;
using detail::guarded;
using detail::mul16;
using detail::store;
using detail::sub16;

// c(i) <- op(a(i), b(i)) for i = 0 .. n*m - 1. Both operands are read before c(i)
// is written, so c may be the same array as a or b. The count and its last index
// are formed before any array is touched.
template <class Op>
Status elementwise(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m, Op op) {
  return guarded([&] {
    const std::int16_t count = mul16(n, m);
    const std::int16_t last = sub16(count, 1);
    for (std::int16_t i = 0; i <= last; i = add16(i, 1)) {
      const double x = at(a, i);
      const double y = at(b, i);
      float& target = at(c, i);
      store(target, op(x, y));
    }
  });
}

}  // namespace

Status MatrClass::sum_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m) {
  return elementwise(a, b, c, n, m, [](double x, double y) { return x + y; });
}

Status MatrClass::razn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m) {
  return elementwise(a, b, c, n, m, [](double x, double y) { return x - y; });
}

// The plain triple loop. Each product of two floats is exact in double; the running
// sum is rounded to 32 bits after every term, in ascending k, which fixes the result
// bit for bit. A loop bound is formed when its loop is reached, and an element of c
// is written only once its sum is complete and finite.
Status MatrClass::umn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma,
                           std::int16_t mb) {
  return guarded([&] {
    const std::int16_t last_i = sub16(na, 1);
    for (std::int16_t i = 0; i <= last_i; i = add16(i, 1)) {
      const std::int16_t last_j = sub16(mb, 1);
      for (std::int16_t j = 0; j <= last_j; j = add16(j, 1)) {
        float s = 0.0f;
        const std::int16_t last_k = sub16(ma, 1);
        for (std::int16_t k = 0; k <= last_k; k = add16(k, 1)) {
          const double x = at(a, add16(mul16(i, ma), k));
          const double y = at(b, add16(mul16(k, mb), j));
          store(s, static_cast<double>(s) + x * y);
        }
        at(c, add16(mul16(i, mb), j)) = s;
      }
    }
  });
}

}  // namespace quorril
