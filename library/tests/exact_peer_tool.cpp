// Answers exact_peers.py: one request a line on standard input, one answer a line on standard output,
// the library's exact values beside its 32-bit ones (as the bits in hex, for a comparison bit for bit).
//   det N E...                  -> STATUS EXACT FLOATBITS
//   inv N E...                  -> STATUS R EXACT... FLOATBITS...      (R -1: nothing after it)
//   mul NA MA MB A... B...      -> STATUS EXACT... FLOATBITS...
//   expr TEXT NA MA NB MB A... B... -> STATUS R POSTFIX NC MC EXACT... FLOATBITS...
// STATUS is the first failed status of the calls, or 0; the exact values are p or p/q. TEXT holds no blank.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "quorril/quorril.h"

namespace {

using quorril::ExactMatrix;
using quorril::ExactNumber;
using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

FlatMatrix read_matrix(std::istream& in, int count) {
  std::vector<float> v(static_cast<std::size_t>(count) + 1, 0.0f);
  for (int k = 0; k < count; ++k) in >> v[static_cast<std::size_t>(k)];
  return FlatMatrix(std::move(v));
}

std::string bits(float f) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(f));
  return text;
}

void put_exact(std::ostream& out, const std::vector<ExactNumber>& values) {
  for (const ExactNumber& v : values) out << ' ' << v.text();
}

void put_floats(std::ostream& out, const FlatMatrix& m, int count) {
  for (int k = 0; k < count; ++k) out << ' ' << bits(m[static_cast<std::size_t>(k)]);
}

// The first status that failed, or ok.
Status first(Status a, Status b) { return a != Status::ok ? a : b; }

std::string answer(const std::string& line) {
  std::istringstream in(line);
  std::ostringstream out;
  std::string kind;
  in >> kind;
  MatrClass matr;
  if (kind == "det") {
    int n = 0;
    in >> n;
    FlatMatrix a = read_matrix(in, n * n);
    ExactNumber exact;
    float rounded = 0;
    const Status s = first(matr.exact_det(a, static_cast<std::int16_t>(n), exact),
                           matr.det_matr(a, static_cast<std::int16_t>(n), rounded));
    out << static_cast<int>(s) << ' ' << exact.text() << ' ' << bits(rounded);
  } else if (kind == "inv") {
    int n = 0;
    in >> n;
    FlatMatrix a = read_matrix(in, n * n);
    FlatMatrix b(static_cast<std::size_t>(n) * n + 1);
    ExactMatrix exact;
    std::int16_t r_exact = 0, r = 0;
    const Status s = first(matr.exact_inverse(a, static_cast<std::int16_t>(n), exact, r_exact),
                           matr.obrat_matr(a, b, static_cast<std::int16_t>(n), r));
    out << static_cast<int>(s) << ' ' << r_exact << ' ' << r;
    if (r_exact == 1) put_exact(out, exact.values);
    if (r == 1) put_floats(out, b, n * n);
  } else if (kind == "mul") {
    int na = 0, ma = 0, mb = 0;
    in >> na >> ma >> mb;
    FlatMatrix a = read_matrix(in, na * ma), b = read_matrix(in, ma * mb);
    FlatMatrix c(static_cast<std::size_t>(na) * mb + 1);
    ExactMatrix exact;
    const auto n16 = [](int v) { return static_cast<std::int16_t>(v); };
    const Status s = first(matr.exact_umn_matr(a, b, n16(na), n16(ma), n16(mb), exact),
                           matr.umn_matr(a, b, c, n16(na), n16(ma), n16(mb)));
    out << static_cast<int>(s);
    put_exact(out, exact.values);
    if (s == Status::ok) put_floats(out, c, na * mb);
  } else if (kind == "expr") {
    std::string text;
    std::int16_t na = 0, ma = 0, nb = 0, mb = 0;
    in >> text >> na >> ma >> nb >> mb;
    FlatMatrix a = read_matrix(in, na * ma), b = read_matrix(in, nb * mb);
    std::u16string s16(text.begin(), text.end()), postfix;
    std::int16_t parsed = 0;
    Status s = matr.StrToPost(s16, postfix, parsed);
    std::int16_t nc = std::max(na, nb), mc = std::max(ma, mb), r = 0, r_exact = 0;
    FlatMatrix c(static_cast<std::size_t>(nc) * mc + 1);
    ExactMatrix exact;
    std::vector<ExactMatrix> steps;
    if (s == Status::ok && parsed == 1) {
      s = first(matr.exact_calc_post(postfix, a, b, na, ma, nb, mb, exact, steps, r_exact),
                matr.CalcPost(postfix, a, b, c, na, ma, nb, mb, nc, mc, r));
    }
    out << static_cast<int>(s) << ' ' << r_exact << ' ' << r << ' ' << std::string(postfix.begin(), postfix.end())
        << ' ' << exact.rows << ' ' << exact.cols;
    if (r_exact == 1) put_exact(out, exact.values);
    if (s == Status::ok && r == 1) put_floats(out, c, nc * mc);
  } else {
    out << "?";
  }
  return out.str();
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) std::cout << answer(line) << '\n';
  return 0;
}
