// The in-place cell editors of Grid1 and Grid2: opening on a typed character, committing on Enter,
// Up, Down, Tab and clicks, refusing texts that are no 16-bit number, Escape.

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <optional>
#include <ostream>

#include "editor_fixture.h"

namespace tolvane::testing {
namespace {

using EditorTest = EditorFixture;

TEST_F(EditorTest, TypingOpensTheEditorOverTheCellAndEnterWritesIt) {
  fillMatrix("Grid1", {{"1", "2"}, {"5", "4"}});
  clickCell("Grid1", 2, 1);
  ASSERT_EQ(current("Grid1"), std::make_pair(2, 1));
  typeText("7");

  QLineEdit* editor = box("Text1");
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("7"));  // the typed character alone, not the cell's text
  EXPECT_EQ(editor->cursorPosition(), 1);
  EXPECT_FALSE(editor->hasSelectedText());
  EXPECT_TRUE(hasFocus("Text1"));
  EXPECT_EQ(editor->font().family(), grid("Grid1")->font().family());
  EXPECT_DOUBLE_EQ(editor->font().pointSizeF(), grid("Grid1")->font().pointSizeF());
  EXPECT_EQ(state().edit1.row, 2);
  EXPECT_EQ(state().edit1.col, 1);
  expectOver("Text1", "Grid1", 2, 1);
  EXPECT_EQ(cell("Grid1", 2, 1), QStringLiteral("5"));  // nothing written yet

  typeText("5");
  press(Qt::Key_Return);
  EXPECT_EQ(cell("Grid1", 2, 1), QStringLiteral("75"));
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(hasFocus("Grid1"));
  EXPECT_EQ(current("Grid1"), std::make_pair(2, 1));
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"75", "4"}}));
}

enum class Finish { Enter, Escape, Tab };

struct CommitCase {
  const char* name;
  const char* typed;  // the first character opens the editor
  Finish finish;
  const char* stored;  // the cell afterwards; "5" before
};
void PrintTo(const CommitCase& c, std::ostream* os) { *os << c.name; }

const CommitCase kCommits[] = {
    {"ReplacesTheCellsText", "7", Finish::Enter, "7"},
    {"Negative", "-3", Finish::Enter, "-3"},
    {"Zero", "0", Finish::Enter, "0"},
    {"LowestSixteenBit", "-32768", Finish::Enter, "-32768"},
    {"DecimalIsStoredAsTyped", "2,50", Finish::Enter, "2,50"},
    {"TabCommits", "8", Finish::Tab, "8"},
    {"EscapeDropsTheEdit", "9", Finish::Escape, "5"},
};

class CommitTest : public EditorFixture, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, LeavingTheEditorWritesTheCell) {
  const CommitCase& c = GetParam();
  fillMatrix("Grid1", {{"0", "5"}, {"0", "0"}});
  clickCell("Grid1", 1, 2);
  typeText(QString::fromUtf8(c.typed));
  ASSERT_TRUE(control("Text1")->isVisible());
  switch (c.finish) {
    case Finish::Enter: press(Qt::Key_Return); break;
    case Finish::Escape: press(Qt::Key_Escape); break;
    case Finish::Tab: press(Qt::Key_Tab); break;
  }
  EXPECT_EQ(cell("Grid1", 1, 2), QString::fromUtf8(c.stored));
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_FALSE(hasFocus("Text1"));
  if (c.finish != Finish::Tab) {
    EXPECT_TRUE(hasFocus("Grid1"));
  }
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", QString::fromUtf8(c.stored)}, {"0", "0"}}));  // no other cell touched
}

INSTANTIATE_TEST_SUITE_P(Texts, CommitTest, ::testing::ValuesIn(kCommits),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  QString typed;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"Letter", "x"},
    {"CyrillicLetter", QString::fromUtf8("ж")},
    {"Space", " "},
    {"BeyondSixteenBits", "40000"},
    {"HalfBeyondSixteenBits", "32767,5"},
    {"PointInACommaLocale", "2.5"},
    {"MinusAlone", "-"},
};

class RefusedTest : public EditorFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTest, KeepsTheEditorOpenWithTheTextUntilEscape) {
  const RefusedCase& c = GetParam();
  fillMatrix("Grid1", {{"0", "5"}, {"0", "0"}});
  clickCell("Grid1", 1, 2);
  typeText(c.typed);
  expectMessage([&] { press(Qt::Key_Return); }, QString::fromUtf8(kNotANumber));

  QLineEdit* editor = box("Text1");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(hasFocus("Text1"));
  EXPECT_EQ(editor->text(), c.typed);
  EXPECT_FALSE(editor->hasSelectedText());
  EXPECT_EQ(cell("Grid1", 1, 2), QStringLiteral("5"));
  EXPECT_EQ(current("Grid1"), std::make_pair(1, 2));
  expectOver("Text1", "Grid1", 1, 2);

  // Escape gives the cell's own text back and closes the editor.
  press(Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(cell("Grid1", 1, 2), QStringLiteral("5"));
  EXPECT_TRUE(hasFocus("Grid1"));
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AnEmptiedEditorIsRefused) {
  clickCell("Grid1", 1, 1);
  typeText("7");
  press(Qt::Key_Backspace);
  expectMessage([&] { press(Qt::Key_Return); }, QString::fromUtf8(kNotANumber));
  EXPECT_TRUE(hasFocus("Text1"));
  EXPECT_EQ(box("Text1")->text(), QString());
  typeText("4");
  press(Qt::Key_Return);
  EXPECT_EQ(cell("Grid1", 1, 1), QStringLiteral("4"));
}

struct MoveCase {
  const char* name;
  int row;
  Qt::Key key;
  int rowAfter;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

const MoveCase kMoves[] = {
    {"DownFromTheFirstRow", 1, Qt::Key_Down, 2}, {"DownOnTheLastRowStays", 3, Qt::Key_Down, 3},
    {"UpOnTheFirstRowStays", 1, Qt::Key_Up, 1},  {"UpFromTheLastRow", 3, Qt::Key_Up, 2},
    {"UpToTheFirstRow", 2, Qt::Key_Up, 1},
};

class MoveTest : public EditorFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, UpAndDownCommitThenMoveOneRowInTheColumn) {
  const MoveCase& c = GetParam();
  setSize("TextN", "3");
  setSize("TextM", "3");
  clickCell("Grid1", c.row, 2);
  typeText("6");
  // An event already waiting runs after the key's handler, never inside it between the commit
  // and the move.
  std::optional<std::pair<int, int>> seenByWaitingEvent;
  QMetaObject::invokeMethod(
      grid("Grid1"), [&] { seenByWaitingEvent = current("Grid1"); }, Qt::QueuedConnection);
  QTest::keyClick(focused(), c.key);
  EXPECT_FALSE(seenByWaitingEvent.has_value());
  QCoreApplication::processEvents();
  EXPECT_EQ(seenByWaitingEvent, std::make_pair(c.rowAfter, 2));
  EXPECT_EQ(cell("Grid1", c.row, 2), QStringLiteral("6"));
  EXPECT_EQ(current("Grid1"), std::make_pair(c.rowAfter, 2));
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_TRUE(hasFocus("Grid1"));
  // The next character opens the editor on the new cell.
  typeText("1");
  EXPECT_EQ(state().edit1.row, c.rowAfter);
  press(Qt::Key_Return);
  EXPECT_EQ(cell("Grid1", c.rowAfter, 2), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ARefusedCommitDoesNotMoveTheRow) {
  setSize("TextN", "3");
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}, {"5", "6"}});
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
    clickCell("Grid1", 2, 1);
    typeText("q");
    expectMessage([&] { press(key); }, QString::fromUtf8(kNotANumber));
    EXPECT_TRUE(hasFocus("Text1"));
    EXPECT_EQ(current("Grid1"), std::make_pair(2, 1));
    expectOver("Text1", "Grid1", 2, 1);
    // Escape then restores the edited cell's own text, not a neighbour's.
    press(Qt::Key_Escape);
    EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}, {"5", "6"}}));
  }
}

TEST_F(EditorTest, AClickOnAnotherCellCommitsToTheEditedCell) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  clickCell("Grid1", 1, 1);
  typeText("9");
  clickCell("Grid1", 2, 2);
  EXPECT_EQ(matrix("Grid1"), (Table{{"9", "2"}, {"3", "4"}}));
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_TRUE(hasFocus("Grid1"));
  EXPECT_EQ(current("Grid1"), std::make_pair(2, 2));
}

TEST_F(EditorTest, AClickOnAnotherCellWithABadTextChangesNoCell) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  clickCell("Grid1", 1, 1);
  typeText("z");
  expectMessage([&] { clickCell("Grid1", 2, 2); }, QString::fromUtf8(kNotANumber));
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  EXPECT_TRUE(hasFocus("Text1"));
  EXPECT_EQ(box("Text1")->text(), QStringLiteral("z"));
  EXPECT_EQ(current("Grid1"), std::make_pair(1, 1));
  expectOver("Text1", "Grid1", 1, 1);
  // Corrected, the text goes to the edited cell.
  press(Qt::Key_Backspace);
  typeText("8");
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid1"), (Table{{"8", "2"}, {"3", "4"}}));
}

TEST_F(EditorTest, TheTwoEditorsAreIndependent) {
  clickCell("Grid1", 1, 1);
  typeText("6");
  // Leaving Text1 by a click on Grid2 writes into Grid1 only.
  clickCell("Grid2", 2, 2);
  EXPECT_EQ(matrix("Grid1"), (Table{{"6", "0"}, {"0", "0"}}));
  EXPECT_EQ(matrix("Grid2"), (Table{{"0", "0"}, {"0", "0"}}));
  EXPECT_FALSE(control("Text1")->isVisible());

  typeText("3");
  ASSERT_TRUE(control("Text2")->isVisible());
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_EQ(state().edit2.row, 2);
  EXPECT_EQ(state().edit2.col, 2);
  EXPECT_EQ(state().edit1.row, 1);
  EXPECT_EQ(state().edit1.col, 1);
  expectOver("Text2", "Grid2", 2, 2);
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid2"), (Table{{"0", "0"}, {"0", "3"}}));
  EXPECT_EQ(matrix("Grid1"), (Table{{"6", "0"}, {"0", "0"}}));

  // A refusal in Text2 leaves Grid1 and its editor alone.
  clickCell("Grid2", 1, 1);
  typeText("w");
  expectMessage([&] { press(Qt::Key_Return); }, QString::fromUtf8(kNotANumber));
  EXPECT_TRUE(hasFocus("Text2"));
  EXPECT_FALSE(control("Text1")->isVisible());
  press(Qt::Key_Escape);
  EXPECT_EQ(matrix("Grid2"), (Table{{"0", "0"}, {"0", "3"}}));
}

TEST_F(EditorTest, ArrowsMoveTheCurrentCellWithinTheMatrix) {
  clickCell("Grid1", 1, 1);
  press(Qt::Key_Up);
  press(Qt::Key_Left);
  EXPECT_EQ(current("Grid1"), std::make_pair(1, 1));  // the headers never become current
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  EXPECT_EQ(current("Grid1"), std::make_pair(2, 2));
  EXPECT_FALSE(control("Text1")->isVisible());
  // A click on a header cell does not make it current either.
  clickCell("Grid1", 0, 1);
  EXPECT_NE(current("Grid1").first, 0);
  clickCell("Grid1", 1, 0);
  EXPECT_NE(current("Grid1").second, 0);
  // Delete carries a control character, not a typed one: no editor opens.
  QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0"}, {"0", "0"}}));
}

// The grids have no editing of their own: a double click opens no editor, and F2 opens the
// window's own editor (below), never one of Qt's inside the grid.
TEST_F(EditorTest, TheGridsOpenNoEditorOfTheirOwn) {
  for (const char* name : {"Grid1", "Grid2"}) {
    SCOPED_TRACE(name);
    QTableWidget* g = grid(name);
    clickCell(name, 1, 1);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(g->model()->index(2, 2)).center());
    EXPECT_TRUE(g->viewport()->findChildren<QLineEdit*>().isEmpty());
    EXPECT_FALSE(control("Text1")->isVisible());
    EXPECT_FALSE(control("Text2")->isVisible());
  }
}

TEST_F(EditorTest, TheResultGridHasNoEditor) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  const Table result = cells("Grid3");
  clickCell("Grid3", 1, 1);
  typeText("5");
  press(Qt::Key_Return);
  EXPECT_EQ(cells("Grid3"), result);
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_FALSE(control("Text2")->isVisible());
}

TEST_F(EditorTest, LeftAndRightMoveTheCaretInTheEditor) {
  clickCell("Grid1", 1, 1);
  typeText("12");
  press(Qt::Key_Left);
  typeText("3");
  press(Qt::Key_Right);
  typeText("4");
  EXPECT_TRUE(control("Text1")->isVisible());
  press(Qt::Key_Return);
  EXPECT_EQ(cell("Grid1", 1, 1), QStringLiteral("1324"));
}

class DotLocaleEditorTest : public EditorFixture {
 public:
  DotLocaleEditorTest() : EditorFixture(englishLocale()) {}
};

TEST_F(DotLocaleEditorTest, ThePointIsTheDecimalSeparator) {
  editCell("Grid1", 1, 1, "2.5");
  EXPECT_EQ(cell("Grid1", 1, 1), QStringLiteral("2.5"));
  clickCell("Grid1", 1, 2);
  typeText("1,5");  // no group separators: this is no number, not 15
  expectMessage([&] { press(Qt::Key_Return); }, QString::fromUtf8(kNotANumber));
  press(Qt::Key_Escape);
  EXPECT_EQ(matrix("Grid1"), (Table{{"2.5", "0"}, {"0", "0"}}));
}

// The refusal keeps the user in the editor: the click that tried to leave it has no other effect,
// so no mode switch hides the grid under an open editor and "=" computes nothing.
TEST_F(EditorTest, AClickThatLeavesARefusedEditorOnlyShowsTheMessage) {
  clickCell("Grid2", 1, 1);
  typeText("y");
  expectMessage([&] { click("Option4"); }, QString::fromUtf8(kNotANumber));
  EXPECT_EQ(state().operation, Operation::addition);
  EXPECT_TRUE(control("Grid2")->isVisible());
  expectMessage([&] { pressEquals(); }, QString::fromUtf8(kNotANumber));
  EXPECT_FALSE(control("Grid3")->isVisible());
  EXPECT_TRUE(hasFocus("Text2"));
  expectOver("Text2", "Grid2", 1, 1);
}

TEST_F(EditorTest, ClosingTheWindowWithARefusedTextOpensNoBox) {
  clickCell("Grid1", 2, 2);
  typeText("x");
  window()->close();
  QTest::qWait(50);
  EXPECT_TRUE(seenMessages().empty());
}


// A key that types no visible character opens no editor on a grid and changes nothing: Enter,
// Escape, Backspace, Delete and any other control character (a keyboard layout may send one).
// A blank is a character like any other (blanks around a number are allowed).
TEST_F(EditorTest, KeysThatTypeNoVisibleCharacterOpenNoEditor) {
  struct Key {
    Qt::Key key;
    const char16_t* text;
    Qt::KeyboardModifiers modifiers;
  };
  const Key keys[] = {{Qt::Key_Return, u"\r", Qt::NoModifier},   {Qt::Key_Enter, u"\r", Qt::KeypadModifier},
                      {Qt::Key_Escape, u"\x1b", Qt::NoModifier}, {Qt::Key_Backspace, u"\b", Qt::NoModifier},
                      {Qt::Key_Delete, u"\x7f", Qt::NoModifier}, {Qt::Key_unknown, u"\x01", Qt::NoModifier},
                      {Qt::Key_unknown, u"\x85", Qt::NoModifier}};
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  for (const Key& k : keys) {
    SCOPED_TRACE(::testing::Message() << "key " << std::hex << int(k.key) << " text " << int(k.text[0]));
    clickCell("Grid1", 1, 2);
    QTest::sendKeyEvent(QTest::Click, focused(), k.key, QString::fromUtf16(k.text), k.modifiers);
    EXPECT_FALSE(control("Text1")->isVisible());
    EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  }
  EXPECT_TRUE(seenMessages().empty());

  clickCell("Grid1", 2, 1);
  typeText(" ");
  ASSERT_TRUE(control("Text1")->isVisible());
  EXPECT_EQ(box("Text1")->text(), QStringLiteral(" "));
  typeText("7 ");
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {" 7 ", "4"}}));
}

// F2 opens the editor on the cell's own text with the caret at its end; the editor's rules stay:
// Escape keeps the cell, Enter writes the changed text, a text that is no number is refused.
TEST_F(EditorTest, F2OpensTheEditorOnTheCellsText) {
  fillMatrix("Grid2", {{"1", "-25"}, {"3", "4"}});
  clickCell("Grid2", 1, 2);
  press(Qt::Key_F2);
  QLineEdit* editor = box("Text2");
  ASSERT_TRUE(editor->isVisible());
  EXPECT_TRUE(hasFocus("Text2"));
  EXPECT_EQ(editor->text(), QStringLiteral("-25"));
  EXPECT_EQ(editor->cursorPosition(), 3);
  EXPECT_FALSE(editor->hasSelectedText());
  expectOver("Text2", "Grid2", 1, 2);
  EXPECT_EQ(state().edit2.row, 1);
  EXPECT_EQ(state().edit2.col, 2);
  press(Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(matrix("Grid2"), (Table{{"1", "-25"}, {"3", "4"}}));

  press(Qt::Key_F2);
  typeText("0");
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid2"), (Table{{"1", "-250"}, {"3", "4"}}));

  press(Qt::Key_F2);
  typeText("x");
  expectMessage([&] { press(Qt::Key_Return); }, QString::fromUtf8(kNotANumber));
  EXPECT_TRUE(hasFocus("Text2"));
  press(Qt::Key_Escape);
  EXPECT_EQ(matrix("Grid2"), (Table{{"1", "-250"}, {"3", "4"}}));

  // F2 with a modifier, and on the result grid, opens nothing.
  press(Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_FALSE(editor->isVisible());
  pressEquals();
  clickCell("Grid3", 1, 1);
  press(Qt::Key_F2);
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_FALSE(editor->isVisible());
}

}  // namespace
}  // namespace tolvane::testing
