// Fuzz target for the nine methods over arbitrary arguments: sizes negative, zero, at the
// 16-bit limits or large; arrays of any length, empty or never allocated, sometimes one array
// passed for two parameters; elements of any bit pattern.
//
// Every call must end with one of the two errors or succeed, write its output only on
// success, leave alone every array it only reads and every element past what it may write.
// Where the literal model of literal_models.h is affordable, status, output and every element of
// every array must also be exactly the model's. The first input byte picks the method.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "expression_checks.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "literal_models.h"

namespace {

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

using Arrays = std::array<FlatMatrix, 3>;

struct Outcome {
  Status status = Status::ok;
  std::int16_t code = fuzz::kUnsetOutput;
  float value = fuzz::from_bits(fuzz::kSentinelBits);
};

// Which array of the three each array parameter gets: mostly its own, sometimes the one of an
// earlier parameter.
struct Roles {
  int first = 0, second = 1, third = 2;
};

Roles take_roles(FuzzedDataProvider& in, bool three) {
  Roles roles;
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 5: roles.second = roles.first; break;
    case 6: (three ? roles.third : roles.second) = roles.first; break;
    case 7:
      if (three) roles.third = roles.second;
      break;
    default: break;
  }
  return roles;
}

// The elements of a count formed from 16-bit values: none when it is not positive, and no
// more than any method can reach.
std::size_t reachable(long count) { return count > 0 ? fuzz::element_count(count, 1) : 0; }

// Runs the library on one copy of the arrays and, when `modelled`, the model on another.
// Array `written` (or none, -1) is the only one the method may write, in its first `writable`
// elements.
template <class Library, class Model>
void run(const Arrays& start, int written, std::size_t writable, bool modelled, Library library, Model model) {
  Arrays got_arrays = start;
  Outcome got;
  library(got_arrays, got);
  FUZZ_CHECK(fuzz::known_status(got.status));
  if (got.status != Status::ok) {
    FUZZ_CHECK(got.code == fuzz::kUnsetOutput && fuzz::bits(got.value) == fuzz::kSentinelBits);
  }
  for (int k = 0; k < 3; ++k) {
    FUZZ_CHECK(fuzz::untouched_from(start[k], got_arrays[k], k == written ? writable : 0));
  }
  if (!modelled) return;

  Arrays want_arrays = start;
  Outcome want;
  model(want_arrays, want);
  FUZZ_CHECK(got.status == want.status);
  FUZZ_CHECK(got.code == want.code);
  FUZZ_CHECK(fuzz::same_float(got.value, want.value));
  for (int k = 0; k < 3; ++k) FUZZ_CHECK(fuzz::same_array(got_arrays[k], want_arrays[k]));
}

void elementwise(FuzzedDataProvider& in, bool difference) {
  const std::int16_t n = fuzz::take_size(in);
  const std::int16_t m = fuzz::take_size(in);
  const long count = long{n} * m;
  const std::size_t elements = count <= 32767 ? reachable(count) : 0;
  const Roles roles = take_roles(in, true);
  const Arrays start{fuzz::take_array(in, elements), fuzz::take_array(in, elements), fuzz::take_array(in, elements)};
  const auto call = [&](auto method) {
    return [&, method](Arrays& x, Outcome& out) {
      out.status = method(x[roles.first], x[roles.second], x[roles.third], n, m);
    };
  };
  if (difference) {
    run(start, roles.third, elements, true, call([](auto&... args) { return MatrClass{}.razn_matr(args...); }),
        call([](auto&... args) { return literal::razn_matr(args...); }));
  } else {
    run(start, roles.third, elements, true, call([](auto&... args) { return MatrClass{}.sum_matr(args...); }),
        call([](auto&... args) { return literal::sum_matr(args...); }));
  }
}

void product(FuzzedDataProvider& in) {
  const std::int16_t na = fuzz::take_size(in);
  std::int16_t ma = fuzz::take_size(in);
  const std::int16_t mb = fuzz::take_size(in);
  // Bounded work: at most about 32768 multiply-adds per input.
  if (na > 0 && ma > 0 && mb > 0 && long{na} * ma * mb > (1L << 15)) ma = 1;
  const Roles roles = take_roles(in, true);
  const Arrays start{fuzz::take_array(in, fuzz::element_count(na, ma)),
                     fuzz::take_array(in, fuzz::element_count(ma, mb)),
                     fuzz::take_array(in, fuzz::element_count(na, mb))};
  run(
      start, roles.third, fuzz::element_count(na, mb), true,
      [&](Arrays& x, Outcome& out) {
        out.status = MatrClass{}.umn_matr(x[roles.first], x[roles.second], x[roles.third], na, ma, mb);
      },
      [&](Arrays& x, Outcome& out) {
        out.status = literal::umn_matr(x[roles.first], x[roles.second], x[roles.third], na, ma, mb);
      });
}

void sign(FuzzedDataProvider& in) {
  const std::int16_t x = in.ConsumeBool() ? fuzz::take_size(in) : in.ConsumeIntegral<std::int16_t>();
  const std::int16_t y = in.ConsumeBool() ? fuzz::take_size(in) : in.ConsumeIntegral<std::int16_t>();
  run(
      Arrays{}, -1, 0, true, [&](Arrays&, Outcome& out) { out.status = MatrClass{}.zn(x, y, out.code); },
      [&](Arrays&, Outcome& out) { out.status = literal::zn(x, y, out.code); });
}

void minor(FuzzedDataProvider& in) {
  const std::int16_t n = fuzz::take_size(in);
  const bool in_range = n > 0 && in.ConsumeIntegralInRange(0, 3) != 0;
  const std::int16_t i = in_range ? in.ConsumeIntegralInRange<std::int16_t>(0, n - 1) : fuzz::take_size(in);
  const std::int16_t j = in_range ? in.ConsumeIntegralInRange<std::int16_t>(0, n - 1) : fuzz::take_size(in);
  const Roles roles = take_roles(in, false);
  // With i and j in range the minor fills (n-1)^2 elements; out of range its indices
  // (n-1)*r + c can reach r = c = n-1.
  const std::size_t writable = n < 1 ? 0 : reachable(long{n - 1} * (n - 1) + (in_range ? 0 : n));
  const Arrays start{fuzz::take_array(in, reachable(long{n} * n)), fuzz::take_array(in, writable), FlatMatrix()};
  run(
      start, roles.second, writable, true,
      [&](Arrays& x, Outcome& out) { out.status = MatrClass{}.Mij(i, j, x[roles.first], x[roles.second], n); },
      [&](Arrays& x, Outcome& out) { out.status = literal::Mij(i, j, x[roles.first], x[roles.second], n); });
}

// An order and its matrix. The expansion's cost is only paid when a holds all n*n elements,
// which the first minor tests; such orders are kept small enough for the fast method.
std::int16_t take_order(FuzzedDataProvider& in, FlatMatrix& a, std::int16_t largest) {
  std::int16_t n = fuzz::take_size(in);
  a = fuzz::take_array(in, reachable(long{n} * n));
  const bool complete = n >= 1 && a.allocated() && a.size() >= static_cast<std::size_t>(n) * n;
  if (complete && n > largest && n <= 181) n = static_cast<std::int16_t>(largest - n % 5);
  return n;
}

// Whether the literal expansion ends quickly: a small order, an order that fails or gives 0
// before any minor, or an a that the first minor finds too short.
bool model_affordable(const FlatMatrix& a, std::int16_t n, std::int16_t largest_modelled) {
  if (n <= largest_modelled || n >= 182) return true;
  return !a.allocated() || a.size() < static_cast<std::size_t>(n) * n;
}

void determinant(FuzzedDataProvider& in) {
  Arrays start;
  const std::int16_t n = take_order(in, start[0], 12);
  run(
      start, -1, 0, model_affordable(start[0], n, 7),
      [&](Arrays& x, Outcome& out) { out.status = MatrClass{}.det_matr(x[0], n, out.value); },
      [&](Arrays& x, Outcome& out) { out.status = literal::det_matr(x[0], n, out.value); });
}

void inverse(FuzzedDataProvider& in) {
  Arrays start;
  const std::int16_t n = take_order(in, start[0], 9);
  const Roles roles = take_roles(in, false);
  start[1] = fuzz::take_array(in, reachable(long{n} * n));
  run(
      start, roles.second, n >= 1 ? reachable(long{n} * n) : 0, model_affordable(start[0], n, 6),
      [&](Arrays& x, Outcome& out) {
        out.status = MatrClass{}.obrat_matr(x[roles.first], x[roles.second], n, out.code);
      },
      [&](Arrays& x, Outcome& out) { out.status = literal::obrat_matr(x[roles.first], x[roles.second], n, out.code); });
}

// A text over the characters of the language, their lower case, a space and anything else.
std::u16string take_text(FuzzedDataProvider& in, std::size_t longest) {
  static constexpr char16_t kCharacters[] = {u'A', u'B', u'+', u'-', u'*', u'(', u')', u'a', u'b', u' '};
  std::u16string text(in.ConsumeIntegralInRange<std::size_t>(0, longest), u' ');
  for (char16_t& c : text)
    c = in.ConsumeIntegralInRange(0, 9) != 0 ? in.PickValueInArray(kCharacters) : in.ConsumeIntegral<char16_t>();
  return text;
}

void translation(FuzzedDataProvider& in) { fuzz::check_str_to_post(take_text(in, 64)); }

void evaluation(FuzzedDataProvider& in) {
  fuzz::Evaluation start;
  start.s = take_text(in, 64);
  start.na = fuzz::take_size(in);
  start.ma = fuzz::take_size(in);
  start.nb = fuzz::take_size(in);
  start.mb = fuzz::take_size(in);
  start.nc = fuzz::take_size(in);
  start.mc = fuzz::take_size(in);
  // Bounded work: operand slots of at most 401 elements (larger products fail at once).
  const long bound = long{start.nc} * start.mc;
  if (bound > 400 && bound <= 32767) {
    start.nc = static_cast<std::int16_t>(start.nc % 21);
    start.mc = static_cast<std::int16_t>(start.mc % 21);
  }
  start.a = fuzz::take_array(in, reachable(long{start.na} * start.ma));
  start.b = fuzz::take_array(in, reachable(long{start.nb} * start.mb));
  start.c = fuzz::take_array(in, reachable(long{start.nc} * start.mc));
  fuzz::check_calc_post(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t method = data[0] % 9;
  FuzzedDataProvider in(data + 1, size - 1);
  switch (method) {
    case 0: elementwise(in, false); break;
    case 1: elementwise(in, true); break;
    case 2: product(in); break;
    case 3: sign(in); break;
    case 4: minor(in); break;
    case 5: determinant(in); break;
    case 6: inverse(in); break;
    case 7: translation(in); break;
    default: evaluation(in); break;
  }
  return 0;
}
