// How the grids scroll: by whole columns and rows, so that the first column and row in view
// start right after the fixed headers and are never cut at the left or top; each new result is
// shown from its start; an input grid keeps its position when its values change.

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <functional>
#include <vector>

#include "platform/flex_grid.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

class GridScrollTest : public WindowFixture {
 protected:
  // The first column (row) in view after the fixed header, or 0 when the scroll position
  // cuts one at the left (top) edge.
  static int firstWhole(const QHeaderView& header) {
    for (int s = 1; s < header.count(); ++s) {
      if (header.sectionViewportPosition(s) == header.sectionSize(0)) return s;
    }
    return 0;
  }
  static int firstColumn(const QTableWidget& g) { return firstWhole(*g.horizontalHeader()); }
  static int firstRow(const QTableWidget& g) { return firstWhole(*g.verticalHeader()); }

  // An inverse of order n whose elements are all as wide as "-0,3333333".
  void showWideInverse(int n) {
    chooseMode(5);
    setSize("TextN", QString::number(n));
    Table a(std::size_t(n), std::vector<QString>(std::size_t(n), QStringLiteral("0")));
    for (std::size_t i = 0; i < std::size_t(n); ++i) a[i][i] = QStringLiteral("-3");
    fillMatrix("Grid1", a);
    pressEquals();
  }
};

// Every way of scrolling ends at a whole column and row.
TEST_F(GridScrollTest, EveryScrollEndsAtAWholeColumnAndRow) {
  showWideInverse(8);
  struct Move {
    const char* name;
    std::function<void(QScrollBar&)> act;
  };
  const Move moves[] = {
      {"arrow forward", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
      {"arrow forward again", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
      {"page forward", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderPageStepAdd); }},
      {"arrow back", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderSingleStepSub); }},
      {"to the end", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderToMaximum); }},
      {"slider between columns", [](QScrollBar& b) { b.setValue(b.maximum() / 2 + 7); }},
      {"to the start", [](QScrollBar& b) { b.triggerAction(QAbstractSlider::SliderToMinimum); }},
  };
  for (const char* name : {"Grid3", "Grid1"}) {
    QTableWidget* g = grid(name);
    ASSERT_NE(g, nullptr);
    for (const Move& move : moves) {
      SCOPED_TRACE(::testing::Message() << name << ", " << move.name);
      move.act(*g->horizontalScrollBar());
      move.act(*g->verticalScrollBar());
      EXPECT_NE(firstColumn(*g), 0) << "offset " << g->horizontalScrollBar()->value();
      EXPECT_NE(firstRow(*g), 0) << "offset " << g->verticalScrollBar()->value();
    }
  }
}

// An arrow of the scroll bar moves one column; at the end the last column is whole.
TEST_F(GridScrollTest, AnArrowMovesOneColumnAndTheLastColumnCanBeSeenWhole) {
  showWideInverse(12);
  for (const char* name : {"Grid3", "Grid1"}) {
    SCOPED_TRACE(name);
    QTableWidget* g = grid(name);
    QScrollBar& bar = *g->horizontalScrollBar();
    for (int expected : {2, 3, 4}) {
      bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
      EXPECT_EQ(firstColumn(*g), expected);
    }
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(firstColumn(*g), 3);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    const QHeaderView& header = *g->horizontalHeader();
    EXPECT_LE(header.sectionViewportPosition(12) + header.sectionSize(12), g->viewport()->width());
  }
}

// After scrolling and a new "=", the result starts at element (1, 1), whether the new result
// is the same, smaller or larger, and whether the current cell moved away or stayed on (1, 1)
// while the scroll bars alone took the cells out of view.
TEST_F(GridScrollTest, EachNewResultIsShownFromItsStart) {
  struct Away {
    const char* name;
    std::function<void(QTableWidget&)> scroll;
  };
  const Away ways[] = {
      {"keys and the scroll bar",
       [&](QTableWidget& g) {
         clickCell("Grid3", 1, 1);
         press(Qt::Key_End);
         press(Qt::Key_PageDown);
         g.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
       }},
      {"the scroll bars alone",
       [](QTableWidget& g) {
         if (g.horizontalScrollBar()->maximum() == 0) return;  // all of it in view
         for (QScrollBar* bar : {g.horizontalScrollBar(), g.verticalScrollBar()})
           bar->triggerAction(QAbstractSlider::SliderToMaximum);
         ASSERT_GT(g.horizontalScrollBar()->value(), 0);
         ASSERT_EQ(g.currentRow(), 1);
         ASSERT_EQ(g.currentColumn(), 1);
       }},
  };
  for (const Away& away : ways) {
    for (int order : {8, 3, 12, 12}) {
      SCOPED_TRACE(::testing::Message() << "scrolled by " << away.name << ", then order " << order);
      QTableWidget* g = grid("Grid3");
      if (g->isVisible()) away.scroll(*g);
      showWideInverse(order);
      EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
      EXPECT_EQ(g->verticalScrollBar()->value(), 0);
      EXPECT_EQ(g->currentRow(), 1);
      EXPECT_EQ(g->currentColumn(), 1);
      EXPECT_EQ(firstColumn(*g), 1);
      EXPECT_EQ(firstRow(*g), 1);
    }
  }
}

// An input grid keeps its position when a value widens a column, still at a whole column.
TEST_F(GridScrollTest, AnInputGridKeepsItsPositionWhenValuesChange) {
  setSize("TextN", "10");
  setSize("TextM", "10");
  QTableWidget* g = grid("Grid1");
  for (int i = 0; i < 3; ++i) g->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  const int first = firstColumn(*g);
  ASSERT_GT(first, 1);
  // Wider values in a column before the first in view and in one in view, written as the
  // program writes them (a paste, a loaded file).
  auto* flex = dynamic_cast<platform::FlexGrid*>(g);
  ASSERT_NE(flex, nullptr);
  const int before = g->columnWidth(first - 1);
  flex->SetTextMatrix(1, first - 1, QStringLiteral("-0,3333333"));
  flex->SetTextMatrix(2, first, QStringLiteral("-0,3333333"));
  QCoreApplication::processEvents();
  ASSERT_GT(g->columnWidth(first - 1), before);
  EXPECT_EQ(firstColumn(*g), first);
}

}  // namespace
}  // namespace tolvane::testing
