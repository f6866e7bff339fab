// The exact values beside the shown result: the cells' and the determinant panel's tool tips, the
// descriptions screen readers read, "Копировать точно", and how long numbers are shortened on screen.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "exact_values.h"
#include "grid_menus.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// Each window test fills the grids, presses "=" and then compares what the exact values add to the
// rounded result: tool tips, accessible descriptions and the clipboard. The exact values arrive
// after the result is shown, so the tip helpers wait for a tip that is not empty. That works for a
// second press only because the press empties the old tips first. The last test needs no window
// and checks the shortening of long numbers directly.
class ExactValuesTest : public WindowFixture {
 public:
  // The tool tip of a result cell once the exact values have come.
  QString cellTip(int row, int col) {
    QTableWidget* g = grid("Grid3");
    // The wait keeps events running for up to ten seconds. On a timeout the test is marked failed
    // but goes on with an empty tip.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g->item(row, col)->toolTip().isEmpty(); }, 10000));
    return g->item(row, col)->toolTip();
  }
  QString determinantTip() {
    QLabel* value = label("LabelDet");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !value->toolTip().isEmpty(); }, 10000));
    return value->toolTip();
  }
  // Runs the result grid's entry "Копировать точно" and gives the clipboard.
  QString copyExactly() {
    // A known text goes in first, so a copy that does nothing cannot pass on what an earlier copy
    // left.
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    QMenu menu;
    form().menus().fill_menu(MatrixId::result, menu);
    // The entry is found by its place, last in the menu; the text check below guards that.
    QAction* exact = menu.actions().constLast();
    EXPECT_EQ(exact->text(), QStringLiteral("Копировать точно"));
    EXPECT_TRUE(exact->isEnabled());
    exact->trigger();
    return QApplication::clipboard()->text();
  }
};

TEST_F(ExactValuesTest, TheInversesCellsShowReducedFractionsAndCopyThem) {
  chooseMode(5);
  // The determinant is 3*7 - 1*2 = 19, so the inverse is 7, -1, -2, 3, each over 19.
  fillMatrix("Grid1", {{"3", "1"}, {"2", "7"}});
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"0,368421", "-0,05263158"}, {"-0,1052632", "0,1578947"}}));
  const QString tip = cellTip(1, 1);
  EXPECT_TRUE(tip.startsWith(QStringLiteral("Точное значение: 7/19\nОтносительная погрешность округления: ")))
      << tip.toStdString();
  EXPECT_EQ(cellTip(2, 1).section(u'\n', 0, 0), QStringLiteral("Точное значение: -2/19"));
  // What a screen reader reads as the cell's description.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid("Grid3"));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  // Row and column 0 hold the grid's headers, so 1, 2 is the matrix's upper right cell, -1/19.
  QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
  ASSERT_NE(cell, nullptr);
  const QString description = cell->text(QAccessible::Description);
  EXPECT_TRUE(description.startsWith(QStringLiteral("Точное значение: -1/19. "))) << description.toStdString();
  EXPECT_EQ(copyExactly(), QStringLiteral("7/19\t-1/19\n-2/19\t3/19"));

  // The next press forgets the old values at once, and the new ones follow.
  chooseMode(1);
  fillMatrix("Grid2", {{"1", "1"}, {"1", "1"}});
  pressEquals();
  // Checked before any wait: a leftover tip would end the wait in cellTip at once with the old
  // fraction.
  EXPECT_TRUE(grid("Grid3")->item(1, 1)->toolTip().isEmpty());
  EXPECT_EQ(cellTip(1, 1), QStringLiteral("Точное значение: 4\nПоказано без округления"));
  EXPECT_EQ(copyExactly(), QStringLiteral("4\t2\n3\t8"));
}

TEST_F(ExactValuesTest, TheDeterminantsTipShowsWhatTheRoundingCost) {
  chooseMode(4);
  // The first term 4097 * 4097 is rounded to 32 bits: 8193 instead of 8194.
  fillMatrix("Grid1", {{"4097", "4095"}, {"4097", "4097"}});
  pressEquals();
  // 4097 * 4097 = 16785409 is odd and above 2^24, so it becomes 16785408; less 4095 * 4097 =
  // 16777215 that leaves 8193.
  EXPECT_EQ(label("LabelDet")->text(), QStringLiteral("8193"));
  EXPECT_EQ(determinantTip(), QStringLiteral("Точное значение: 8194\nОтносительная погрешность округления: 1,2E-04"));
  EXPECT_EQ(control("FrameDet")->toolTip(), determinantTip());
  EXPECT_EQ(label("LabelDet")->accessibleDescription(),
            QStringLiteral("Точное значение: 8194. Относительная погрешность округления: 1,2E-04"));
}

TEST_F(ExactValuesTest, AnInverseOfARoundedZeroDeterminantSaysSo) {
  chooseMode(5);
  fillMatrix("Grid1", {{"4097", "4097"}, {"4097", "4097"}});
  pressEquals();
  EXPECT_TRUE(grid("Grid3")->isVisible());  // 32 bits see the determinant -1
  // Waiting for this tip also ensures that the entry below is disabled for want of an exact
  // inverse, not because the values are still to come.
  EXPECT_TRUE(cellTip(2, 2).startsWith(QStringLiteral("Точный определитель равен 0")));
  QMenu menu;
  form().menus().fill_menu(MatrixId::result, menu);
  EXPECT_FALSE(menu.actions().constLast()->isEnabled());
}

TEST_F(ExactValuesTest, LongWholeNumbersAreShortenedOnScreenAndCopiedWhole) {
  chooseMode(6);
  setSize("TextN", "1");
  setSize("TextM", "1");
  enterText("TextExpr", "A*A*A*A*A");
  fillMatrix("Grid1", {{"32767"}});
  pressEquals();
  // The digits are cut, not rounded: 3,7773167… shows as 3,777316.
  EXPECT_EQ(cellTip(1, 1).section(u'\n', 0, 0), QStringLiteral("Точное значение: 3,777316…E+22 (цифр: 23)"));
  EXPECT_EQ(copyExactly(), QStringLiteral("37773167607267111108607"));
}

TEST(ExactOnScreen, PartsBeyondTwentyDigitsAreShortened) {
  // The default locale belongs to the whole process, so it is kept here and put back at the end.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // Builds the number digit by digit as x * 10 + digit, so its length is not bound by a built-in
  // integer; the sign is applied last.
  const auto number = [](const char* digits) {
    quorril::ExactNumber x(0), ten(10);
    for (const char* p = digits + (digits[0] == '-' ? 1 : 0); *p != 0; ++p) {
      EXPECT_EQ(quorril::exact_multiply(x, ten, x), quorril::Status::ok);
      EXPECT_EQ(quorril::exact_add(x, quorril::ExactNumber(*p - '0'), x), quorril::Status::ok);
    }
    if (digits[0] == '-') {
      EXPECT_EQ(quorril::exact_subtract(quorril::ExactNumber(0), x, x), quorril::Status::ok);
    }
    return x;
  };
  const struct {
    quorril::ExactNumber value;
    QString shown;
  } cases[] = {
      {number("12345678901234567890"), "12345678901234567890"},
      {number("-123456789012345678901"), "-1,234567…E+20 (цифр: 21)"},
      {number("1000000000000000000000000"), "1,000000…E+24 (цифр: 25)"},
  };
  // Twenty digits stay whole and twenty-one are shortened; the minus sign is not counted.
  for (const auto& c : cases) EXPECT_EQ(exact_on_screen(c.value), c.shown);
  quorril::ExactNumber fraction;
  ASSERT_EQ(quorril::exact_divide(quorril::ExactNumber(7), number("100000000000000000000001"), fraction),
            quorril::Status::ok);
  // Numerator and denominator are shortened separately, so the 7 stays as it is.
  EXPECT_EQ(exact_on_screen(fraction), QStringLiteral("7/1,000000…E+23 (цифр: 24)"));
  QLocale::setDefault(previous);
}

}  // namespace
}  // namespace tolvane::testing
