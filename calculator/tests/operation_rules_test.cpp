// The rules of each operation: what shows and takes input, which sizes follow others, and the
// result's size; and the sizes a matrix opened into A or B must have.

#include <gtest/gtest.h>

#include <ostream>

#include "rules/operation_rules.h"

namespace tolvane {
namespace {

// The controls, by what they do: sign, B shown, rows of B, columns of B, columns of A, expression.
struct Controls {
  bool sign, b, rows_b, cols_b, cols_a, expression;
  // One comparison covers all six flags, so a single wrong control fails the case.
  friend bool operator==(const Controls&, const Controls&) = default;
};

// Sizes run rows of A, columns of A, rows of B, columns of B. For the sum, given {3, 4, 2, 5}
// becomes tied {3, 4, 3, 4}: A keeps its size and B takes it. The expected nc and mc count only
// when sizing is not never; the zeros in the other cases are not compared.
struct RulesCase {
  const char* name;
  Operation k;
  InputSizes given;
  Controls controls;
  InputSizes tied;
  std::int16_t nc, mc;
  ResultSizing sizing;
};
// GoogleTest finds this overload by the argument's type and prints the case name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.name; }

// The given sizes mostly break the rule on purpose, so that the tie has something to change. In
// the product, A is 2 x 3 and B 7 x 5: the rows of B become 3, its columns stay 5, and the result
// is 2 x 5.
const RulesCase kRules[] = {
    {"SumTiesBToA",
     Operation::addition,
     {3, 4, 2, 5},
     {true, true, false, false, true, false},
     {3, 4, 3, 4},
     3,
     4,
     ResultSizing::on_change},
    {"DifferenceTiesBToA",
     Operation::subtraction,
     {1, 7, 9, 9},
     {true, true, false, false, true, false},
     {1, 7, 1, 7},
     1,
     7,
     ResultSizing::on_change},
    {"ProductTiesRowsOfBToColumnsOfA",
     Operation::multiplication,
     {2, 3, 7, 5},
     {true, true, false, true, true, false},
     {2, 3, 3, 5},
     2,
     5,
     ResultSizing::on_change},
    {"DeterminantMakesASquareAndKeepsB",
     Operation::determinant,
     {3, 4, 2, 5},
     {false, false, false, false, false, false},
     {3, 3, 2, 5},
     0,
     0,
     ResultSizing::never},
    {"InverseMakesASquare",
     Operation::inverse,
     {4, 2, 6, 1},
     {false, false, false, false, false, false},
     {4, 4, 6, 1},
     4,
     4,
     ResultSizing::on_change},
    {"ExpressionTiesNothingAndSizesAtThePress",
     Operation::expression,
     {2, 3, 3, 2},
     {false, true, true, true, true, true},
     {2, 3, 3, 2},
     3,
     3,
     ResultSizing::on_press},
    {"NoOperationTiesNothing",
     Operation::none,
     {2, 2, 5, 5},
     {false, false, false, false, false, false},
     {2, 2, 5, 5},
     0,
     0,
     ResultSizing::never},
};

class OperationRulesTest : public ::testing::TestWithParam<RulesCase> {};

TEST_P(OperationRulesTest, ShowsTiesAndSizesTheResult) {
  const RulesCase& c = GetParam();
  const OperationRules r = operation_rules(c.k, c.given);
  // The values are matched to the fields of Controls by position. All are bool, so a swapped pair
  // would still compile and compare the wrong controls.
  const Controls controls{r.sign_shown,        r.b_shown,           r.rows_of_b_open,
                          r.columns_of_b_open, r.columns_of_a_open, r.expression_shown};
  EXPECT_EQ(controls, c.controls);
  // B must keep its sizes even while hidden: the determinant turns A from 3 x 4 into 3 x 3 and
  // leaves B at 2 x 5.
  EXPECT_EQ(r.sizes, c.tied);
  // A size is marked tied exactly where the rule changed it or could have.
  EXPECT_EQ(r.rows_of_b_tied, !r.rows_of_b_open && r.b_shown);
  EXPECT_EQ(r.columns_of_b_tied, !r.columns_of_b_open && r.b_shown);
  // A closed columns field is not enough to mean tied: with no operation it is closed too, yet
  // nothing is tied. So the two operations that need a square A are named here.
  EXPECT_EQ(r.columns_of_a_tied, c.k == Operation::determinant || c.k == Operation::inverse);
  EXPECT_EQ(r.result_sizing, c.sizing);
  if (c.sizing != ResultSizing::never) {
    EXPECT_EQ(r.nc, c.nc);
    EXPECT_EQ(r.mc, c.mc);
  }
  // The rules applied again change nothing.
  EXPECT_EQ(operation_rules(c.k, r.sizes).sizes, r.sizes);
}

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, OperationRulesTest, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

struct NeededCase {
  const char* name;
  Operation k;
  MatrixId which;
  std::int16_t rows;  // of the matrix going in
  // Rows, then columns; 0 leaves that dimension free. The product needs {3, 0} of B: as many rows
  // as A has columns, with any number of columns.
  NeededSize need;
};
void PrintTo(const NeededCase& c, std::ostream* os) { *os << c.name; }

// A is 2 x 3 and B 4 x 5 throughout.
const NeededCase kNeeded[] = {
    {"AIsFreeForTheSum", Operation::addition, MatrixId::a, 7, {0, 0}},
    {"BMustBeOfASizeForTheSum", Operation::addition, MatrixId::b, 7, {2, 3}},
    {"BMustBeOfASizeForTheDifference", Operation::subtraction, MatrixId::b, 7, {2, 3}},
    {"BRowsMustBeColumnsOfAForTheProduct", Operation::multiplication, MatrixId::b, 7, {3, 0}},
    {"AIsFreeForTheProduct", Operation::multiplication, MatrixId::a, 7, {0, 0}},
    {"AMustBeSquareForTheDeterminant", Operation::determinant, MatrixId::a, 7, {0, 7}},
    {"AMustBeSquareForTheInverse", Operation::inverse, MatrixId::a, 5, {0, 5}},
    {"BIsFreeWhereItIsNotUsed", Operation::inverse, MatrixId::b, 5, {0, 0}},
    {"BothAreFreeForTheExpression", Operation::expression, MatrixId::b, 7, {0, 0}},
    {"TheResultTakesNoMatrix", Operation::addition, MatrixId::result, 7, {0, 0}},
};

class NeededSizeTest : public ::testing::TestWithParam<NeededCase> {};

TEST_P(NeededSizeTest, IsWhatTheOperationTies) {
  const NeededCase& c = GetParam();
  // The sizes passed are those before the matrix goes in. B being 4 x 5 now does not count: for
  // the sum it must be 2 x 3, like A. The incoming rows matter only for a square A, where 7 rows
  // call for 7 columns.
  EXPECT_EQ(needed_size(c.k, {2, 3, 4, 5}, c.which, c.rows), c.need);
}

INSTANTIATE_TEST_SUITE_P(Matrices, NeededSizeTest, ::testing::ValuesIn(kNeeded),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane
