// Computes a determinant and an expression through the installed Quorril library and checks the results.
#include <quorril/quorril.h>

#include <cstdio>
#include <string>

namespace {

bool check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "quorril_consumer: %s\n", what);
  return ok;
}

}  // namespace

int main() {
  quorril::MatrClass matr;
  bool ok = true;

  // | 2 1 0 |
  // | 1 3 1 |  has the determinant 2*(12 - 1) - 1*(4 - 0) = 18.
  // | 0 1 4 |
  quorril::FlatMatrix a{2, 1, 0, 1, 3, 1, 0, 1, 4, 0};  // 3*3 elements and one spare
  float det = 0;
  ok &= check(matr.det_matr(a, 3, det) == quorril::Status::ok, "det_matr failed");
  ok &= check(det == 18.0f, "det_matr gave the wrong determinant");

  // A+B*A-B with A = [[1, 2], [3, 4]] and B = [[0, 1], [1, 0]] is [[4, 5], [3, 6]].
  std::u16string expression = u"A+B*A-B";
  std::u16string postfix;
  std::int16_t result = 0;
  ok &= check(matr.StrToPost(expression, postfix, result) == quorril::Status::ok && result == 1,
              "StrToPost did not accept A+B*A-B");
  ok &= check(postfix == u"ABA*+B-", "StrToPost gave the wrong postfix string");

  quorril::FlatMatrix x{1, 2, 3, 4, 0};  // A, with one spare element
  quorril::FlatMatrix y{0, 1, 1, 0, 0};  // B
  quorril::FlatMatrix z(5);              // the result
  std::int16_t na = 2, ma = 2, nb = 2, mb = 2, nc = 2, mc = 2;
  ok &= check(matr.CalcPost(postfix, x, y, z, na, ma, nb, mb, nc, mc, result) == quorril::Status::ok && result == 1,
              "CalcPost did not evaluate the postfix string");
  ok &= check(nc == 2 && mc == 2 && z == quorril::FlatMatrix{4, 5, 3, 6, 0}, "CalcPost gave the wrong matrix");

  if (ok) std::puts("quorril_consumer: det = 18, A+B*A-B = [[4, 5], [3, 6]]");
  return ok ? 0 : 1;
}
