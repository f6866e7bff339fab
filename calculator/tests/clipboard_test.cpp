// Copy and paste: the block reader, Ctrl+C on the grids and the determinant panel, Ctrl+V on the
// input grids with its refusals.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <ostream>

#include "clipboard.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// ---- Reading a pasted block -------------------------------------------------------------------

struct BlockCase {
  // A text to split, the room the grid offers, and the rows expected back. Rows are not padded to
  // a common width, so the expected lists may differ in length.
  const char* name;
  QString text;
  int maxRows, maxCols;
  std::vector<QStringList> rows;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// The two gap rules meet in GapCutByTheClippingStays. With two columns, "1\t\t3" gives "1" and an
// empty value, because a value followed the gap before the cut. "4\t\t\t" ends in separators alone
// and shrinks to "4". Lines holding nothing but separators vanish and so do not use up one of the
// rows.
const BlockCase kBlocks[] = {
    {"TabsAndNewlines", "1\t2\n3\t4", 9, 9, {{"1", "2"}, {"3", "4"}}},
    {"WindowsLineEndsAndTrailingNewline", "1\t2\r\n3\t4\r\n", 9, 9, {{"1", "2"}, {"3", "4"}}},
    {"OldMacLineEnds", "1\r2", 9, 9, {{"1"}, {"2"}}},
    {"SemicolonsWithBlanksAround", "1 ; 2;3", 9, 9, {{"1", "2", "3"}}},
    {"RunsOfBlanks", "  1   2 \n 3 4", 9, 9, {{"1", "2"}, {"3", "4"}}},
    {"DecimalCommaIsNoSeparator", "2,5\t-3,5", 9, 9, {{"2,5", "-3,5"}}},
    {"EmptyLinesAndTrailingTabsDropped", "\n1\t2\t\n\n\t\n3", 9, 9, {{"1", "2"}, {"3"}}},
    {"GapInsideARowStaysAnEmptyValue", "1\t\t3\n;2", 9, 9, {{"1", "", "3"}, {"", "2"}}},
    {"ClippedToRowsAndColumns", "1 2 3\n4 5 6\n7 8 9", 2, 2, {{"1", "2"}, {"4", "5"}}},
    {"GapCutByTheClippingStays", "1\t\t3\n4\t\t\t", 2, 2, {{"1", ""}, {"4"}}},
    {"NoBreakSpaceIsNoSeparator", QStringLiteral("1\u00A0000 2"), 9, 9, {{QStringLiteral("1\u00A0000"), "2"}}},
    {"NothingFitsWithoutRoom", "1 2", 0, 5, {}},
    {"EmptyText", "", 9, 9, {}},
};

class BlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockTest, SplitsRowsAndValues) {
  const BlockCase& c = GetParam();
  const std::vector<QStringList> rows = parse_block(c.text, c.maxRows, c.maxCols);
  // Asserted, not just expected: the loop below indexes both vectors by the same counter and would
  // run past the shorter one.
  ASSERT_EQ(rows.size(), c.rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], c.rows[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Clipboard, BlockTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipboardBlock, HugeTextIsReadOnlyAsFarAsItFits) {
  // Twenty million characters on one line and many lines: the reader stops at the grid's size.
  const QString wide = QString(QStringLiteral("7 ")).repeated(10'000'000);
  const std::vector<QStringList> rows = parse_block(wide + u'\n' + wide, 3, 4);
  // Both lines must come back: stopping in the first one after four values still has to leave the
  // reader able to find the second.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (QStringList{"7", "7", "7", "7"}));
}

// ---- The keys on the window ------------------------------------------------------------------

class ClipboardFixture : public WindowFixture {
 protected:
  static QString clipboardText() { return QApplication::clipboard()->text(); }
  static void setClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

  // Ctrl+C or Ctrl+V as a Russian layout sends them: the key carries the Cyrillic letter.
  void pressCyrillic(char16_t letter) {
    // Qt::Key has no names for Cyrillic letters, so the code point is cast to it. That is the
    // value a key event carries for such a letter.
    QTest::sendKeyEvent(QTest::Click, focused(), static_cast<Qt::Key>(letter), QString(QChar(letter)),
                        Qt::ControlModifier);
  }
  // Text1 and Text2 are the cell editors laid over the input grids. A shortcut handled as ordinary
  // typing would open one of them.
  void noEditorOpened() {
    EXPECT_FALSE(control("Text1")->isVisible());
    EXPECT_FALSE(control("Text2")->isVisible());
  }
};

TEST_F(ClipboardFixture, CtrlCOnTheResultCopiesTheShownTextsAsTabSeparatedRows) {
  chooseMode(5);  // the inverse shows decimals with the locale's separator
  // The determinant is 4*6 - 7*2 = 10, so the inverse is 6, -7, -2 and 4 divided by 10, which
  // gives the four decimals expected below.
  fillMatrix("Grid1", {{"4", "7"}, {"2", "6"}});
  pressEquals();
  clickCell("Grid3", 1, 1);
  // Marks the clipboard so that a copy that does nothing fails here, and cannot pass on a text
  // left from an earlier step.
  setClipboard("stale");
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboardText(), QStringLiteral("0,6\t-0,7\n-0,2\t0,4"));

  setClipboard("stale");
  pressCyrillic(u'\u0421');
  EXPECT_EQ(clipboardText(), QStringLiteral("0,6\t-0,7\n-0,2\t0,4"));
}

TEST_F(ClipboardFixture, CtrlCOnAnInputGridCopiesItsMatrixWithoutOpeningTheEditor) {
  fillMatrix("Grid2", {{"1", "-2,5"}, {"3", "4"}});
  clickCell("Grid2", 2, 2);
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboardText(), QStringLiteral("1\t-2,5\n3\t4"));
  noEditorOpened();
  // Focus on the grid itself means a further shortcut or arrow key still acts on the current cell.
  EXPECT_TRUE(hasFocus("Grid2"));
}

TEST_F(ClipboardFixture, CtrlCOnTheDeterminantPanelCopiesTheDeterminant) {
  chooseMode(4);
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  // The value itself, or the panel around it (its caption takes no focus of its own).
  for (const char* target : {"LabelDet", "Label3"}) {
    // Reset for each target, otherwise the second round would pass on the text the first one
    // copied.
    setClipboard("stale");
    click(target);
    // The focus may land on the frame or on a child inside it. Either way the key press below
    // starts within the panel.
    ASSERT_TRUE(hasFocus("FrameDet") || control("FrameDet")->isAncestorOf(focused())) << target;
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("-2")) << target;
  }
}

TEST_F(ClipboardFixture, CtrlVPastesFromTheCurrentCellClippedToTheGrid) {
  setSize("TextN", "3");
  setSize("TextM", "3");
  clickCell("Grid1", 2, 2);
  // From cell (2, 2) of a 3 x 3 grid two rows and two columns remain. So 99 falls past the third
  // column, and the last two lines fall past the third row. The block mixes tabs, blanks and
  // semicolons, as each line is split by its own separators.
  setClipboard("7\t2,5\t99\n-3 40\n5;6\n8\t9");
  press(Qt::Key_V, Qt::ControlModifier);
  // The texts are stored as given, like typed ones; what lies outside the grid is dropped.
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0", "0"}, {"0", "7", "2,5"}, {"0", "-3", "40"}}));
  noEditorOpened();
  // The current cell stays where the paste began and does not move to the end of the block.
  EXPECT_EQ(grid("Grid1")->currentRow(), 2);
  EXPECT_EQ(grid("Grid1")->currentColumn(), 2);

  clickCell("Grid2", 1, 1);
  setClipboard("1 2\n3 4\n");
  pressCyrillic(u'\u041C');
  EXPECT_EQ(matrix("Grid2"), (Table{{"1", "2", "0"}, {"3", "4", "0"}, {"0", "0", "0"}}));
  // The paste goes to the grid with the focus; the other input grid keeps its elements.
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0", "0"}, {"0", "7", "2,5"}, {"0", "-3", "40"}}));

  // The pasted elements are what "=" computes with (2,5 rounds to 2).
  pressEquals();
  // The sum of both grids: the middle element is 7 + 4 = 11, and its right neighbour is 2 + 0
  // after the rounding.
  EXPECT_EQ(matrix("Grid3"), (Table{{"1", "2", "0"}, {"3", "11", "2"}, {"0", "-3", "40"}}));
}

struct RefusedPaste {
  const char* name;
  QString text;
  const char* message;  // what the box says of the first value that is no element
};
void PrintTo(const RefusedPaste& c, std::ostream* os) { *os << c.name; }

// The window fixture is already a gtest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class RefusedPasteTest : public ClipboardFixture, public ::testing::WithParamInterface<RefusedPaste> {};

// A paste is all or nothing: in "5 6 / 7 x" three values are good, yet none of them may be written
// before the fourth is checked.
TEST_P(RefusedPasteTest, ChangesNothingAndSaysSo) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  clickCell("Grid1", 1, 1);
  setClipboard(GetParam().text);
  expectMessage([&] { press(Qt::Key_V, Qt::ControlModifier); }, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  noEditorOpened();
  EXPECT_TRUE(hasFocus("Grid1"));
}

// The message names the first bad value in reading order, with rows and columns counted from 1. A
// number out of range, a wrong decimal separator and an empty gap are refused with the same words.
// "%1%2" has to appear literally, so the value must not be treated as a pattern when the message
// is put together. Sixty digits are shortened with an ellipsis.
const RefusedPaste kRefused[] = {
    {"LetterAfterGoodValues", "5 6\n7 x", "Введите число! Строка 2, столбец 2: «x» — элементы от -32768 до 32767."},
    {"OutOfRange", "40000", "Введите число! Строка 1, столбец 1: «40000» — элементы от -32768 до 32767."},
    {"FirstOfTwoBadValues", "1 1,5E+30\n123456789 4",
     "Введите число! Строка 1, столбец 2: «1,5E+30» — элементы от -32768 до 32767."},
    {"PointInACommaLocale", "2.5", "Введите число! Строка 1, столбец 1: «2.5» — элементы от -32768 до 32767."},
    {"GapInsideARow", "5\t\t6", "Введите число! Строка 1, столбец 2: «» — элементы от -32768 до 32767."},
    {"GroupedThousands", QStringLiteral("1\u00A0000"),
     "Введите число! Строка 1, столбец 1: «1\u00A0000» — элементы от -32768 до 32767."},
    {"PlaceholderInTheValue", "%1%2", "Введите число! Строка 1, столбец 1: «%1%2» — элементы от -32768 до 32767."},
    {"LongValueIsCut", QString(60, u'7'),
     "Введите число! Строка 1, столбец 1: «777777777777777777777777777777777777777…» — элементы от -32768 до 32767."},
};
INSTANTIATE_TEST_SUITE_P(Clipboard, RefusedPasteTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardFixture, ARefusedPasteNamesTheCellTheValueWouldLandOn) {
  setSize("TextN", "3");
  setSize("TextM", "3");
  clickCell("Grid1", 2, 2);
  // The bad value is second in the second line of the block. Counted from the current cell (2, 2)
  // it would land on row 3, column 3, and the message names that place.
  setClipboard("1 2\n3 x");
  expectMessage([&] { press(Qt::Key_V, Qt::ControlModifier); },
                QStringLiteral("Введите число! Строка 3, столбец 3: «x» — элементы от -32768 до 32767."));
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0", "0"}, {"0", "0", "0"}, {"0", "0", "0"}}));
}

TEST_F(ClipboardFixture, ValuesClippedAwayAreNotChecked) {
  clickCell("Grid1", 2, 2);
  // One cell remains from (2, 2) in a 2 x 2 grid, so just "5" is an element. The words beyond it
  // would be refused if checking came before clipping.
  setClipboard("5 header\nfooter");
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0"}, {"0", "5"}}));
}

TEST_F(ClipboardFixture, PasteOnTheResultAndAnEmptyClipboardDoNothing) {
  // Brings up Grid3 with a zero result, so that there is a cell to click and to paste on.
  pressEquals();
  clickCell("Grid3", 1, 1);
  setClipboard("9 9\n9 9");
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(matrix("Grid3"), (Table{{"0", "0"}, {"0", "0"}}));

  clickCell("Grid1", 1, 1);
  setClipboard("");
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0"}, {"0", "0"}}));
  noEditorOpened();
}

}  // namespace
}  // namespace tolvane::testing
