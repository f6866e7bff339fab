#pragma once

#include <QHeaderView>
#include <QScrollBar>

namespace tolvane::platform {

class FlexGrid;

// Scrolling by whole columns and rows: the grid's scroll positions are kept where a
// column (row) starts right after the frozen header column (row), so that the first
// column and row in view are never cut at the left or top edge. A move forward
// (an arrow of the scroll bar, the slider, a cell brought into view) goes on to the
// next such position, a move back to the previous one. The range ends at such a
// position too, so that the last column and row can be seen whole.
class GridWholeCells {
 public:
  explicit GridWholeCells(FlexGrid& grid) : grid_(grid) {}
  GridWholeCells(const GridWholeCells&) = delete;
  GridWholeCells& operator=(const GridWholeCells&) = delete;

  // After a change of the scroll position: moves it on to a whole column (row).
  void snap_horizontal();
  void snap_vertical();
  // After a change of the shape or the column widths: extends the ranges to end at a
  // whole column (row) and keeps the same column (row) first in view where it still
  // can be, so that values that widen a column move nothing out of view.
  void fit_ranges();

 private:
  struct Axis {
    QScrollBar* bar;
    QHeaderView* header;
    int* last;   // the position after the previous snap
    int* first;  // the column (row) first in view after it
  };
  Axis horizontal();
  Axis vertical();
  // The position `value` or, when it lies between two whole ones, the one after
  // (`forward`) or before it.
  static int whole(const QHeaderView& header, int value, bool forward);
  // The position at which section `s` is the first in view, and the section first in
  // view at a whole position.
  static int position_of(const QHeaderView& header, int s);
  static int section_at(const QHeaderView& header, int value);
  static void settle_at(const Axis& axis, int value);
  static void snap(const Axis& axis);
  static void fit(const Axis& axis);

  FlexGrid& grid_;
  int last_x_ = 0, first_x_ = 1;
  int last_y_ = 0, first_y_ = 1;
  bool fitting_ = false;
};

}  // namespace tolvane::platform
