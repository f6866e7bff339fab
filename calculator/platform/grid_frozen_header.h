#pragma once

#include <QModelIndex>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace tolvane::platform {

class FlexGrid;

// The fixed header row (row 0) and column (column 0) of a grid, kept in view while
// the other cells scroll: once the cells are scrolled down (right), a strip over the
// top (left) of the cells' area draws the header row (column) in place, and a third
// strip the corner cell over both. The strips take no focus; clicks on them do
// nothing, as on header cells; the wheel passes on to the grid.
class GridFrozenHeader {
 public:
  explicit GridFrozenHeader(FlexGrid& grid);
  GridFrozenHeader(const GridFrozenHeader&) = delete;
  GridFrozenHeader& operator=(const GridFrozenHeader&) = delete;

  // Shows, hides and places the strips for the grid's scroll position and shape.
  void place();
  // Scrolls the grid on, where needed, so that the cell at `index` is not under the
  // frozen header row or column.
  void uncover(const QModelIndex& index);

 private:
  enum class Part { row, column, corner };
  class Strip;
  // Draws that part; the painter's origin is the top left corner of the cells' area.
  void paint(QPainter& painter, Part part) const;
  void paint_header_cell(QPainter& painter, int row, int col, const QRect& rect) const;

  FlexGrid& grid_;
  QWidget* row_ = nullptr;
  QWidget* column_ = nullptr;
  QWidget* corner_ = nullptr;
};

}  // namespace tolvane::platform
