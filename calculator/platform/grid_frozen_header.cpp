/*
 * Paints copies of row 0 and column 0 over the scrolled cells of a grid. place() sets the strips'
 * geometry and visibility from the header offsets; a shown strip then calls back into paint(),
 * which draws its cells through the grid's own delegate so that they look like the cells beneath.
 * The strips are children of the grid, not of its viewport, so they are placed in the grid's
 * coordinates, while painting uses the viewport's, whose origin they share.
 */
#include "grid_frozen_header.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "flex_grid.h"

namespace tolvane::platform {

class GridFrozenHeader::Strip : public QWidget {
 public:
  Strip(const GridFrozenHeader& header, FlexGrid& grid, Part part) : QWidget(&grid), header_(header), part_(part) {
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    header_.paint(painter, part_);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }

 private:
  const GridFrozenHeader& header_;
  Part part_;
};

GridFrozenHeader::GridFrozenHeader(FlexGrid& grid) : grid_(grid) {
  // The grid, as the strips' Qt parent, deletes them; the strips refer back to this object
  // whenever they paint.
  row_ = new Strip(*this, grid, Part::row);
  column_ = new Strip(*this, grid, Part::column);
  corner_ = new Strip(*this, grid, Part::corner);
}

void GridFrozenHeader::place() {
  if (!row_ || !column_ || !corner_) return;  // still being built
  const QRect area = grid_.viewport()->geometry();
  const bool rows_scrolled = grid_.verticalHeader()->offset() > 0;
  const bool cols_scrolled = grid_.horizontalHeader()->offset() > 0;
  const int height = std::min(grid_.rowHeight(0), area.height());
  const int width = std::min(grid_.columnWidth(0), area.width());
  row_->setGeometry(area.x(), area.y(), area.width(), height);
  column_->setGeometry(area.x(), area.y(), width, area.height());
  corner_->setGeometry(area.x(), area.y(), width, height);
  row_->setVisible(rows_scrolled);
  column_->setVisible(cols_scrolled);
  corner_->setVisible(rows_scrolled || cols_scrolled);
  // The corner overlaps both other strips and has to lie on top, since they draw partly scrolled
  // cells beneath it.
  corner_->raise();
  for (QWidget* strip : {row_, column_, corner_}) {
    if (strip->isVisible()) strip->update();
  }
}

void GridFrozenHeader::uncover(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QRect rect = grid_.visualRect(index);
  const int h0 = grid_.rowHeight(0);
  const int w0 = grid_.columnWidth(0);
  // Scroll values are taken as pixels: with a header 20 high and a cell top at 5, the value drops
  // by 15 and the cell moves down to 20.
  if (index.row() > 0 && rect.top() < h0)
    grid_.verticalScrollBar()->setValue(grid_.verticalScrollBar()->value() - (h0 - rect.top()));
  if (index.column() > 0 && rect.left() < w0)
    grid_.horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->value() - (w0 - rect.left()));
}

void GridFrozenHeader::paint_header_cell(QPainter& painter, int row, int col, const QRect& rect) const {
  QStyleOptionViewItem option = grid_.cell_option();
  option.rect = rect;
  // The copy must look like a plain header cell, whatever is selected or focused in the grid.
  option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  grid_.itemDelegate()->paint(&painter, option, grid_.model()->index(row, col));
  // The grid line on the right and bottom edge, as the table draws it.
  const QColor line =
      QColor::fromRgba(static_cast<QRgb>(grid_.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &grid_)));
  painter.setPen(line);
  // The callers pass a rectangle one pixel short on each side for this line: a column at x 100, 50
  // wide, fills 100 to 148 and gets its line at 149.
  painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
  painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
}

void GridFrozenHeader::paint(QPainter& painter, Part part) const {
  if (grid_.rowCount() < 1 || grid_.columnCount() < 1) return;
  const int area_width = grid_.viewport()->width();
  const int area_height = grid_.viewport()->height();
  const int h0 = grid_.rowHeight(0);
  const int w0 = grid_.columnWidth(0);
  switch (part) {
    case Part::corner: paint_header_cell(painter, 0, 0, QRect(0, 0, w0 - 1, h0 - 1)); break;
    case Part::row:
      // Column 0 belongs to the corner, so drawing starts at 1 at the least; columnAt() gives -1
      // where no column lies, which max() also turns into 1.
      for (int c = std::max(1, grid_.columnAt(0)); c >= 0 && c < grid_.columnCount(); ++c) {
        const int x = grid_.columnViewportPosition(c);
        if (x >= area_width) break;
        paint_header_cell(painter, 0, c, QRect(x, 0, grid_.columnWidth(c) - 1, h0 - 1));
      }
      break;
    case Part::column:
      for (int r = std::max(1, grid_.rowAt(0)); r >= 0 && r < grid_.rowCount(); ++r) {
        const int y = grid_.rowViewportPosition(r);
        if (y >= area_height) break;
        paint_header_cell(painter, r, 0, QRect(0, y, w0 - 1, grid_.rowHeight(r) - 1));
      }
      break;
  }
}

}  // namespace tolvane::platform
