// The exact methods and ExactNumber's arithmetic: known values, the cases where
// 32 bits lose digits, pivots that need a row swap, singular matrices and the
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "quorril/quorril.h"

namespace quorril {
namespace {

// Turns exact values into their text() form, so an expectation can list fractions as strings and a
// mismatch prints readable numbers.
std::vector<std::string> Texts(const std::vector<ExactNumber>& values) {
  std::vector<std::string> texts;
  for (const ExactNumber& v : values) texts.push_back(v.text());
  return texts;
}

// Uses EXPECT_EQ because gtest's ASSERT macros need a function returning void. If exact_det fails,
// the failure is recorded and the text of the default number, "0", comes back.
std::string Det(FlatMatrix a, std::int16_t n) {
  MatrClass matr;
  ExactNumber d;
  EXPECT_EQ(matr.exact_det(a, n, d), Status::ok);
  return d.text();
}

// x^k, exactly.
std::string Power(std::int64_t x, int k) {
  // Starts from 1, so k = 0 gives "1". In the loop p is both factor and result, so exact_multiply
  // must cope with its output being one of its inputs.
  ExactNumber p(1);
  for (int i = 0; i < k; ++i) EXPECT_EQ(exact_multiply(p, ExactNumber(x), p), Status::ok);
  return p.text();
}

// The first rounding case in numbers: 4097 * 4097 = 16785409 is odd and above 2^24, so a float
// holds 16785408; less 4095 * 4097 = 16777215 that leaves 8193, not 8194. In the 0.1f case the
// determinant is 134217730/2^27 - 1 = 2/2^27 = 1/2^26. Order 0 counts as determinant 0 here, not
// as the empty product 1.
TEST(ExactDeterminant, KnownValues) {
  const struct {
    FlatMatrix a;
    std::int16_t n;
    std::string det;
  } cases[] = {
      {{5}, 1, "5"},
      {{-0.0f}, 1, "0"},
      {{3, 1, 2, 7}, 2, "19"},
      {{2, 0, 1, 1, 3, 2, 1, 1, 2}, 3, "6"},
      // 32 bits give 8193 and -1: the first term's rounding.
      {{4097, 4095, 4097, 4097}, 2, "8194"},
      {{4097, 4097, 4097, 4097}, 2, "0"},
      // Zero pivots that need a row swap, at the start and further down.
      {{0, 1, 1, 0}, 2, "-1"},
      {{1, 2, 3, 2, 4, 7, 1, 5, 2}, 3, "-3"},
      {{0, 0, 1, 0, 1, 0, 1, 0, 0}, 3, "-1"},
      {{0, 0, 0, 1, 2, 3, 4, 5, 6}, 3, "0"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, "0"},
      // Elements that are not whole count at their exact value.
      {{0.5f, 0, 0, 0.25f}, 2, "1/8"},
      {{0.1f, 1, 1, 10}, 2, "1/67108864"},  // 0.1f is 13421773/2^27
      {{}, 0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Det(c.a, c.n), c.det) << c.n;
}

TEST(ExactDeterminant, LargeOrdersAreWholeAndBeyond64Bits) {
  // 32767 * I of order 25: 32767^25, 113 digits. Then the rows of a triangular
  // matrix shuffled: its determinant is the product of the diagonal with the
  // permutation's sign.
  const int n = 25;
  std::vector<float> scaled(n * n, 0.0f);
  for (int i = 0; i < n; ++i) scaled[i * n + i] = 32767;
  EXPECT_EQ(Det(FlatMatrix(scaled), n), Power(32767, n));

  // The seed is fixed, yet the numbers drawn may differ between standard libraries. That does no
  // harm, since the expected product is taken from the elements actually drawn.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> element(-32768, 32767);
  std::vector<float> triangular(n * n, 0.0f);
  std::vector<int> diagonal(n);
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) triangular[i * n + j] = static_cast<float>(element(random));
    // Whole numbers up to 2^15 in size are exact as floats, so casting back loses nothing.
    diagonal[i] = static_cast<int>(triangular[i * n + i]);
  }
  // Reverse the rows: 12 swaps for order 25, an even permutation.
  std::vector<float> reversed(n * n);
  // Row i takes row n - 1 - i and the middle row stays. The first row then has a value only in its
  // last column, so elimination meets a zero pivot at once. An order with an odd number of swaps,
  // such as 26 or 27 with 13, would need the expected product negated.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) reversed[i * n + j] = triangular[(n - 1 - i) * n + j];
  }
  ExactNumber product(1);
  for (int d : diagonal) ASSERT_EQ(exact_multiply(product, ExactNumber(d), product), Status::ok);
  EXPECT_EQ(Det(FlatMatrix(reversed), n), product.text());
}

// Expected inverses are listed row by row and fully reduced. For 4 7 / 2 6 the determinant is 10,
// so the adjugate 6 -7 / -2 4 becomes 3/5, -7/10, -1/5, 2/5.
TEST(ExactInverse, ReducedFractionsWithPositiveDenominators) {
  const struct {
    FlatMatrix a;
    std::int16_t n;
    std::vector<std::string> inverse;
  } cases[] = {
      {{3, 1, 2, 7}, 2, {"7/19", "-1/19", "-2/19", "3/19"}},
      {{4, 7, 2, 6}, 2, {"3/5", "-7/10", "-1/5", "2/5"}},
      {{1, 2, 3, 4}, 2, {"-2", "1", "3/2", "-1/2"}},
      {{3}, 1, {"1/3"}},
      {{-4}, 1, {"-1/4"}},
      {{0, 1, 1, 0}, 2, {"0", "1", "1", "0"}},
      {{2, 0, 1, 1, 3, 2, 1, 1, 2}, 3, {"2/3", "1/6", "-1/2", "0", "1/2", "-1/2", "-1/3", "-1/3", "1"}},
      // Only exactly: 32 bits see the determinant -1 and invert it.
      {{4097, 4095, 4097, 4097}, 2, {"1/2", "-4095/8194", "-1/2", "1/2"}},
      {{0.5f, 0, 0, 0.25f}, 2, {"2", "0", "0", "4"}},
  };
  for (const auto& c : cases) {
    MatrClass matr;
    // A copy for each case keeps the table unchanged whatever the call does to its argument.
    FlatMatrix a = c.a;
    ExactMatrix b;
    std::int16_t r = 0;
    ASSERT_EQ(matr.exact_inverse(a, c.n, b, r), Status::ok);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b.rows, c.n);
    EXPECT_EQ(b.cols, c.n);
    EXPECT_EQ(Texts(b.values), c.inverse);
  }
}

TEST(ExactInverse, SingularLeavesTheResultAlone) {
  for (FlatMatrix a : {FlatMatrix{1, 2, 2, 4}, FlatMatrix{4097, 4097, 4097, 4097}, FlatMatrix{0}}) {
    MatrClass matr;
    // The 1 by 1 matrix holding 9 is a marker: were b resized, cleared or partly written, the
    // comparison below would fail.
    ExactMatrix b{1, 1, {ExactNumber(9)}};
    std::int16_t r = 0;
    // The order follows from the element count, 4 giving 2 and 1 giving 1; lround keeps a root
    // slightly below the whole number from being cut down.
    const auto n = static_cast<std::int16_t>(std::lround(std::sqrt(static_cast<double>(a.size()))));
    ASSERT_EQ(matr.exact_inverse(a, n, b, r), Status::ok);
    // A singular matrix is an answer, not a failure: the status stays ok and only r tells, so
    // callers have to check both.
    EXPECT_EQ(r, -1);
    EXPECT_EQ(b, (ExactMatrix{1, 1, {ExactNumber(9)}}));
  }
  MatrClass matr;
  // The empty matrix counts as singular, in line with its determinant of 0.
  FlatMatrix none;
  ExactMatrix b;
  std::int16_t r = 0;
  ASSERT_EQ(matr.exact_inverse(none, 0, b, r), Status::ok);
  EXPECT_EQ(r, -1);
}

TEST(ExactInverse, TimesTheMatrixIsTheIdentity) {
  const int n = 7;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> element(-32768, 32767);
  std::vector<float> values(n * n);
  for (float& v : values) v = static_cast<float>(element(random));
  MatrClass matr;
  FlatMatrix a(values);
  ExactMatrix b;
  std::int16_t r = 0;
  ASSERT_EQ(matr.exact_inverse(a, n, b, r), Status::ok);
  // Must stop the test here: without an inverse b.values would be empty and the indexing below out
  // of range.
  ASSERT_EQ(r, 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      ExactNumber sum;
      for (int k = 0; k < n; ++k) {
        ExactNumber term;
        // The elements are whole, so the cast to 64 bits is exact and the whole product is
        // computed without rounding.
        ASSERT_EQ(exact_multiply(ExactNumber(static_cast<std::int64_t>(values[i * n + k])), b.values[k * n + j], term),
                  Status::ok);
        ASSERT_EQ(exact_add(sum, term, sum), Status::ok);
      }
      // Comparing text also requires the sum to be reduced: an unreduced 19/19 would not read "1".
      EXPECT_EQ(sum.text(), i == j ? "1" : "0") << i << ", " << j;
    }
  }
}

// Minors are plain determinants without the alternating cofactor sign. For the first matrix they
// are 4, -1 and -3, and the expansion 2 * 4 - 1 * (-1) + 1 * (-3) gives its determinant 6.
TEST(ExactMinors, FirstColumnAndAllCofactors) {
  MatrClass matr;
  FlatMatrix a{2, 0, 1, 1, 3, 2, 1, 1, 2};
  std::vector<ExactNumber> first;
  ASSERT_EQ(matr.exact_first_column_minors(a, 3, first), Status::ok);
  EXPECT_EQ(Texts(first), (std::vector<std::string>{"4", "-1", "-3"}));

  // Minors are stored at the position of the element they belong to, not transposed: for 4 7 / 2 6
  // the first row is 6, 2. The minor of an order 1 matrix is 1, although exact_det gives 0 for
  // order 0.
  const struct {
    FlatMatrix a;
    std::int16_t n;
    std::vector<std::string> minors;
  } cases[] = {
      {{4, 7, 2, 6}, 2, {"6", "2", "7", "4"}},
      {{7}, 1, {"1"}},
      // Singular: the minors come one by one, whatever the rank.
      {{1, 2, 2, 4}, 2, {"4", "2", "2", "1"}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, {"-3", "-6", "-3", "-6", "-12", "-6", "-3", "-6", "-3"}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, {"0", "0", "0", "0", "0", "0", "0", "0", "0"}},
      // A row swap in the elimination changes no sign of a minor.
      {{0, 1, 2, 1, 0, 3, 4, -3, 8}, 3, {"9", "-4", "-3", "14", "-8", "-4", "3", "-2", "-1"}},
  };
  for (const auto& c : cases) {
    FlatMatrix m = c.a;
    ExactMatrix out;
    ASSERT_EQ(matr.exact_cofactor_dets(m, c.n, out), Status::ok);
    EXPECT_EQ(Texts(out.values), c.minors) << c.n;
    std::vector<ExactNumber> column;
    ASSERT_EQ(matr.exact_first_column_minors(m, c.n, column), Status::ok);
    // The minor of element (i, 0) stands at i * n in the full table, so both methods must agree on
    // it.
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(column[i].text(), c.minors[i * c.n]);
  }
}

TEST(ExactArithmetic, SumDifferenceAndProduct) {
  MatrClass matr;
  ExactMatrix c;
  FlatMatrix a{32767, -32768, 1, 2}, b{32767, -32768, 3, 4};
  ASSERT_EQ(matr.exact_sum_matr(a, b, 2, 2, c), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"65534", "-65536", "4", "6"}));
  ASSERT_EQ(matr.exact_razn_matr(a, b, 2, 2, c), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"0", "0", "-2", "-2"}));

  // 32 bits: 16777218 (exact too) and 0 (the running sum's rounding).
  FlatMatrix x{1, 97 * 257}, y{1, 673};
  // 97 * 257 * 673 = 16777217 = 2^24 + 1, which no 32-bit float can hold, while the sum with 1 can
  // be held.
  ASSERT_EQ(matr.exact_umn_matr(x, y, 1, 2, 1, c), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"16777218"}));
  FlatMatrix p{4096, 1, -4096}, q{4096, 1, 4096};
  // The running sum is 2^24, then 2^24 + 1, then 1. In 32 bits the middle value falls back to 2^24
  // and the 1 is lost.
  ASSERT_EQ(matr.exact_umn_matr(p, q, 1, 3, 1, c), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"1"}));
  FlatMatrix u{1, 2, 3, 4, 5, 6}, v{7, 8, 9, 10, 11, 12};
  ASSERT_EQ(matr.exact_umn_matr(u, v, 2, 3, 2, c), Status::ok);
  EXPECT_EQ(c.rows, 2);
  EXPECT_EQ(c.cols, 2);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"58", "64", "139", "154"}));
  // An inner size of 0: every element 0.
  ASSERT_EQ(matr.exact_umn_matr(u, v, 2, 0, 2, c), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"0", "0", "0", "0"}));
}

TEST(ExactPostfix, ResultAndIntermediates) {
  MatrClass matr;
  FlatMatrix a{1, 2, 3, 4}, b{0, 1, 1, 0};
  std::u16string s = u"ABA*+B-";
  ExactMatrix c;
  std::vector<ExactMatrix> steps;
  std::int16_t r = 0;
  // The postfix reads A + B * A - B. B swaps the rows of A, giving 3 4 / 1 2; adding A gives 4 6 /
  // 4 6; subtracting B gives 4 5 / 3 6. Each operator leaves one entry in steps, in order of
  // evaluation.
  ASSERT_EQ(matr.exact_calc_post(s, a, b, 2, 2, 2, 2, c, steps, r), Status::ok);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"4", "5", "3", "6"}));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(Texts(steps[0].values), (std::vector<std::string>{"3", "4", "1", "2"}));
  EXPECT_EQ(Texts(steps[1].values), (std::vector<std::string>{"4", "6", "4", "6"}));
  EXPECT_EQ(steps[2], c);

  // A long chain of products leaves 64 bits, and 32 bits long before.
  FlatMatrix big{32767};
  // Ten operands come before the nine operators, so all ten are pending at once. B does not occur,
  // so its size plays no part.
  std::u16string chain = u"AAAAAAAAAA*********";
  ASSERT_EQ(matr.exact_calc_post(chain, big, b, 1, 1, 2, 2, c, steps, r), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{Power(32767, 10)}));

  // Only operands: the last one is the result.
  std::u16string just = u"A B";
  ASSERT_EQ(matr.exact_calc_post(just, a, b, 2, 2, 2, 2, c, steps, r), Status::ok);
  EXPECT_EQ(Texts(c.values), (std::vector<std::string>{"0", "1", "1", "0"}));
  // The call before left the steps of nine products here, so an empty list shows that old steps
  // are cleared.
  EXPECT_TRUE(steps.empty());

  // Sizes that do not fit: -1, nothing written.
  FlatMatrix wide{1, 2, 3, 4, 5, 6};
  std::u16string sum = u"AB+";
  const ExactMatrix before = c;
  // 2 by 2 plus 2 by 3 is reported through r with status ok, unlike the malformed strings in
  // ExactFailures, which fail by status.
  ASSERT_EQ(matr.exact_calc_post(sum, a, wide, 2, 2, 2, 3, c, steps, r), Status::ok);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(c, before);
}

TEST(ExactFailures, StatusesAndNothingWritten) {
  MatrClass matr;
  const float inf = std::numeric_limits<float>::infinity();
  // short3 has 8 elements, one too few for order 3.
  FlatMatrix infinite{1, inf, 2, 3}, nan{std::nanf(""), 1, 1, 1}, short3(8), none;
  ExactNumber d(42);
  EXPECT_EQ(matr.exact_det(infinite, 2, d), Status::overflow);
  EXPECT_EQ(matr.exact_det(nan, 2, d), Status::overflow);
  EXPECT_EQ(matr.exact_det(short3, 3, d), Status::index_out_of_range);
  EXPECT_EQ(matr.exact_det(none, 1, d), Status::index_out_of_range);
  // 183 * 183 = 33489 is above 32767. The matrix is too short as well, so this also fixes which
  // failure is reported first.
  EXPECT_EQ(matr.exact_det(short3, 183, d), Status::overflow);
  // d still holds its starting value after five failed calls.
  EXPECT_EQ(d, ExactNumber(42));

  ExactMatrix c;
  std::vector<ExactNumber> column;
  std::int16_t r = 7;
  EXPECT_EQ(matr.exact_inverse(short3, 3, c, r), Status::index_out_of_range);
  EXPECT_EQ(matr.exact_cofactor_dets(infinite, 2, c), Status::overflow);
  EXPECT_EQ(matr.exact_first_column_minors(none, 2, column), Status::index_out_of_range);
  EXPECT_EQ(matr.exact_sum_matr(short3, short3, 3, 3, c), Status::index_out_of_range);
  EXPECT_EQ(matr.exact_sum_matr(short3, short3, 200, 200, c), Status::overflow);
  EXPECT_EQ(matr.exact_umn_matr(infinite, short3, 2, 2, 2, c), Status::overflow);
  EXPECT_EQ(r, 7);
  EXPECT_TRUE(c.values.empty());

  std::vector<ExactMatrix> steps;
  FlatMatrix a{1};
  // An operator short of one operand, one with none, an empty string, and 32 operands in a row,
  // too many where ten still pass.
  for (std::u16string s :
       {std::u16string(u"A+"), std::u16string(u"+"), std::u16string(u""), std::u16string(32, u'A')}) {
    EXPECT_EQ(matr.exact_calc_post(s, a, a, 1, 1, 1, 1, c, steps, r), Status::index_out_of_range);
  }
}

TEST(ExactNumbers, ArithmeticAndConversions) {
  ExactNumber q;
  // The sign moves to the numerator, so the denominator stays positive.
  ASSERT_EQ(exact_divide(ExactNumber(7), ExactNumber(-19), q), Status::ok);
  EXPECT_EQ(q.numerator(), "-7");
  EXPECT_EQ(q.denominator(), "19");
  EXPECT_EQ(q.sign(), -1);
  EXPECT_FALSE(q.whole());
  ASSERT_EQ(exact_add(q, ExactNumber(1), q), Status::ok);
  EXPECT_EQ(q.text(), "12/19");
  // Both operands and the result are the same object, the strictest case of aliasing.
  ASSERT_EQ(exact_subtract(q, q, q), Status::ok);
  EXPECT_EQ(q, ExactNumber());
  EXPECT_EQ(exact_divide(ExactNumber(1), ExactNumber(0), q), Status::overflow);
  EXPECT_EQ(q, ExactNumber());
  EXPECT_EQ(exact_compare(ExactNumber(-3), ExactNumber(2)), -1);
  // The magnitude 2^63 does not fit a signed 64-bit integer, so negating the value in that type
  // would overflow.
  EXPECT_EQ(exact_to_double(ExactNumber(INT64_MIN)), -0x1p63);

  const struct {
    float value;
    std::string text;
  } floats[] = {{0.75f, "3/4"},
                {-0.0f, "0"},
                {16777216.0f, "16777216"},
                {0x1p-149f, "1/" + Power(2, 149)},
                {0x1p100f, Power(2, 100)},
                {-2.5f, "-5/2"}};
  for (const auto& f : floats) {
    ASSERT_EQ(exact_from_float(f.value, q), Status::ok);
    EXPECT_EQ(q.text(), f.text);
  }
  EXPECT_EQ(exact_from_float(std::numeric_limits<float>::infinity(), q), Status::overflow);
}

// The difference is rounded minus exact, while relative and ulps are sizes without sign. Floats
// near 16777217 are 2 apart, so an error of 1 is half a unit; near 8194 they are 2^-10 apart,
// which makes it 1024. At exact 0 the unit is 2^-149 and the relative error infinite, unless the
// rounded value is 0 too.
TEST(ExactNumbers, RoundingError) {
  const struct {
    ExactNumber exact;
    float rounded;
    std::string difference;
    double relative, ulps;
  } cases[] = {
      {ExactNumber(16777217), 16777216.0f, "-1", 1.0 / 16777217, 0.5},
      {ExactNumber(8194), 8193.0f, "-1", 1.0 / 8194, 1024},
      {ExactNumber(6), 6.0f, "0", 0, 0},
      {ExactNumber(0), 0.0f, "0", 0, 0},
      {ExactNumber(0), -1.0f, "-1", std::numeric_limits<double>::infinity(), 0x1p149},
  };
  for (const auto& c : cases) {
    RoundingError e;
    ASSERT_EQ(rounding_error(c.exact, c.rounded, e), Status::ok);
    EXPECT_EQ(e.difference.text(), c.difference);
    EXPECT_DOUBLE_EQ(e.relative, c.relative);
    EXPECT_DOUBLE_EQ(e.ulps, c.ulps);
  }
  // 7/19 against its nearest float: below half a unit.
  ExactNumber seven19;
  ASSERT_EQ(exact_divide(ExactNumber(7), ExactNumber(19), seven19), Status::ok);
  RoundingError e;
  ASSERT_EQ(rounding_error(seven19, 7.0f / 19.0f, e), Status::ok);
  // 19 is no power of two, so no float equals 7/19 and the error cannot be 0; a correctly rounded
  // division keeps it within half a unit.
  EXPECT_GT(e.ulps, 0);
  EXPECT_LE(e.ulps, 0.5);
  EXPECT_NEAR(e.relative, std::fabs(double{7.0f / 19.0f} - 7.0 / 19.0) / (7.0 / 19.0), 1e-15);
  EXPECT_EQ(rounding_error(seven19, std::numeric_limits<float>::infinity(), e), Status::overflow);
}

}  // namespace
}  // namespace quorril
