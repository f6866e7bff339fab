// zn and Mij.
#include <cstring>

#include "checked.h"
#include "quorril/matr_class.h"

namespace quorril {

using detail::add16;
using detail::at;
using detail::guarded;
using detail::mul16;
using detail::sub16;

// The sign of the cofactor (x, y): the remainder of x + y by 2 keeps the sign of the
// sum, so every odd sum, negative ones included, gives -1.
Status MatrClass::zn(std::int16_t x, std::int16_t y, std::int16_t& result) {
  std::int16_t sign = 0;
  const Status status = guarded([&] {
    const std::int16_t s = add16(x, y);
    sign = (s % 2 == 0) ? 1 : -1;
  });
  if (status == Status::ok) result = sign;
  return status;
}

// Copies every element of m1 outside row i and column j into m2, row by row. The
// elements travel as raw 32 bits, so -0.0 and any NaN payload arrive unchanged.
// i and j are not tested against n: an index that falls outside m1 or m2 fails at
// the access.
Status MatrClass::Mij(std::int16_t i, std::int16_t j, FlatMatrix& m1, FlatMatrix& m2, std::int16_t n) {
  return guarded([&] {
    const std::int16_t order = sub16(n, 1);
    for (std::int16_t k = 0; k <= order; k = add16(k, 1)) {
      for (std::int16_t l = 0; l <= order; l = add16(l, 1)) {
        if (k == i || l == j) continue;
        const std::int16_t r = k > i ? sub16(k, 1) : k;
        const std::int16_t c = l > j ? sub16(l, 1) : l;
        const float& source = at(m1, add16(mul16(k, n), l));
        float& target = at(m2, add16(mul16(order, r), c));
        std::uint32_t bits;
        std::memcpy(&bits, &source, sizeof bits);
        std::memcpy(&target, &bits, sizeof bits);
      }
    }
  });
}

}  // namespace quorril
