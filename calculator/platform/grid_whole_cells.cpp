/*
 * Corrects the scroll bars of a grid so that a section starts right behind the frozen section 0.
 * snap() follows a move and reads its direction from the last settled position; fit() follows a
 * change of shape, lengthens the range and returns to the section that was first in view. Both end
 * in settle_at(), which records the result for the next call.
 */
#include "grid_whole_cells.h"

#include "flex_grid.h"

namespace tolvane::platform {

GridWholeCells::Axis GridWholeCells::horizontal() {
  return {grid_.horizontalScrollBar(), grid_.horizontalHeader(), &last_x_, &first_x_};
}

GridWholeCells::Axis GridWholeCells::vertical() {
  return {grid_.verticalScrollBar(), grid_.verticalHeader(), &last_y_, &first_y_};
}

int GridWholeCells::position_of(const QHeaderView& header, int s) {
  // With section 0 at 0 and 40 wide, a section starting at 140 has the position 100.
  return header.sectionPosition(s) - (header.sectionPosition(0) + header.sectionSize(0));
}

int GridWholeCells::section_at(const QHeaderView& header, int value) {
  for (int s = 1; s < header.count(); ++s) {
    if (position_of(header, s) >= value) return s;
  }
  return 1;
}

void GridWholeCells::settle_at(const Axis& axis, int value) {
  *axis.last = value;
  *axis.first = section_at(*axis.header, value);
  // Position and section are stored before the bar moves, so a snap() set off by setValue()
  // already finds the new position settled.
  if (axis.bar->value() != value) axis.bar->setValue(value);
}

int GridWholeCells::whole(const QHeaderView& header, int value, bool forward) {
  // Section 0 is the frozen header: section s (from 1) starts right after it when the
  // position is the distance between the two starts.
  const int first = header.sectionPosition(0) + header.sectionSize(0);
  int before = 0;
  for (int s = 1; s < header.count(); ++s) {
    const int position = header.sectionPosition(s) - first;
    if (position == value) return value;
    // With whole positions 0, 100 and 180, a value of 130 becomes 180 going forward and 100 going
    // back.
    if (position > value) return forward ? position : before;
    before = position;
  }
  return forward && header.count() > 1 ? value : before;
}

void GridWholeCells::snap(const Axis& axis) {
  const int value = axis.bar->value();
  settle_at(axis, std::min(whole(*axis.header, value, value > *axis.last), axis.bar->maximum()));
}

void GridWholeCells::fit(const Axis& axis) {
  const int natural = axis.bar->maximum();
  if (natural > 0) {
    const int end = whole(*axis.header, natural, true);
    if (end > natural) axis.bar->setMaximum(end);
  }
  // The same first column (row) as before, or the last whole position the range allows.
  int target = *axis.first < axis.header->count() ? position_of(*axis.header, *axis.first) : axis.bar->value();
  if (target > axis.bar->maximum()) target = whole(*axis.header, axis.bar->maximum(), false);
  settle_at(axis, std::max(target, 0));
}

void GridWholeCells::snap_horizontal() {
  if (!fitting_) snap(horizontal());
}

void GridWholeCells::snap_vertical() {
  if (!fitting_) snap(vertical());
}

void GridWholeCells::fit_ranges() {
  // Moving the bars below can call the snap functions, which must not interfere while the ranges
  // are half adjusted.
  fitting_ = true;
  fit(horizontal());
  fit(vertical());
  fitting_ = false;
}

}  // namespace tolvane::platform
