// The "=" command in all six modes: result grid, determinant panel, no-inverse panel, messages.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "order_bounds.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// Sets the four sizes in the Expression mode, where all four fields take input, switches to the
// operation (which derives the dependent sizes), then fills the grids and the expression.
struct Arrange {
  // The operation is the number handed to chooseMode: 1 adds, 2 subtracts, 3 multiplies, 4 gives
  // the determinant, 5 the inverse and 6 evaluates the expression.
  int operation;
  // A has na rows and ma columns, B has nb rows and mb columns.
  int na, ma, nb, mb;
  Table a, b;
  QString expression;  // Expression mode only; empty keeps the box's text
};

class ComputeFixture : public WindowFixture {
 public:
  using WindowFixture::WindowFixture;
  // The order matters: sizes go in while all four fields accept them, and elements go in last,
  // when the chosen operation has settled the grid sizes. An empty table leaves its grid as it is,
  // which in a new window means zeros.
  void prepare(const Arrange& s) {
    chooseMode(6);
    setSize("TextN", QString::number(s.na));
    setSize("TextM", QString::number(s.ma));
    setSize("TextN2", QString::number(s.nb));
    setSize("TextM2", QString::number(s.mb));
    // An empty string cannot be entered this way, so the test of an empty expression types it into
    // the box itself.
    if (!s.expression.isEmpty()) enterText("TextExpr", s.expression);
    chooseMode(s.operation);
    fillMatrix("Grid1", s.a);
    fillMatrix("Grid2", s.b);
  }
  // Qt counts a widget as visible even when a sibling covers it completely. This tells whether it
  // is shown, not whether the user can see it.
  bool shown(const char* name) const { return control(name)->isVisible(); }
};

struct ResultCase {
  const char* name;
  Arrange setup;
  Table result;  // Grid3's matrix part
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

// Worked values: the 2 x 3 by 3 x 1 product has 1*1 + 2*0 + 3*(-1) = -2 and 4 - 6 = -2. 32767
// squared is 1073676289, cut to seven digits as 1,073676E+09. 2151 * 4649 is exactly 9999999, the
// largest whole value still shown without an exponent, while 1000 * 10000 is the first with one.
// For (a+b)*a the sum is 6 8 / 10 12, so the first element is 6*1 + 8*3 = 30.
const ResultCase kResults[] = {
    {"Addition", {1, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}}, {}}, {{"6", "8"}, {"10", "12"}}},
    {"Subtraction",
     {2, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"5", "7"}, {"9", "11"}}, {}},
     {{"-4", "-5"}, {"-6", "-7"}}},
    {"MultiplicationTwoByThreeTimesThreeByOne",
     {3, 2, 3, 3, 1, {{"1", "2", "3"}, {"4", "5", "6"}}, {{"1"}, {"0"}, {"-1"}}, {}},
     {{"-2"}, {"-2"}}},
    {"MultiplicationBeyondSevenDigitsShowsTheExponentForm",
     {3, 1, 1, 1, 1, {{"32767"}}, {{"32767"}}, {}},
     {{"1,073676E+09"}}},
    // Whole values show as integers below ten million and in the exponent form from there on.
    {"TenMillionIsTheFirstExponentForm",
     {3, 3, 1, 1, 2, {{"1000"}, {"2151"}, {"-1000"}}, {{"10000", "4649"}}, {}},
     {{"1E+07", "4649000"}, {"2,151E+07", "9999999"}, {"-1E+07", "-4649000"}}},
    {"NegativeZeroShowsAsZero", {3, 1, 1, 1, 1, {{"-1"}}, {{"0"}}, {}}, {{"0"}}},
    {"InverseWithDecimals", {5, 2, 2, 2, 2, {{"4", "7"}, {"2", "6"}}, {}, {}}, {{"0,6", "-0,7"}, {"-0,2", "0,4"}}},
    {"InverseWithSevenDigits", {5, 2, 2, 2, 2, {{"3", "0"}, {"0", "-1"}}, {}, {}}, {{"0,3333333", "0"}, {"0", "-1"}}},
    {"ExpressionOfTheStartUp",
     {6, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}}, {}},
     {{"19", "30"}, {"27", "42"}}},
    {"ExpressionInLowerCaseWithParentheses",
     {6, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}}, "(a+b)*a"},
     {{"30", "44"}, {"46", "68"}}},
    // C is sized 3 x 3 for the call; the product is 2 x 2 and the grid shows that.
    {"ExpressionShapesTheResultAfterTheCall",
     {6, 2, 3, 3, 2, {{"1", "2", "3"}, {"4", "5", "6"}}, {{"1", "0"}, {"0", "1"}, {"1", "1"}}, "A*B"},
     {{"4", "5"}, {"10", "11"}}},
    // Elements are rounded to whole numbers, halves to the even neighbour, before the library sees them.
    {"ElementsRoundHalvesToEven",
     {1, 2, 2, 2, 2, {{"2,5", "3,5"}, {"-2,5", "2,7"}}, {}, {}},
     {{"2", "4"}, {"-2", "3"}}},
};

// Joins the window fixture with a parameter, as the fixture already brings the gtest base class.
class ResultTest : public ComputeFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, ShowsTheResultMatrixInGrid3) {
  const ResultCase& c = GetParam();
  prepare(c.setup);
  pressEquals();
  ASSERT_TRUE(shown("Grid3"));
  EXPECT_FALSE(shown("FrameObrat"));
  // Headers number the rows and columns.
  EXPECT_EQ(cells("Grid3"), withHeaders(c.result));
  // The state keeps the shape of the result that came back, which in expression mode can differ
  // from the size reserved before the call.
  EXPECT_EQ(state().nc, static_cast<int>(c.result.size()));
  EXPECT_EQ(state().mc, static_cast<int>(c.result.at(0).size()));
  // Data columns are at least 1000 twips wide (wider for wider texts), the header column 300.
  EXPECT_GE(grid("Grid3")->columnWidth(1), 66);
  // At 15 twips to the pixel, 1000 twips are 66 whole pixels and 300 twips are 20.
  EXPECT_EQ(grid("Grid3")->columnWidth(0), 20);
  // The same press again gives the same display: nothing accumulates.
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), c.result);
}

INSTANTIATE_TEST_SUITE_P(EveryMatrixResult, ResultTest, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeterminantCase {
  const char* name;
  Table a;
  // The exact text of the label, in a locale with a decimal comma.
  const char* shown;
};
void PrintTo(const DeterminantCase& c, std::ostream* os) { *os << c.name; }

// The elements are rounded before the determinant is taken: 2,5 becomes 2 and 3,5 becomes 4, so
// the value is 8 and not 8,75. 300 * 300 = 90000 no longer fits 16 bits but has fewer than eight
// digits, so it shows without an exponent.
const DeterminantCase kDeterminants[] = {
    {"TwoByTwo", {{"1", "2"}, {"3", "4"}}, "-2"},
    {"Zero", {{"0", "0"}, {"0", "0"}}, "0"},
    {"ThreeByThree", {{"2", "0", "0"}, {"0", "3", "0"}, {"0", "0", "-4"}}, "-24"},
    {"HalvesOfElementsRoundToEven", {{"2,5", "0"}, {"0", "3,5"}}, "8"},
    // Beyond the 16-bit range the value is shown in the float form of the result grid.
    {"BeyondSixteenBits", {{"300", "0"}, {"0", "300"}}, "90000"},
    {"BeyondSevenDigits", {{"32767", "0"}, {"0", "32767"}}, "1,073676E+09"},
};

class DeterminantTest : public ComputeFixture, public ::testing::WithParamInterface<DeterminantCase> {};

TEST_P(DeterminantTest, ShowsTheValueInItsPanel) {
  const DeterminantCase& c = GetParam();
  // The order comes from the row count, so each table in the list has to be square.
  const int n = static_cast<int>(c.a.size());
  // B takes no part in a determinant. Its 2 x 2 size just gives the fields valid values.
  prepare({4, n, n, 2, 2, c.a, {}, {}});
  pressEquals();
  EXPECT_EQ(label("LabelDet")->text(), QString::fromUtf8(c.shown));
  EXPECT_TRUE(shown("FrameDet"));
  EXPECT_TRUE(control("LabelDet")->isVisible());
  EXPECT_FALSE(shown("Grid3"));
  EXPECT_FALSE(shown("FrameObrat"));
}

INSTANTIATE_TEST_SUITE_P(Determinants, DeterminantTest, ::testing::ValuesIn(kDeterminants),
                         [](const auto& info) { return std::string(info.param.name); });

using PanelTest = ComputeFixture;

TEST_F(PanelTest, ASingularMatrixShowsTheNoInversePanel) {
  prepare({1, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {}, {}});
  pressEquals();  // a result grid first: the panel must replace it
  ASSERT_TRUE(shown("Grid3"));
  chooseMode(5);
  // The second row is twice the first, so the determinant is 1*4 - 2*2 = 0 and no inverse exists.
  fillMatrix("Grid1", {{"1", "2"}, {"2", "4"}});
  pressEquals();
  EXPECT_TRUE(shown("FrameObrat"));
  EXPECT_TRUE(control("Label5")->isVisible());
  EXPECT_FALSE(shown("Grid3"));
  EXPECT_FALSE(shown("FrameDet"));
}

// Display areas are layered, so this checks stacking order as well as visibility: the old panel is
// still shown after the second press, and the grid has to lie above it.
TEST_F(PanelTest, AResultGridCoversAPanelOfAnEarlierPress) {
  prepare({4, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {}, {}});
  pressEquals();
  ASSERT_TRUE(shown("FrameDet"));
  chooseMode(1);
  pressEquals();
  EXPECT_TRUE(shown("Grid3"));
  EXPECT_TRUE(shown("FrameDet"));  // left as it was, but out of sight behind Grid3
  for (const char* panel : {"FrameDet", "LabelDet"}) {
    const QPoint middle = rectInWindow(control(panel)).center();
    // childAt returns the topmost visible child at a point. Over a table that can be an inner
    // widget such as its viewport, so the check below also accepts descendants of Grid3.
    QWidget* top = window()->childAt(middle);
    ASSERT_NE(top, nullptr) << panel;
    EXPECT_TRUE(top == control("Grid3") || control("Grid3")->isAncestorOf(top))
        << panel << " is covered by " << top->objectName().toStdString();
  }
}

struct ExpressionErrorCase {
  const char* name;
  const char* expression;
  int na, ma, nb, mb;
  const char* message;
};
void PrintTo(const ExpressionErrorCase& c, std::ostream* os) { *os << c.name; }

// The first group fails as text, the size cases fail when evaluated: 2 x 2 plus 3 x 3 have unequal
// shapes, and in 2 x 3 times 2 x 3 the 3 columns of A do not meet the 2 rows of B. The lookalike
// case is written in Cyrillic letters, which are not the names A and B although they look the
// same.
const ExpressionErrorCase kExpressionErrors[] = {
    {"Empty", "", 2, 2, 2, 2, "Ошибка в выражении!"},
    {"DanglingOperator", "A+", 2, 2, 2, 2, "Ошибка в выражении!"},
    {"UnknownName", "A+C", 2, 2, 2, 2, "Ошибка в выражении!"},
    {"UnbalancedParenthesis", "(A+B", 2, 2, 2, 2, "Ошибка в выражении!"},
    {"SumOfUnequalSizes", "A+B", 2, 2, 3, 3, "Ошибка размерности!"},
    {"ProductOfUnfittingSizes", "A*B", 2, 3, 2, 3, "Ошибка размерности!"},
    {"CyrillicLookalikeLetters", "А+В", 2, 2, 2, 2, "Ошибка в выражении!"},
    {"ThirtyOpeningParentheses", "((((((((((((((((((((((((((((((", 2, 2, 2, 2, "Ошибка в выражении!"},
};

class ExpressionErrorTest : public ComputeFixture, public ::testing::WithParamInterface<ExpressionErrorCase> {};

TEST_P(ExpressionErrorTest, ShowsTheMessageAndLeavesTheLastResult) {
  const ExpressionErrorCase& c = GetParam();
  // The plain expression "A" succeeds for any sizes, so there is a real result on display for the
  // failing press to leave alone.
  prepare({6, c.na, c.ma, c.nb, c.mb, {{"1"}}, {{"2"}}, "A"});
  pressEquals();
  // A copy of headers and elements, taken before the failing press so the whole grid can be
  // compared afterwards.
  const Table before = cells("Grid3");
  ASSERT_TRUE(shown("Grid3"));

  enterText("TextExpr", QString::fromUtf8(c.expression));
  expectMessage([&] { pressEquals(); }, QString::fromUtf8(c.message));
  EXPECT_EQ(cells("Grid3"), before);
  EXPECT_TRUE(shown("Grid3"));
  EXPECT_FALSE(shown("FrameDet"));
  EXPECT_FALSE(shown("FrameObrat"));
  EXPECT_EQ(box("TextExpr")->text(), QString::fromUtf8(c.expression));  // the box keeps the text
  // The state is already sized for the call when the evaluation fails: the larger row count and
  // the larger column count of A and B. With 2 x 2 and 3 x 3 that is 3 x 3, while Grid3 goes on
  // showing the earlier result.
  EXPECT_EQ(state().nc, std::max(c.na, c.nb));
  EXPECT_EQ(state().mc, std::max(c.ma, c.mb));
}

INSTANTIATE_TEST_SUITE_P(ExpressionErrors, ExpressionErrorTest, ::testing::ValuesIn(kExpressionErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// A result beyond the float range is a library failure: a message, and the last result stays.
TEST_F(PanelTest, AnOverflowOfTheFloatRangeIsReported) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  const Table before = cells("Grid3");

  // Each further factor multiplies the elements by 10 * 32767, so ten factors reach about 1.4E+54.
  // The largest float is about 3.4E+38.
  prepare({6, 10, 10, 2, 2, {}, {}, "A*A*A*A*A*A*A*A*A*A"});
  fillMatrix("Grid1", Table(10, std::vector<QString>(10, QStringLiteral("32767"))));
  expectMessage([&] { pressEquals(); }, QStringLiteral("Переполнение!"));
  EXPECT_EQ(cells("Grid3"), before);
  EXPECT_TRUE(shown("Grid3"));

  // The determinant of diag(32767, ..., 32767) of order 12 is about 1.5E+54.
  chooseMode(4);
  setSize("TextN", "12");
  // Starts as all zeros so that only the diagonal has to be set; the determinant is then the plain
  // product of the twelve diagonal elements.
  Table diagonal(12, std::vector<QString>(12, QStringLiteral("0")));
  for (std::size_t i = 0; i < 12; ++i) diagonal[i][i] = QStringLiteral("32767");
  fillMatrix("Grid1", diagonal);
  expectMessage([&] { pressEquals(); }, QStringLiteral("Переполнение!"));
  EXPECT_EQ(cells("Grid3"), before);
  EXPECT_TRUE(shown("Grid3"));
  // The failed determinant must not bring up its panel, not even an empty one, in place of the
  // grid.
  EXPECT_FALSE(shown("FrameDet"));
}

TEST_F(PanelTest, OrdersAboveTheBoundsAreRefused) {
  struct Bound {
    int operation;
    int order;
    const char* message;
  };
  const char* const determinant = "Порядок матрицы слишком велик! Определитель вычисляется до порядка 25.";
  const char* const inverse = "Порядок матрицы слишком велик! Обратная матрица вычисляется до порядка 21.";
  // The first order past each bound catches an off-by-one in the check, and 181 repeats it at the
  // size the largest product test uses.
  for (const Bound& b : {Bound{4, kMaxDeterminantOrder + 1, determinant}, Bound{5, kMaxInverseOrder + 1, inverse},
                         Bound{4, 181, determinant}, Bound{5, 181, inverse}}) {
    SCOPED_TRACE(::testing::Message() << "Option" << b.operation << " order " << b.order);
    chooseMode(b.operation);
    setSize("TextN", QString::number(b.order));
    // A matrix of ones is singular at these orders. A press that computed anyway would show a zero
    // determinant or the no-inverse panel, and the checks below would notice.
    fillMatrix("Grid1", Table(std::size_t(b.order), std::vector<QString>(std::size_t(b.order), QStringLiteral("1"))));
    expectMessage([&] { pressEquals(); }, QString::fromUtf8(b.message));
    EXPECT_FALSE(shown("Grid3"));
    EXPECT_FALSE(shown("FrameDet"));
    EXPECT_FALSE(shown("FrameObrat"));
  }
  // Within the bounds the same press computes.
  chooseMode(4);
  setSize("TextN", "3");
  // The determinant is 2*2*2 = 8. It shows that a refusal leaves nothing behind that blocks the
  // next press.
  fillMatrix("Grid1", {{"2", "0", "0"}, {"0", "2", "0"}, {"0", "0", "2"}});
  pressEquals();
  EXPECT_TRUE(shown("FrameDet"));
  EXPECT_EQ(label("LabelDet")->text(), QStringLiteral("8"));
}

TEST_F(PanelTest, TheOrderBoundsThemselvesCompute) {
  // The identity has determinant 1 and is its own inverse, so the expected outcome is known
  // exactly at any order.
  const auto identity = [](int n) {
    Table t(std::size_t(n), std::vector<QString>(std::size_t(n), QStringLiteral("0")));
    for (int i = 0; i < n; ++i) t[std::size_t(i)][std::size_t(i)] = QStringLiteral("1");
    return t;
  };
  chooseMode(4);
  setSize("TextN", QString::number(kMaxDeterminantOrder));
  fillMatrix("Grid1", identity(kMaxDeterminantOrder));
  pressEquals();
  EXPECT_TRUE(shown("FrameDet"));
  EXPECT_EQ(label("LabelDet")->text(), QStringLiteral("1"));

  chooseMode(5);
  // The inverse has its own, separate bound, so the size is set anew after the mode change.
  setSize("TextN", QString::number(kMaxInverseOrder));
  fillMatrix("Grid1", identity(kMaxInverseOrder));
  pressEquals();
  ASSERT_TRUE(shown("Grid3"));
  EXPECT_EQ(matrix("Grid3"), identity(kMaxInverseOrder));
}

TEST_F(PanelTest, TheLargestMatricesCompute) {
  // A column of 181 twos times a row of 181 values of -3. The inner size is 1, so each of the 181
  // x 181 elements is the single product 2 * -3 = -6.
  prepare({3, 181, 1, 1, 181, Table(181, std::vector<QString>{"2"}), {std::vector<QString>(181, "-3")}, {}});
  pressEquals();
  ASSERT_TRUE(shown("Grid3"));
  EXPECT_EQ(cells("Grid3"), withHeaders(Table(181, std::vector<QString>(181, QStringLiteral("-6")))));
}

// A value still in the editor or in a size field counts: leaving it for "=" applies it first.
TEST_F(PanelTest, EqualsTakesTheTextStillBeingTyped) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  clickCell("Grid1", 2, 2);
  // The text is left in the open editor with no Enter or Tab. Pressing "=" has to store it before
  // the grid is read.
  typeText("9");
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"1", "2"}, {"3", "9"}}));
  // The size field is likewise left unconfirmed. Applying it adds a third column of zeros and
  // keeps the elements already there, including the 9.
  enterText("TextM", "3");
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"1", "2", "0"}, {"3", "9", "0"}}));
}

// Enter and keypad Enter on the focused "=" press it as a click does; a held Enter presses once,
// and Enter in a refused cell editor stays the editor's, so "=" is never reached.
TEST_F(PanelTest, EnterOnTheFocusedEqualsPressesIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
    chooseMode(1);
    fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
    // The last element differs between the two rounds, so the expected sum is 12 for one key and
    // 13 for the other. A result left from the first round cannot satisfy the second.
    fillMatrix("Grid2", {{"5", "6"}, {"7", key == Qt::Key_Return ? "8" : "9"}});
    clickCell("Grid2", 2, 2);
    press(Qt::Key_Tab);  // past the hidden editor and expression to "="
    ASSERT_TRUE(hasFocus("Command1"));
    // Moving the focus onto the button must not press it; the result may appear only after the key
    // below.
    EXPECT_FALSE(shown("Grid3"));
    press(key);
    EXPECT_TRUE(shown("Grid3"));
    EXPECT_EQ(matrix("Grid3"), (Table{{"6", "8"}, {"10", key == Qt::Key_Return ? "12" : "13"}}));
    EXPECT_TRUE(hasFocus("Command1"));
    // Puts the grid out of sight again, as the next round starts by expecting no result on
    // display.
    control("Grid3")->hide();
  }

  // A repeat of a held Enter is no further press.
  chooseMode(4);
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  control("Command1")->setFocus();
  // The last argument marks the event as an auto-repeat. A normal key click cannot produce that,
  // so the event is built by hand.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  // sendEvent delivers the event before it returns, so the panel can be checked at once.
  QApplication::sendEvent(control("Command1"), &repeat);
  EXPECT_FALSE(shown("FrameDet"));

  // An editor holding no number keeps the focus: Enter goes on refusing there.
  chooseMode(1);
  clickCell("Grid2", 1, 1);
  typeText("x");
  // Tab tries to leave the editor, the text is refused, and the focus is back in Text2. That is
  // why the Enter that follows is refused there too and never acts as a press of "=".
  expectMessage([&] { press(Qt::Key_Tab); }, QStringLiteral("Введите число!"));
  ASSERT_TRUE(hasFocus("Text2"));
  expectMessage([&] { press(Qt::Key_Return); }, QStringLiteral("Введите число!"));
  EXPECT_FALSE(shown("Grid3"));
  EXPECT_FALSE(shown("FrameDet"));
}

// The record of each press: what was read, what came of it, and where a refusal stopped it.
struct RecordCase {
  const char* name;
  Arrange setup;
  const char* message;  // the message the press shows, or null
  // The full record expected after the press, including the fields that should still have their
  // defaults.
  PressRecord expected;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// The values are listed row by row: the matrix 1 2 / 3 4 is 1, 2, 3, 4.
MatrixValues Values(std::int16_t rows, std::int16_t cols, std::vector<float> values) {
  return {rows, cols, std::move(values)};
}

// Builds the record of an accepted press. Refusal, place and expression keep the defaults of
// PressRecord, so comparing them later also checks that no refusal was noted.
PressRecord Record(Operation op, MatrixValues a, MatrixValues b, PressRecord::Shown shown, MatrixValues result = {},
                   float determinant = 0) {
  PressRecord r;
  r.operation = op;
  r.a = std::move(a);
  r.b = std::move(b);
  r.shown = shown;
  r.result = std::move(result);
  r.determinant = determinant;
  return r;
}

// Takes a finished record by value and adds why and where the press stopped, so the cases can wrap
// one call in the other.
PressRecord Refused(PressRecord r, PressRecord::Refusal why, PressRecord::Place where, QString expression = {}) {
  r.refusal = why;
  r.where = where;
  r.expression = std::move(expression);
  return r;
}

using Shown = PressRecord::Shown;
using Refusal = PressRecord::Refusal;
using Place = PressRecord::Place;

// A refused record shows how far the press got. An order too large is found before either grid is
// read, so both operands are empty. A bad cell in B leaves A filled and B empty. A malformed
// expression comes after both were read. Operands are kept as rounded: 2,5 and -0,6 are stored as
// 2 and -1, giving 2*1 + (-1)*1 = 1. The determinant and inverse cases show that B is recorded
// even when the operation does not use it.
const RecordCase kRecords[] = {
    {"Addition",
     {1, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"5", "6"}, {"7", "8"}}, {}},
     nullptr,
     Record(Operation::addition, Values(2, 2, {1, 2, 3, 4}), Values(2, 2, {5, 6, 7, 8}), Shown::matrix,
            Values(2, 2, {6, 8, 10, 12}))},
    {"OperandsAsRoundedFromTheCells",
     {3, 1, 2, 2, 1, {{"2,5", "-0,6"}}, {{"1"}, {"1"}}, {}},
     nullptr,
     Record(Operation::multiplication, Values(1, 2, {2, -1}), Values(2, 1, {1, 1}), Shown::matrix, Values(1, 1, {1}))},
    {"Determinant",
     {4, 2, 2, 2, 2, {{"1", "2"}, {"3", "4"}}, {{"0", "0"}, {"0", "0"}}, {}},
     nullptr,
     Record(Operation::determinant, Values(2, 2, {1, 2, 3, 4}), Values(2, 2, {0, 0, 0, 0}), Shown::determinant, {},
            -2)},
    {"NoInverse",
     {5, 2, 2, 2, 2, {{"1", "2"}, {"2", "4"}}, {{"0", "0"}, {"0", "0"}}, {}},
     nullptr,
     Record(Operation::inverse, Values(2, 2, {1, 2, 2, 4}), Values(2, 2, {0, 0, 0, 0}), Shown::no_inverse)},
    {"CellOfBNoNumber",
     {1, 1, 2, 1, 2, {{"1", "2"}}, {{"3", "x"}}, {}},
     "Введите число!",
     Refused(Record(Operation::addition, Values(1, 2, {1, 2}), {}, Shown::nothing), Refusal::not_a_number,
             Place::grid_b)},
    {"MalformedExpression",
     {6, 1, 1, 1, 1, {{"1"}}, {{"2"}}, "A+"},
     "Ошибка в выражении!",
     Refused(Record(Operation::expression, Values(1, 1, {1}), Values(1, 1, {2}), Shown::nothing),
             Refusal::bad_expression, Place::expression, QStringLiteral("A+"))},
    {"OrderTooLarge",
     {4, kMaxDeterminantOrder + 1, 1, 1, 1, {}, {}, {}},
     "Порядок матрицы слишком велик! Определитель вычисляется до порядка 25.",
     Refused(Record(Operation::determinant, {}, {}, Shown::nothing), Refusal::order_too_large, Place::sizes)},
};

class RecordTest : public ComputeFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, KeepsWhatThePressReadAndGave) {
  const RecordCase& c = GetParam();
  prepare(c.setup);
  // A null message means the press must succeed. Otherwise the press runs inside expectMessage,
  // which checks the text it shows.
  if (c.message != nullptr) {
    expectMessage([&] { pressEquals(); }, QString::fromUtf8(c.message));
  } else {
    pressEquals();
  }
  const PressRecord& r = form().last_press();
  // The fields are compared one at a time, so a failure names the field that differs.
  EXPECT_EQ(r.operation, c.expected.operation);
  EXPECT_EQ(r.a, c.expected.a);
  EXPECT_EQ(r.b, c.expected.b);
  EXPECT_EQ(r.expression, c.expected.expression);
  EXPECT_EQ(r.refusal, c.expected.refusal);
  EXPECT_EQ(r.where, c.expected.where);
  EXPECT_EQ(r.shown, c.expected.shown);
  EXPECT_EQ(r.result, c.expected.result);
  // Exact comparison is fine here, as the expected determinants are small whole numbers that a
  // float holds exactly.
  EXPECT_EQ(r.determinant, c.expected.determinant);
}

INSTANTIATE_TEST_SUITE_P(Presses, RecordTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the window with a decimal point by passing another locale to the constructor inherited from
// the window fixture.
class DotLocaleComputeTest : public ComputeFixture {
 public:
  DotLocaleComputeTest() : ComputeFixture(englishLocale()) {}
};

TEST_F(DotLocaleComputeTest, ReadsAndWritesWithThePoint) {
  prepare({5, 2, 2, 2, 2, {{"4", "7"}, {"2", "6"}}, {}, {}});
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"0.6", "-0.7"}, {"-0.2", "0.4"}}));
  chooseMode(1);
  // In this mode the empty Grid2 adds zeros, so the result is Grid1 as rounded: 2.5 to 2, 3.5 to 4
  // and -3.5 to -4. The point has to be accepted on input for that.
  fillMatrix("Grid1", {{"2.5", "3.5"}, {"-3.5", "7"}});
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"2", "4"}, {"-4", "7"}}));
}

}  // namespace
}  // namespace tolvane::testing
