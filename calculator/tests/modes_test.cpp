// The six operation modes: the sizes each one derives, the controls it shows and enables, and the
// reshaping of the input grids.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <ostream>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// A freshly shaped n x m grid: "0" in every element, numbered headers.
Table shaped(int n, int m) {
  return withHeaders(Table(std::size_t(n), std::vector<QString>(std::size_t(m), QStringLiteral("0"))));
}

struct ModeCase {
  const char* name;
  int operation;
  const char* sign;  // caption of Label2 afterwards
  std::int16_t na, ma, nb, mb, nc, mc;
  bool signShown, bShown, rowsOfBEnabled, colsOfBEnabled, colsOfAEnabled, expressionShown;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Every case starts from A 2 x 3 and B 4 x 5, typed in the Expression mode, where the sizes are
// independent; nc and mc are still 2 x 2 from the start-up's Addition.
const ModeCase kModes[] = {
    {"Addition", 1, "+", 2, 3, 2, 3, 2, 3, true, true, false, false, true, false},
    {"Subtraction", 2, "-", 2, 3, 2, 3, 2, 3, true, true, false, false, true, false},
    {"Multiplication", 3, "x", 2, 3, 3, 5, 2, 5, true, true, false, true, true, false},
    {"Determinant", 4, "+", 2, 2, 4, 5, 2, 2, false, false, false, false, false, false},
    {"Inverse", 5, "+", 2, 2, 4, 5, 2, 2, false, false, false, false, false, false},
    {"Expression", 6, "+", 2, 3, 4, 5, 2, 2, false, true, true, true, true, true},
};

class ModeTest : public WindowFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, DerivesSizesAndReshapesTheWindow) {
  const ModeCase& c = GetParam();
  chooseMode(6);
  setSize("TextN", "2");
  setSize("TextM", "3");
  setSize("TextN2", "4");
  setSize("TextM2", "5");
  chooseMode(c.operation);

  const WindowState& s = state();
  EXPECT_EQ(static_cast<int>(s.operation), c.operation);
  EXPECT_EQ(s.na, c.na);
  EXPECT_EQ(s.ma, c.ma);
  EXPECT_EQ(s.nb, c.nb);
  EXPECT_EQ(s.mb, c.mb);
  EXPECT_EQ(s.nc, c.nc);
  EXPECT_EQ(s.mc, c.mc);
  // The fields show the sizes the mode derived.
  EXPECT_EQ(box("TextN")->text(), QString::number(c.na));
  EXPECT_EQ(box("TextM")->text(), QString::number(c.ma));
  EXPECT_EQ(box("TextN2")->text(), QString::number(c.nb));
  EXPECT_EQ(box("TextM2")->text(), QString::number(c.mb));

  EXPECT_EQ(label("Label2")->text(), QString::fromLatin1(c.sign));
  EXPECT_EQ(control("Label2")->isVisible(), c.signShown);
  for (const char* name : {"Grid2", "TextN2", "TextM2", "LabelX2"}) {
    EXPECT_EQ(control(name)->isVisible(), c.bShown) << name;
  }
  EXPECT_EQ(control("TextN2")->isEnabled(), c.rowsOfBEnabled);
  EXPECT_EQ(control("TextM2")->isEnabled(), c.colsOfBEnabled);
  EXPECT_EQ(control("TextM")->isEnabled(), c.colsOfAEnabled);
  EXPECT_TRUE(control("TextN")->isEnabled());
  EXPECT_EQ(control("TextExpr")->isVisible(), c.expressionShown);

  // Both input grids follow the sizes, Grid2 also while it is hidden.
  EXPECT_EQ(cells("Grid1"), shaped(c.na, c.ma));
  EXPECT_EQ(cells("Grid2"), shaped(c.nb, c.mb));
  // Only the button of the mode is selected.
  for (int k = 1; k <= 6; ++k) {
    auto* option = qobject_cast<QAbstractButton*>(control(QStringLiteral("Option%1").arg(k)));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->isChecked(), k == c.operation) << "Option" << k;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ModeTest, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

using ReshapeTest = WindowFixture;

TEST_F(ReshapeTest, GrowingKeepsElementsAndShrinkingDropsThem) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  setSize("TextN", "3");
  setSize("TextM", "3");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "0"}, {"3", "4", "0"}, {"0", "0", "0"}}));
  // In Addition B follows A.
  EXPECT_EQ(cells("Grid2"), shaped(3, 3));

  fillMatrix("Grid1", {{"1", "2", "5"}, {"3", "4", "6"}, {"7", "8", "9"}});
  setSize("TextN", "2");
  setSize("TextM", "2");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  setSize("TextN", "3");
  setSize("TextM", "3");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "0"}, {"3", "4", "0"}, {"0", "0", "0"}}));
}

TEST_F(ReshapeTest, DeterminantMakesASquareAndDropsTheLastColumn) {
  setSize("TextN", "3");
  setSize("TextM", "4");
  fillMatrix("Grid1", {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}});
  chooseMode(4);
  EXPECT_EQ(state().ma, 3);
  EXPECT_EQ(box("TextM")->text(), QStringLiteral("3"));
  EXPECT_FALSE(control("TextM")->isEnabled());
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "3"}, {"5", "6", "7"}, {"9", "10", "11"}}));
  // Back in Addition the columns of A stay at 3 and the dropped column comes back as zeros.
  chooseMode(1);
  setSize("TextM", "4");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "3", "0"}, {"5", "6", "7", "0"}, {"9", "10", "11", "0"}}));
}

TEST_F(ReshapeTest, AResultStaysOnTheScreenAcrossModeSwitches) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  const Table result = cells("Grid3");
  for (int k : {4, 6, 3, 1}) {
    chooseMode(k);
    EXPECT_TRUE(control("Grid3")->isVisible()) << "after Option" << k;
    EXPECT_EQ(cells("Grid3"), result) << "after Option" << k;
  }
  chooseMode(4);
  pressEquals();
  for (int k : {1, 5, 6}) {
    chooseMode(k);
    EXPECT_TRUE(control("FrameDet")->isVisible()) << "after Option" << k;
  }
}

// The arrow keys move the selection within the option group; the mode follows the selected button.
TEST_F(ReshapeTest, SelectingAnOptionByKeyboardSwitchesTheMode) {
  click("Option1");
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
    press(key);
    int selected = 0;
    for (int k = 1; k <= 6; ++k) {
      auto* option = qobject_cast<QAbstractButton*>(control(QStringLiteral("Option%1").arg(k)));
      ASSERT_NE(option, nullptr);
      if (option->isChecked()) selected = k;
    }
    EXPECT_NE(selected, 0);
    EXPECT_EQ(static_cast<int>(state().operation), selected) << "after key " << key;
    EXPECT_EQ(control("TextExpr")->isVisible(), selected == 6);
  }
}

// Each arrow key goes through all six buttons in the Tab order, wrapping around, and selects
// the button it reaches as a click does.
TEST_F(ReshapeTest, ArrowKeysGoThroughTheSixOperationsInTheTabOrder) {
  struct Walk {
    Qt::Key key;
    std::vector<int> visited;  // the buttons reached by six presses from Option1
  };
  for (const Walk& walk : {Walk{Qt::Key_Right, {2, 3, 4, 5, 6, 1}}, Walk{Qt::Key_Down, {2, 3, 4, 5, 6, 1}},
                           Walk{Qt::Key_Left, {6, 5, 4, 3, 2, 1}}, Walk{Qt::Key_Up, {6, 5, 4, 3, 2, 1}}}) {
    click("Option1");
    for (int expected : walk.visited) {
      press(walk.key);
      SCOPED_TRACE(::testing::Message() << "key " << walk.key << " to Option" << expected);
      const QString name = QStringLiteral("Option%1").arg(expected);
      EXPECT_TRUE(hasFocus(name));
      EXPECT_TRUE(qobject_cast<QAbstractButton*>(control(name))->isChecked());
      EXPECT_EQ(static_cast<int>(state().operation), expected);
      EXPECT_EQ(control("TextExpr")->isVisible(), expected == 6);
    }
  }
}

// At its 30 characters the expression field says that it is full, in its tool tip and to a
// screen reader; one character fewer and it says nothing.
TEST_F(ReshapeTest, TheFullExpressionFieldSaysSo) {
  chooseMode(6);
  auto* field = qobject_cast<QLineEdit*>(control("TextExpr"));
  ASSERT_NE(field, nullptr);
  const QString full = QStringLiteral("Выражение заполнено: не более 30 символов.");
  click("TextExpr");
  press(Qt::Key_End);
  EXPECT_TRUE(field->toolTip().isEmpty());
  typeText(QStringLiteral("+A+B+A+B+A+B+A+B+A+B+A+B"));  // 7 + 24 characters: the last is dropped
  EXPECT_EQ(field->text().size(), 30);
  EXPECT_EQ(field->toolTip(), full);
  EXPECT_EQ(field->accessibleDescription(), full);
  press(Qt::Key_Backspace);
  EXPECT_TRUE(field->toolTip().isEmpty());
  EXPECT_TRUE(field->accessibleDescription().isEmpty());
}

}  // namespace
}  // namespace tolvane::testing
