// Calls every method of Quorril on a fixed, seeded series of inputs and prints each status, each
// result and every element of every output array as bits, so that two builds of the library (the
// Linux one and the Windows DLL under Wine) can be compared line by line. Inputs include arrays that
// are too short or never allocated (the partial writes before an index error), sizes out of range,
// and element bit patterns of every kind (NaN, infinities, subnormals, large values that overflow).
#include <quorril/quorril.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint64_t state = 0x853c49e6748fea9bULL;

std::uint32_t next() {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<std::uint32_t>(state >> 32);
}

int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

float element() {
  switch (below(6)) {
    case 0: {  // any bit pattern
      const std::uint32_t bits = next();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    case 1: return static_cast<float>(below(2001) - 1000) * 1e30f;
    case 2: return static_cast<float>(below(200001) - 100000) / 1000.0f;
    default: return static_cast<float>(below(21) - 10);
  }
}

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// An array for rows x cols elements: usually full, sometimes short or never allocated.
quorril::FlatMatrix matrix(int rows, int cols, bool filled) {
  const int choice = below(10);
  if (choice == 0) return quorril::FlatMatrix();
  std::size_t size = static_cast<std::size_t>(rows > 0 ? rows : 1) * static_cast<std::size_t>(cols > 0 ? cols : 1);
  if (choice == 1 && size > 1) size = static_cast<std::size_t>(below(static_cast<int>(size)));
  quorril::FlatMatrix m(size);
  // Outputs start as a marked pattern, so that every element a method writes shows.
  for (std::size_t i = 0; i < size; ++i) m[i] = filled ? element() : -123456.75f;
  return m;
}

void print(const char* what, const quorril::FlatMatrix& m) {
  std::printf(" %s[%zu]%s", what, m.size(), m.allocated() ? "" : "(none)");
  for (std::size_t i = 0; i < m.size(); ++i) std::printf(" %08" PRIx32, bits(m[i]));
}

std::int16_t size16() {
  const int choice = below(20);
  if (choice == 0) return static_cast<std::int16_t>(below(3) - 2);  // 0, -1, -2
  if (choice == 1) return static_cast<std::int16_t>(180 + below(4));
  return static_cast<std::int16_t>(1 + below(6));
}

}  // namespace

int main() {
  quorril::MatrClass lib;
  for (int round = 0; round < 400; ++round) {
    const std::int16_t n = size16(), m = size16(), k = size16();
    {
      auto a = matrix(n, m, true), b = matrix(n, m, true), c = matrix(n, m, false);
      std::printf("sum %d %d: %d", n, m, static_cast<int>(lib.sum_matr(a, b, c, n, m)));
      print("c", c);
      std::printf("\n");
    }
    {
      auto a = matrix(n, m, true), b = matrix(n, m, true), c = matrix(n, m, false);
      std::printf("razn %d %d: %d", n, m, static_cast<int>(lib.razn_matr(a, b, c, n, m)));
      print("c", c);
      std::printf("\n");
    }
    {
      auto a = matrix(n, m, true), b = matrix(m, k, true), c = matrix(n, k, false);
      std::printf("umn %d %d %d: %d", n, m, k, static_cast<int>(lib.umn_matr(a, b, c, n, m, k)));
      print("c", c);
      std::printf("\n");
    }
    {
      std::int16_t r = -1;
      const auto x = static_cast<std::int16_t>(below(65536) - 32768),
                 y = static_cast<std::int16_t>(below(65536) - 32768);
      std::printf("zn %d %d: %d %d\n", x, y, static_cast<int>(lib.zn(x, y, r)), r);
    }
    {
      const std::int16_t order = static_cast<std::int16_t>(round % 12 + 1);
      auto a = matrix(order, order, true), m2 = matrix(order - 1, order - 1, false);
      const auto i = static_cast<std::int16_t>(below(order + 1)), j = static_cast<std::int16_t>(below(order + 1));
      std::printf("Mij %d %d %d: %d", i, j, order, static_cast<int>(lib.Mij(i, j, a, m2, order)));
      print("m2", m2);
      float d = -1.0f;
      auto a2 = matrix(order, order, true);
      std::printf(" det: %d %08" PRIx32, static_cast<int>(lib.det_matr(a2, order, d)), bits(d));
      auto a3 = matrix(order, order, true), inv = matrix(order, order, false);
      std::int16_t r = -1;
      std::printf(" obrat: %d %d", static_cast<int>(lib.obrat_matr(a3, inv, order, r)), r);
      print("inv", inv);
      std::printf("\n");
    }
    {
      static const char* const texts[] = {"A+B", "a*b-A", "(A+B)*(A-B)", "A+",         "((A)", "B*A*B", "A-B*A+B", "C",
                                          "",    "a + b", "((((A))))*B", "A*(B+A)*B-A"};
      const std::string text = texts[round % 12];
      std::u16string s(text.begin(), text.end()), post;
      std::int16_t r = -1;
      const int st = static_cast<int>(lib.StrToPost(s, post, r));
      std::printf("post '%s': %d %d", text.c_str(), st, r);
      for (char16_t ch : post) std::printf(" %04x", static_cast<unsigned>(ch));
      std::int16_t na = n, ma = m, nb = n, mb = m, nc = 0, mc = 0, rr = -1;
      if (round % 3 == 0) nb = m, mb = n;
      auto a = matrix(na, ma, true), b = matrix(nb, mb, true), c = matrix(na > nb ? na : nb, ma > mb ? ma : mb, false);
      std::printf(" calc: %d", static_cast<int>(lib.CalcPost(post, a, b, c, na, ma, nb, mb, nc, mc, rr)));
      std::printf(" %d %d %d %d %d %d %d", na, ma, nb, mb, nc, mc, rr);
      print("c", c);
      std::printf("\n");
    }
  }
  return 0;
}
