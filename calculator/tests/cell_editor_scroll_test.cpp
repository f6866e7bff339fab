// The cell editors and scrolling: a grid scrolled to a cell opens its editor over that cell, and an
// open editor holds its grid still under it whatever tries to scroll it.

#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <ostream>

#include "editor_fixture.h"

namespace tolvane::testing {
namespace {

using EditorTest = EditorFixture;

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

}  // namespace
}  // namespace tolvane::testing
