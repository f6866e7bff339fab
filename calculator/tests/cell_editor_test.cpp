// The in-place cell editors of Grid1 and Grid2: opening on a typed character, committing on Enter,
// Up, Down, Tab and clicks, refusing texts that are no 16-bit number, Escape.

#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <ostream>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

const char* const kNotANumber = "Введите число!";

class EditorFixture : public WindowFixture {
 public:
  using WindowFixture::WindowFixture;

  QString cell(const char* gridName, int row, int col) const {
    const Table all = cells(gridName);
    return all.at(std::size_t(row)).at(std::size_t(col));
  }
  std::pair<int, int> current(const char* gridName) const {
    QTableWidget* g = grid(gridName);
    return {g->currentRow(), g->currentColumn()};
  }
  // The editor lies over the cell, within the pixel lost to the twips conversion.
  void expectOver(const char* editorName, const char* gridName, int row, int col) const {
    const QRect editor = rectInWindow(control(editorName));
    const QRect target = cellRectInWindow(gridName, row, col);
    EXPECT_NEAR(editor.left(), target.left(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.top(), target.top(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.width(), target.width(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.height(), target.height(), 1) << "editor " << editorName;
    // Nothing else covers it where it lies.
    EXPECT_EQ(window()->childAt(editor.center()), control(editorName));
  }
};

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

// A matrix larger than its grid scrolls; the editor still opens over the cell where it is shown.
TEST_F(EditorTest, TheEditorFollowsAScrolledCell) {
  setSize("TextN", "12");
  setSize("TextM", "12");
  for (const auto& [row, col] : {std::pair{12, 12}, std::pair{1, 12}, std::pair{12, 1}}) {
    SCOPED_TRACE(::testing::Message() << "cell " << row << ", " << col);
    clickCell("Grid1", row, col);
    typeText("5");
    ASSERT_TRUE(control("Text1")->isVisible());
    expectOver("Text1", "Grid1", row, col);
    press(Qt::Key_Return);
    EXPECT_EQ(cell("Grid1", row, col), QStringLiteral("5"));
  }
}

// What can scroll a grid without taking the focus from its open editor.
// ByProgram stands for what moves a scroll bar directly, such as the autoscroll of a mouse drag.
enum class Scroll { WheelDown, WheelUp, WheelRight, WheelLeft, WheelOverScrollBar, PageDown, PageRight, ByProgram };

class ScrollFixture : public EditorFixture {
 public:
  static std::pair<int, int> offset(const QTableWidget* g) {
    return {g->horizontalScrollBar()->value(), g->verticalScrollBar()->value()};
  }
  // Turns the wheel over the middle of the grid's cells, or over its vertical scroll bar.
  void wheel(QTableWidget* g, QPoint delta, bool overBar = false) {
    QWidget* target = overBar ? static_cast<QWidget*>(g->verticalScrollBar()) : g->viewport();
    const QPointF local = QRectF(target->rect()).center();
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
  }
  // Clicks a scroll bar's groove behind its slider, which pages on.
  void clickPage(QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    const QRect page = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    ASSERT_FALSE(page.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, page.center());
  }
  void scroll(QTableWidget* g, Scroll how) {
    switch (how) {
      case Scroll::WheelDown: return wheel(g, QPoint(0, -120));
      case Scroll::WheelUp: return wheel(g, QPoint(0, 120));
      case Scroll::WheelRight: return wheel(g, QPoint(-120, 0));
      case Scroll::WheelLeft: return wheel(g, QPoint(120, 0));
      case Scroll::WheelOverScrollBar: return wheel(g, QPoint(0, -120), true);
      case Scroll::PageDown: return clickPage(g->verticalScrollBar());
      case Scroll::PageRight: return clickPage(g->horizontalScrollBar());
      case Scroll::ByProgram:
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->value() + 40);
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() + 40);
        return;
    }
  }
};

struct ScrollCase {
  const char* name;
  const char* sizeN;
  const char* sizeM;
  const char* gridName;
  const char* editorName;
  Scroll how;
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

const ScrollCase kScrolls[] = {
    {"WheelDownOnA", "TextN", "TextM", "Grid1", "Text1", Scroll::WheelDown},
    {"WheelUpOnA", "TextN", "TextM", "Grid1", "Text1", Scroll::WheelUp},
    {"WheelRightOnA", "TextN", "TextM", "Grid1", "Text1", Scroll::WheelRight},
    {"WheelLeftOnB", "TextN2", "TextM2", "Grid2", "Text2", Scroll::WheelLeft},
    {"WheelOverTheScrollBarOfB", "TextN2", "TextM2", "Grid2", "Text2", Scroll::WheelOverScrollBar},
    {"PageDownByTheScrollBarOfA", "TextN", "TextM", "Grid1", "Text1", Scroll::PageDown},
    {"PageRightByTheScrollBarOfB", "TextN2", "TextM2", "Grid2", "Text2", Scroll::PageRight},
    {"ScrollBarsMovedByProgramOnA", "TextN", "TextM", "Grid1", "Text1", Scroll::ByProgram},
};

class ScrollTest : public ScrollFixture, public ::testing::WithParamInterface<ScrollCase> {};

// While an editor is open its grid holds still, so the editor keeps covering the cell its text is
// written into. Once the editor is closed the grid scrolls again.
TEST_P(ScrollTest, AnOpenEditorStaysOverItsCell) {
  const ScrollCase& c = GetParam();
  chooseMode(6);  // A and B sized independently
  for (const char* field : {c.sizeN, c.sizeM}) setSize(field, "30");
  QTableWidget* g = grid(c.gridName);
  clickCell(c.gridName, 15, 15);
  const std::pair<int, int> opened = offset(g);

  // A refused text keeps the editor open after the click that commits, so the scroll bar's
  // click reaches it with the editor still shown; a number is tried after the refusal.
  typeText("x");
  ASSERT_TRUE(control(c.editorName)->isVisible());
  if (c.how == Scroll::PageDown || c.how == Scroll::PageRight) {
    expectMessage([&] { scroll(g, c.how); }, QString::fromUtf8(kNotANumber));
  } else {
    scroll(g, c.how);
  }
  ASSERT_TRUE(control(c.editorName)->isVisible());
  EXPECT_EQ(offset(g), opened);
  expectOver(c.editorName, c.gridName, 15, 15);

  press(Qt::Key_Backspace);
  typeText("7");
  scroll(g, c.how);  // a convertible text: a scroll bar click commits it, the wheel does not
  if (control(c.editorName)->isVisible()) {
    expectOver(c.editorName, c.gridName, 15, 15);
    press(Qt::Key_Return);
  }
  EXPECT_FALSE(control(c.editorName)->isVisible());
  EXPECT_EQ(cell(c.gridName, 15, 15), QStringLiteral("7"));
  int sevens = 0;
  for (const auto& row : matrix(c.gridName))
    sevens += static_cast<int>(std::count(row.begin(), row.end(), QStringLiteral("7")));
  EXPECT_EQ(sevens, 1);

  // Closed, the editor no longer holds the grid: from the middle it scrolls either way.
  for (QScrollBar* bar : {g->horizontalScrollBar(), g->verticalScrollBar()}) {
    EXPECT_TRUE(bar->isEnabled());
    bar->setValue(bar->maximum() / 2);
  }
  const std::pair<int, int> closed = offset(g);
  scroll(g, c.how);
  EXPECT_NE(offset(g), closed);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScrollTest, ::testing::ValuesIn(kScrolls),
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
