#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "quorril/quorril.h"
#include "test_support.h"

namespace {

using quorril::testing::Bits;
using quorril::testing::Filled;

using quorril::FlatMatrix;
using quorril::MatrClass;
using quorril::Status;

constexpr std::int16_t kUntouched = 99;  // result before the call; stays unless the status is ok
constexpr float kOld = -7.0f;            // marks elements of c that must keep their old value
constexpr Status ok = Status::ok, overflow = Status::overflow, out = Status::index_out_of_range;


std::u16string Repeat(const std::u16string& part, std::size_t times) {
  std::u16string s;
  for (std::size_t k = 0; k < times; ++k) s += part;
  return s;
}

const FlatMatrix kNever;  // an array never allocated

// A and B as the window hands them over: R*C elements and one spare.
const FlatMatrix kA2x2{1, 2, 3, 4, 0};
const FlatMatrix kB2x2{0, 1, 1, 0, 0};
const FlatMatrix kA2x3{1, 2, 3, 4, 5, 6, 0};
const FlatMatrix kB3x2{7, 8, 9, 10, 11, 12, 0};
const FlatMatrix kB2x3{1, 1, 1, 1, 1, 1, 0};

struct Case {
  std::string name;
  std::u16string s;
  FlatMatrix a, b, c;
  std::int16_t na, ma, nb, mb, nc, mc;
  Status status;
  std::int16_t result;  // kUntouched: not written
  FlatMatrix expected_c;
  std::int16_t expected_nc, expected_mc;
};

// Runs one case and checks the status, the result, every bit of c (spare elements
// included), nc, mc, and that s, a, b and their sizes were only read.
void Check(Case t) {
  SCOPED_TRACE(t.name);
  const Case before = t;
  std::int16_t result = kUntouched;
  const Status status = MatrClass().CalcPost(t.s, t.a, t.b, t.c, t.na, t.ma, t.nb, t.mb, t.nc, t.mc, result);
  EXPECT_EQ(status, t.status);
  EXPECT_EQ(result, t.result);
  EXPECT_EQ(Bits(t.c), Bits(t.expected_c));
  EXPECT_EQ(t.c.allocated(), t.expected_c.allocated());
  EXPECT_EQ(t.nc, t.expected_nc);
  EXPECT_EQ(t.mc, t.expected_mc);
  EXPECT_TRUE(t.s == before.s);
  EXPECT_EQ(Bits(t.a), Bits(before.a));
  EXPECT_EQ(Bits(t.b), Bits(before.b));
  EXPECT_EQ(t.na, before.na);
  EXPECT_EQ(t.ma, before.ma);
  EXPECT_EQ(t.nb, before.nb);
  EXPECT_EQ(t.mb, before.mb);
}

TEST(CalcPost, EvaluatesPostfixStrings) {
  const FlatMatrix c4 = Filled(5, kOld), c9 = Filled(10, kOld);
  // clang-format off
  const std::vector<Case> cases = {
      {"A alone", u"A", kA2x3, kB3x2, c9, 2, 3, 3, 2, 3, 3, ok, 1, {1, 2, 3, 4, 5, 6, kOld, kOld, kOld, kOld}, 2, 3},
      {"sum", u"AB+", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {1, 3, 4, 4, kOld}, 2, 2},
      {"difference is left - right", u"AB-", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {1, 1, 2, 4, kOld}, 2, 2},
      {"difference, other order", u"BA-", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {-1, -1, -2, -4, kOld}, 2, 2},
      {"product is left * right", u"AB*", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {2, 1, 4, 3, kOld}, 2, 2},
      {"A+B*A-B", u"ABA*+B-", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {4, 5, 3, 6, kOld}, 2, 2},
      // The result is smaller than the bound: nc, mc shrink, the rest of c stays.
      {"2x3 by 3x2 into a 3x3 c", u"AB*", kA2x3, kB3x2, c9, 2, 3, 3, 2, 3, 3, ok, 1,
       {58, 64, 139, 154, kOld, kOld, kOld, kOld, kOld, kOld}, 2, 2},
      {"3x2 by 2x3", u"BA*", kA2x3, kB3x2, c9, 2, 3, 3, 2, 3, 3, ok, 1,
       {39, 54, 69, 49, 68, 87, 59, 82, 105, kOld}, 3, 3},
      {"product then sum", u"AB*AB*+", kA2x3, kB3x2, c9, 2, 3, 3, 2, 3, 3, ok, 1,
       {116, 128, 278, 308, kOld, kOld, kOld, kOld, kOld, kOld}, 2, 2},
      {"lower slots are discarded", u"AB", kA2x3, kB3x2, c9, 2, 3, 3, 2, 3, 3, ok, 1,
       {7, 8, 9, 10, 11, 12, kOld, kOld, kOld, kOld}, 3, 2},
      // Only the five upper-case tokens count.
      {"other characters are skipped", u" A(B)+\t", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {1, 3, 4, 4, kOld}, 2, 2},
      {"lower case is skipped", u"aAbB-b", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1, {1, 1, 2, 4, kOld}, 2, 2},
      // Bits fixed by the product's rounding: the exact term is added before the one
      // rounding, and the running sum is rounded after every term.
      {"exact term added before rounding", u"AB*", {1, 97 * 257}, {1, 673}, {kOld, kOld}, 1, 2, 2, 1, 1, 2, ok, 1,
       {16777218, kOld}, 1, 1},
      {"running sum rounded per term", u"AB*", {4096, 1, -4096}, {4096, 1, 4096}, {kOld, kOld}, 1, 3, 3, 1, 1, 3, ok, 1,
       {0, kOld}, 1, 1},
      {"sum rounded when stored", u"AB+BB+-", {16777216}, {1}, {kOld}, 1, 1, 1, 1, 1, 1, ok, 1, {16777214}, 1, 1},
      {"-0.0 travels unchanged", u"A", {-0.0f}, {1}, {kOld}, 1, 1, 1, 1, 1, 1, ok, 1, {-0.0f}, 1, 1},
      // The bound allows d + 1 elements per matrix (indices 0 to d).
      {"a matrix of d + 1 elements fits", u"AA+", kA2x2, kB2x2, c4, 2, 2, 2, 2, 1, 3, ok, 1, {2, 4, 6, 8, kOld}, 2, 2},
      // Empty and negative shapes copy nothing; d < 0 leaves the slots without elements.
      {"0 x 2 with d < 0", u"AA+", kNever, kNever, kNever, 0, 2, 1, 1, -1, 2, ok, 1, kNever, 0, 2},
      {"-1 x 2 copies nothing", u"A", kNever, kNever, kNever, -1, 2, 1, 1, 2, 2, ok, 1, kNever, -1, 2},
      // B's count is formed only when a B is handled.
      {"nb * mb unused", u"A", {5, 0}, kNever, {kOld, kOld}, 1, 1, 200, 200, 1, 1, ok, 1, {5, kOld}, 1, 1},
  };
  // clang-format on
  for (const Case& t : cases) Check(t);
}

// A size check comes before any copy: -1 leaves c, nc and mc as they were, also after
// earlier operators of the string were carried out.
TEST(CalcPost, UnfittingSizesYieldMinusOneAndLeaveTheResultAlone) {
  const FlatMatrix c9 = Filled(10, kOld);
  struct Reject {
    std::string name;
    std::u16string s;
    FlatMatrix a, b;
    std::int16_t na, ma, nb, mb;
  };
  const std::vector<Reject> rejects = {
      {"sum, columns differ", u"AB+", kA2x2, kB2x3, 2, 2, 2, 3},
      {"difference, rows differ", u"AB-", kA2x2, kB3x2, 2, 2, 3, 2},
      {"difference, columns differ", u"BA-", kA2x2, kB2x3, 2, 2, 2, 3},
      {"product, 2 columns against 3 rows", u"AB*", kA2x2, kB3x2, 2, 2, 3, 2},
      {"square of a non-square matrix", u"AA*", kA2x3, kB3x2, 2, 3, 3, 2},
      {"A+B*A-B with 2x3 and 3x2", u"ABA*+B-", kA2x3, kB3x2, 2, 3, 3, 2},
      {"after a product was carried out", u"AB*A+", kA2x3, kB3x2, 2, 3, 3, 2},
      {"transposed shapes are not equal", u"AB+", kA2x3, kB3x2, 2, 3, 3, 2},
  };
  for (const Reject& r : rejects) {
    Check({r.name, r.s, r.a, r.b, c9, r.na, r.ma, r.nb, r.mb, 3, 3, ok, -1, c9, 3, 3});
  }
}

TEST(CalcPost, StackOfThirtyOneSlots) {
  FlatMatrix a{1, 0}, b{2, 0};
  const std::u16string full = Repeat(u"A", 16) + Repeat(u"B", 15);
  // clang-format off
  const std::vector<Case> cases = {
      {"31 operands, 30 operators", full + Repeat(u"+", 30), a, b, {kOld, kOld}, 1, 1, 1, 1, 1, 1, ok, 1,
       {46, kOld}, 1, 1},
      {"an operator frees a slot", full + u"+A" + Repeat(u"+", 30), a, b, {kOld, kOld}, 1, 1, 1, 1, 1, 1, ok, 1,
       {47, kOld}, 1, 1},
      {"a 32nd matrix", full + u"A" + Repeat(u"+", 31), a, b, {kOld, kOld}, 1, 1, 1, 1, 1, 1, out, kUntouched,
       {kOld, kOld}, 1, 1},
      {"a 32nd empty matrix fails on its sizes", full + u"B", a, b, {kOld, kOld}, 1, 1, 0, 1, 1, 1, out, kUntouched,
       {kOld, kOld}, 1, 1},
  };
  // clang-format on
  for (const Case& t : cases) Check(t);
}

TEST(CalcPost, FailuresLeaveNcAndMc) {
  const FlatMatrix c4 = Filled(5, kOld);
  const FlatMatrix big{1e30f, 0, 0, 1e30f, 0};
  // clang-format off
  const std::vector<Case> cases = {
      {"operator without operands", u"+", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      {"operator with one operand", u"A*", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      {"operator after the stack ran low", u"AB++", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      {"empty string", u"", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      {"no operand in the string", u"ab()", kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      // The element bound d = nc * mc.
      {"an operand past the bound", u"A", kA2x2, kB2x2, c4, 2, 2, 2, 2, 1, 2, out, kUntouched, c4, 1, 2},
      {"a product past the bound", u"BA*", {1, 2}, {3, 4}, c4, 1, 2, 2, 1, 1, 2, out, kUntouched, c4, 1, 2},
      {"d < 0 has no elements", u"A", kA2x2, kB2x2, c4, 2, 2, 2, 2, -2, 2, out, kUntouched, c4, -2, 2},
      {"nc * mc overflows", u"A", kA2x2, kB2x2, c4, 2, 2, 2, 2, 200, 200, overflow, kUntouched, c4, 200, 200},
      {"na * ma overflows", u"A", kA2x2, kB2x2, c4, 200, 200, 2, 2, 2, 2, overflow, kUntouched, c4, 2, 2},
      {"nb * mb overflows", u"AB+", kA2x2, kB2x2, c4, 2, 2, -200, 200, 2, 2, overflow, kUntouched, c4, 2, 2},
      {"na * ma - 1 overflows", u"A", kA2x2, kB2x2, c4, 1, -32768, 2, 2, 2, 2, overflow, kUntouched, c4, 2, 2},
      // The operations' own failures end the evaluation with the same status.
      {"product leaves the float range", u"AA*", big, kB2x2, c4, 2, 2, 2, 2, 2, 2, overflow, kUntouched, c4, 2, 2},
      {"sum leaves the float range", u"AA+", {3e38f, 0}, kB2x2, c4, 1, 1, 2, 2, 2, 2, overflow, kUntouched, c4, 2, 2},
      // Short inputs fail at the first missing element.
      {"short a", u"A", {1, 2, 3}, kB2x2, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      {"b never allocated", u"AB+", kA2x2, kNever, c4, 2, 2, 2, 2, 2, 2, out, kUntouched, c4, 2, 2},
      // A short c fails in the final copy, after nc and mc were set and the elements
      // before the missing one were written.
      {"short c", u"AB+", kA2x2, kB2x2, {kOld, kOld, kOld}, 2, 2, 2, 2, 3, 3, out, kUntouched, {1, 3, 4}, 2, 2},
      {"c never allocated", u"AB*", kA2x3, kB3x2, kNever, 2, 3, 3, 2, 3, 3, out, kUntouched, kNever, 2, 2},
  };
  // clang-format on
  for (const Case& t : cases) Check(t);
}

// The characters of s are counted with a 16-bit counter: 32,766 are handled, 32,767
// fail after the last one, and longer strings fail before the first.
TEST(CalcPost, LongStringsAndTheSixteenBitCounter) {
  const FlatMatrix c4 = Filled(5, kOld);
  // clang-format off
  const std::vector<Case> cases = {
      {"32766 characters", u"AB+" + Repeat(u" ", 32763), kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, ok, 1,
       {1, 3, 4, 4, kOld}, 2, 2},
      {"32767 characters", u"AB+" + Repeat(u" ", 32764), kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, overflow, kUntouched,
       c4, 2, 2},
      {"32767 characters ending in -1", Repeat(u" ", 32764) + u"AB*", kA2x2, kB3x2, c4, 2, 2, 3, 2, 3, 2, ok, -1,
       c4, 3, 2},
      {"32768 characters", u"AB+" + Repeat(u" ", 32765), kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, overflow, kUntouched,
       c4, 2, 2},
      {"40000 characters", u"AB+" + Repeat(u" ", 39997), kA2x2, kB2x2, c4, 2, 2, 2, 2, 2, 2, overflow, kUntouched,
       c4, 2, 2},
  };
  // clang-format on
  for (const Case& t : cases) Check(t);
}

}  // namespace
