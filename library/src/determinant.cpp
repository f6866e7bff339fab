// det_matr and obrat_matr: the cofactor expansion along the first column and the
// adjugate divided by the determinant.
//
// Both give the bits, statuses and writes of the plain recursive expansion, in
// which every level allocates a minor of (n-1)^2 + 1 elements, calls Mij, zn and
// det_matr for each row and rounds its running sum after every term, but compute
// every sub-determinant only once (cofactor_table.h). Their steps that can be
// observed, in order:
//  - (n-1)^2 in 16-bit arithmetic (orders of 183 and more or of -181 and less fail);
//  - the first minor, Mij(0, 0, a, t, n): it forms and tests every index of a
//    but those of row 0 and column 0, in ascending order, so it meets a short or
//    never allocated a, and the 16-bit overflow of the indices of order 182,
//    exactly where the expansion does. Once it succeeded every further index of
//    the expansion lies in a and no other count can overflow;
//  - a float overflow anywhere in the expansion, which shows as a non-finite
//    determinant (cofactor_table.h);
//  - for the inverse, element by element in the order of the cofactors: the
//    overflow of the minor's determinant, the index test of b and the store.
//    When b is a itself, every write changes the matrix that the later minors
//    are cut from, so each minor is then evaluated when it is reached.
// det_first_column_minors and cofactor_dets take the same first steps and hand
// out the minors' determinants that the two expansions above use.
#include <cmath>
#include <vector>

#include "checked.h"
#include "cofactor_table.h"
#include "quorril/matr_class.h"

namespace quorril {
namespace {

using detail::at;
using detail::check;
using detail::CofactorExpansion;
using detail::cut_minor;
using detail::expansion_determinant;
using detail::fail;
using detail::guarded;
using detail::mul16;
using detail::store;
using detail::sub16;

// The determinant of the n x n matrix a, n >= 2, after the steps the expansion
// takes before its first term: (n-1)^2 has been formed, this makes the first
// minor and then evaluates the rest.
CofactorExpansion expand(MatrClass& self, FlatMatrix& a, std::int16_t n, std::int16_t upper) {
  FlatMatrix t(static_cast<std::size_t>(upper) + 1);
  check(self.Mij(0, 0, a, t, n));
  const std::size_t elements = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  // Mij has tested index n*n - 1; this only guards the copy below.
  if (!a.allocated() || a.size() < elements) fail(Status::index_out_of_range);
  return CofactorExpansion(a.data(), n);
}

// c(index) <- the determinant m of a minor of order n-1, which det_matr of that
// minor gives with its bits: a minor of order 1 is its element's bits, a larger one
// fails where its sums overflow (the value stays stored).
void store_minor(FlatMatrix& c, std::int64_t index, float m, std::int16_t n) {
  at(c, index) = m;
  if (n > 2 && !std::isfinite(m)) fail(Status::overflow);
}

// The common start of the two minor methods: (n-1)^2, then, for n >= 2, the
// expansion's first minor. Returns false when there is nothing to write (n < 1);
// order 1 writes the determinant of its empty minor, +1, as obrat_matr uses it.
bool start_minors(FlatMatrix& a, FlatMatrix& c, std::int16_t n, std::int16_t& upper) {
  const std::int16_t n1 = sub16(n, 1);
  upper = mul16(n1, n1);
  if (n < 1) return false;
  if (n == 1) {
    (void)at(a, 0);
    at(c, 0) = 1.0f;
    return false;
  }
  return true;
}

}  // namespace

Status MatrClass::det_first_column_minors(FlatMatrix& a, FlatMatrix& c, std::int16_t n) {
  return guarded([&] {
    std::int16_t upper = 0;
    if (!start_minors(a, c, n, upper)) return;
    const std::vector<float> minors = expand(*this, a, n, upper).first_column_minors();
    for (std::int16_t i = 0; i < n; ++i) store_minor(c, i, minors[static_cast<std::size_t>(i)], n);
  });
}

Status MatrClass::cofactor_dets(FlatMatrix& a, FlatMatrix& c, std::int16_t n) {
  return guarded([&] {
    std::int16_t upper = 0;
    if (!start_minors(a, c, n, upper)) return;
    CofactorExpansion expansion = expand(*this, a, n, upper);
    const std::vector<float>& minors = expansion.minors();
    for (std::int16_t i = 0; i < n; ++i) {
      for (std::int16_t j = 0; j < n; ++j) {
        const std::int64_t k = std::int64_t{n} * i + j;
        store_minor(c, k, minors[static_cast<std::size_t>(k)], n);
      }
    }
  });
}

Status MatrClass::det_matr(FlatMatrix& a, std::int16_t n, float& result) {
  return guarded([&] {
    if (n == 1) {
      result = at(a, 0);
      return;
    }
    const std::int16_t n1 = sub16(n, 1);
    const std::int16_t upper = mul16(n1, n1);
    if (n < 1) {  // no rows: the sum stays +0.0
      result = 0.0f;
      return;
    }
    CofactorExpansion expansion = expand(*this, a, n, upper);
    const float s = expansion.determinant();
    if (!std::isfinite(s)) fail(Status::overflow);
    result = s;
  });
}

Status MatrClass::obrat_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result) {
  return guarded([&] {
    const std::int16_t n1 = sub16(n, 1);
    const std::int16_t upper = mul16(n1, n1);
    if (n < 1) {  // the determinant of no rows is +0.0: no inverse
      result = -1;
      return;
    }
    if (n == 1) {
      const float d = at(a, 0);
      if (d == 0.0f) {
        result = -1;
        return;
      }
      store(at(b, 0), 1.0 / double{d});
      result = 1;
      return;
    }
    CofactorExpansion expansion = expand(*this, a, n, upper);
    const float d = expansion.determinant();
    if (!std::isfinite(d)) fail(Status::overflow);
    if (d == 0.0f) {
      result = -1;
      return;
    }
    // Element by element in the order of the cofactors, column by column through b.
    const auto write = [&](std::int16_t i, std::int16_t j, float m) {
      // A minor of order 1 is its element's bits; larger ones fail where their sums overflow.
      if (n > 2 && !std::isfinite(m)) fail(Status::overflow);
      float& element = at(b, std::int64_t{n} * j + i);
      const float z = (i + j) % 2 == 0 ? 1.0f : -1.0f;
      store(element, double{z} * double{m} / double{d});
    };
    if (&b == &a) {
      // Each write changes a, and the expansion cuts every later minor out of the
      // changed a: evaluate each minor only when it is reached.
      std::vector<float> minor(static_cast<std::size_t>(n - 1) * (n - 1));
      for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j = 0; j < n; ++j) {
          cut_minor(a.data(), n, i, j, minor.data());
          write(i, j, expansion_determinant(minor.data(), n - 1));
        }
      }
    } else {
      const std::vector<float> minors = expansion.minors();
      for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j = 0; j < n; ++j) write(i, j, minors[static_cast<std::size_t>(i) * n + j]);
      }
    }
    result = 1;
  });
}

}  // namespace quorril
