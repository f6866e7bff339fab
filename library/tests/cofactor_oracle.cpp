/*
 * Expands a determinant down the first column by recursion, and forms an inverse from signed
 * minors divided by that determinant. Both do their work inside guarded and set the caller's
 * result only when the status is ok, but obrat_matr writes b element by element as it goes.
 */
#include "cofactor_oracle.h"

#include "checked.h"

namespace quorril::oracle {

using detail::at;
using detail::check;
using detail::guarded;
using detail::mul16;
using detail::store;
using detail::sub16;

Status det_matr(MatrClass& self, FlatMatrix& a, std::int16_t n, float& result) {
  float s = 0.0f;
  const Status status = guarded([&] {
    if (n == 1) {
      s = at(a, 0);
      return;
    }
    const std::int16_t n1 = sub16(n, 1);
    // Order 182 gives 181*181 = 32761, which fits 16 bits; order 183 gives 33124, which does not.
    FlatMatrix t(static_cast<std::size_t>(mul16(n1, n1)) + 1);
    const std::int16_t last = sub16(n, 1);
    for (std::int16_t i = 0; i <= last; ++i) {
      check(self.Mij(i, 0, a, t, n));
      std::int16_t z = 0;
      check(self.zn(i, 0, z));
      float d = 0.0f;
      check(det_matr(self, t, sub16(n, 1), d));
      const float element = at(a, std::int64_t{n} * i);
      store(s, double{element} * double{static_cast<float>(z)} * double{d} + double{s});
    }
  });
  if (status == Status::ok) result = s;
  return status;
}

Status obrat_matr(MatrClass& self, FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result) {
  std::int16_t output = 0;
  const Status status = guarded([&] {
    const std::int16_t n1 = sub16(n, 1);
    FlatMatrix t(static_cast<std::size_t>(mul16(n1, n1)) + 1);
    float d = 0.0f;
    check(det_matr(self, a, n, d));
    if (d == 0.0f) {
      output = -1;
      return;
    }
    const std::int16_t last = sub16(n, 1);
    for (std::int16_t i = 0; i <= last; ++i) {
      const std::int16_t last_j = sub16(n, 1);
      for (std::int16_t j = 0; j <= last_j; ++j) {
        check(self.Mij(i, j, a, t, n));
        float m = 1.0f;
        // A 1x1 matrix has an empty minor, which counts as 1; det_matr at order 0 would add no
        // terms and give 0.
        if (n != 1) check(det_matr(self, t, sub16(n, 1), m));
        std::int16_t z = 0;
        check(self.zn(i, j, z));
        // Row and column are swapped, as the inverse uses the transposed cofactors: for n = 3, the
        // minor of row 0, column 2 goes to element 6.
        float& element = at(b, std::int64_t{n} * j + i);
        store(element, double{static_cast<float>(z)} * double{m} / double{d});
      }
    }
    output = 1;
  });
  if (status == Status::ok) result = output;
  return status;
}

}  // namespace quorril::oracle
