// How the grids show their cells: a column is at least as wide as set and as wide as its widest
// text needs, so no value is ever shown cut, whether typed, pasted or computed; and the current
// cell of the focused grid is framed, visibly unlike the current cell of a grid without the focus.

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

constexpr int kInputWidth = 33;   // 500 twips
constexpr int kResultWidth = 67;  // 1000 twips
constexpr int kHeaderWidth = 20;  // 300 twips

class GridLookTest : public WindowFixture {
 protected:
  // Every text of the grid fits the room its cell leaves for text, in the grid's font: the cell
  // less the style's text margin on both sides and two pixels on each side that keep the text
  // clear of the focus frame.
  void expectWhole(const char* gridName) const {
    QTableWidget* g = grid(gridName);
    ASSERT_NE(g, nullptr);
    const QFontMetrics metrics(g->font());
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 2 * 2;
    for (int r = 0; r < g->rowCount(); ++r) {
      for (int c = 0; c < g->columnCount(); ++c) {
        const QTableWidgetItem* item = g->item(r, c);
        if (item == nullptr || item->text().isEmpty()) continue;
        const int room = g->visualRect(g->model()->index(r, c)).width() - margins;
        ASSERT_LE(metrics.horizontalAdvance(item->text()), room)
            << gridName << " (" << r << ", " << c << ") \"" << item->text().toStdString() << "\"";
      }
    }
  }
  int width(const char* gridName, int col) const { return grid(gridName)->columnWidth(col); }
};

TEST_F(GridLookTest, TypedValuesWidenTheirColumnAndNarrowAgainWhenReplaced) {
  for (const char* text : {"-32768", "12345", "1234", "-999", "32767", "1E+03", "  7  "}) {
    SCOPED_TRACE(text);
    editCell("Grid1", 1, 1, QString::fromUtf8(text));
    expectWhole("Grid1");
    EXPECT_EQ(width("Grid1", 2), kInputWidth);
    EXPECT_EQ(width("Grid1", 0), kHeaderWidth);
  }
  editCell("Grid1", 1, 1, "-32768");
  EXPECT_GT(width("Grid1", 1), kInputWidth);
  // The editor covers the whole widened cell, and opens with the value whole in it.
  clickCell("Grid1", 1, 1);
  press(Qt::Key_F2);
  EXPECT_EQ(rectInWindow(control("Text1")).width(), cellRectInWindow("Grid1", 1, 1).width());
  press(Qt::Key_Escape);
  // A narrower value in the same column, and the column is as wide as set again.
  editCell("Grid1", 2, 1, "-1");
  EXPECT_GT(width("Grid1", 1), kInputWidth);
  editCell("Grid1", 1, 1, "5");
  EXPECT_EQ(width("Grid1", 1), kInputWidth);
  EXPECT_EQ(matrix("Grid1"), (Table{{"5", "0"}, {"-1", "0"}}));
}

TEST_F(GridLookTest, ComputedAndPastedValuesAreShownWhole) {
  struct Case {
    int operation;
    const char* a;
    const char* shown;
  };
  const Case cases[] = {
      {5, "32767", "3,051851E-05"},  // the inverse of a 1 x 1 matrix
      {3, "32767", "1,073676E+09"},  // A times B, both 32767
      {1, "-32768", "-65536"},
      {1, "1", "2"},
  };
  setSize("TextN", "1");
  setSize("TextM", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    chooseMode(c.operation);
    editCell("Grid1", 1, 1, QString::fromUtf8(c.a));
    if (c.operation != 5) editCell("Grid2", 1, 1, QString::fromUtf8(c.a));
    pressEquals();
    ASSERT_EQ(matrix("Grid3"), (Table{{QString::fromUtf8(c.shown)}}));
    expectWhole("Grid3");
    expectWhole("Grid1");
  }
  EXPECT_EQ(width("Grid3", 1), kResultWidth);  // "2" needs no more than the width set

  setSize("TextN", "2");
  setSize("TextM", "2");
  chooseMode(1);
  clickCell("Grid2", 1, 1);
  QApplication::clipboard()->setText(QStringLiteral("-32768\t12345\n-1,5\t7"));
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(matrix("Grid2"), (Table{{"-32768", "12345"}, {"-1,5", "7"}}));
  expectWhole("Grid2");
  EXPECT_GT(width("Grid2", 1), kInputWidth);
  EXPECT_GT(width("Grid2", 2), kInputWidth);
}

TEST_F(GridLookTest, TheHeaderColumnFitsItsNumbersAndCutRowsTakeTheirWidthAlong) {
  setSize("TextN", "181");
  expectWhole("Grid1");  // "181" in the header column
  EXPECT_GT(width("Grid1", 0), kHeaderWidth);
  editCell("Grid1", 181, 2, "-32768");
  expectWhole("Grid1");
  EXPECT_GT(width("Grid1", 2), kInputWidth);
  setSize("TextN", "2");
  EXPECT_EQ(width("Grid1", 0), kHeaderWidth);
  EXPECT_EQ(width("Grid1", 2), kInputWidth);
  expectWhole("Grid1");
}

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
double contrast(QColor a, QColor b) {
  auto luminance = [](QColor c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of a cell as drawn: its edge (the frame), a point inside it, and the cell beside it.
struct CellLook {
  QColor edge, inside, beside;
};

TEST_F(GridLookTest, TheFocusedGridFramesItsCurrentCellUnlikeAGridWithoutTheFocus) {
  auto look = [&](const char* gridName) {
    QTableWidget* g = grid(gridName);
    const QImage image = g->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](QPoint p) { return image.pixelColor(QPointF(p * ratio).toPoint()); };
    const QRect cell = g->visualRect(g->model()->index(1, 1));
    const QRect next = g->visualRect(g->model()->index(1, 2));
    return CellLook{at(QPoint(cell.left(), cell.center().y())), at(QPoint(cell.left() + 3, cell.top() + 3)),
                    at(next.center())};
  };
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  clickCell("Grid1", 1, 1);
  ASSERT_TRUE(hasFocus("Grid1"));
  const CellLook focused = look("Grid1");
  EXPECT_GE(contrast(focused.edge, focused.inside), 3.0);
  EXPECT_GE(contrast(focused.edge, focused.beside), 3.0);

  clickCell("Grid2", 1, 1);  // Grid1 keeps its current cell, without the focus
  const CellLook unfocused = look("Grid1");
  // Neither the frame nor the inside of the two current cells look alike.
  EXPECT_GE(contrast(focused.edge, unfocused.edge), 3.0);
  EXPECT_GE(contrast(focused.inside, unfocused.inside), 2.0);
  EXPECT_EQ(unfocused.beside, focused.beside);
  // And the grid that took the focus frames its own current cell.
  const CellLook other = look("Grid2");
  EXPECT_EQ(other.edge, focused.edge);
}

// Scrolled, a grid keeps its header row and column in view over the cells that went under them:
// drawn as header cells, deaf to clicks, and a cell reached by the keys comes out from under them.
TEST_F(GridLookTest, TheHeaderStaysInViewWhileTheCellsScroll) {
  chooseMode(6);
  for (const char* field : {"TextN", "TextM"}) setSize(field, "30");
  QTableWidget* g = grid("Grid1");
  const QRect area = g->viewport()->geometry();  // in the grid's coordinates
  const int h0 = g->rowHeight(0);
  const int w0 = g->columnWidth(0);
  auto colour = [&](QPoint p) {
    const QImage image = g->grab().toImage();
    return image.pixelColor(QPointF(p * image.devicePixelRatio()).toPoint());
  };
  // Points of the header row, the header column and the corner clear of their numbers, and of a cell.
  const QPoint row_point = area.topLeft() + QPoint(w0 + g->columnWidth(1) + 3, 3);
  const QPoint column_point = area.topLeft() + QPoint(3, h0 + g->rowHeight(1) + 3);
  const QPoint corner_point = area.topLeft() + QPoint(3, 3);
  const QColor header = colour(row_point);
  ASSERT_EQ(colour(column_point), header);
  ASSERT_NE(colour(area.topLeft() + QPoint(w0 + 3, h0 + 3)), header);

  for (QScrollBar* bar : {g->horizontalScrollBar(), g->verticalScrollBar()}) bar->setValue(bar->maximum() / 2);
  QCoreApplication::processEvents();
  ASSERT_GT(g->rowAt(h0 / 2), 0);
  ASSERT_GT(g->columnAt(w0 / 2), 0);
  for (const QPoint p : {row_point, column_point, corner_point}) EXPECT_EQ(colour(p), header) << p.x() << "," << p.y();

  // A click on the frozen header row over a cell leaves the current cell where it was.
  const int row = g->rowAt(h0) + 2;
  const int col = g->columnAt(w0) + 2;
  clickCell("Grid1", row, col);
  ASSERT_EQ(g->currentRow(), row);
  QWidget* top = window();
  const QPoint over = g->mapTo(top, row_point);
  QWidget* target = top->childAt(over);
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(top, over));
  EXPECT_EQ(g->currentRow(), row);
  EXPECT_EQ(g->currentColumn(), col);

  // Up and Left to cells that lie under the frozen row and column scroll them out into view.
  for (int i = 0; i < 3; ++i) press(Qt::Key_Up);
  for (int i = 0; i < 3; ++i) press(Qt::Key_Left);
  ASSERT_EQ(g->currentRow(), row - 3);
  const QRect current = g->visualRect(g->currentIndex());
  EXPECT_GE(current.top(), h0);
  EXPECT_GE(current.left(), w0);
}

}  // namespace
}  // namespace tolvane::testing
