/*
 * Keeps the columns of a grid wide enough for their widest texts without measuring a whole column
 * on every write. Writes and changed minimums only mark a column with Refit bits; fit() then
 * rescans the marked columns whose widest text may have gone and resizes those whose width
 * differs. set_count() has to keep columns_ at least as long as the grid's column count, because
 * mark_all() and fit() index it by the grid's columns.
 */
#include "grid_column_fit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace tolvane::platform {

namespace {

// Room a text needs beside its own width in a cell: the style's text margins on
// both sides, the grid line, and two pixels on each side clear of the focus frame.
int cell_padding(const QWidget& grid) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  // With a style margin of 2, margin is 3 and the padding 2 * 3 + 1 + 4 = 11 pixels.
  return 2 * margin + 1 + 4;
}

}  // namespace

void GridColumnFit::set_count(int cols) {
  columns_.resize(static_cast<std::size_t>(cols), Column{default_minimum_, 0, 0});
}

void GridColumnFit::set_minimum(int col, int pixels) {
  columns_[static_cast<std::size_t>(col)].minimum = pixels;
  mark(col, refit_width);
}

void GridColumnFit::set_every_minimum(int pixels) {
  default_minimum_ = pixels;
  for (Column& column : columns_) column.minimum = pixels;
  mark_all(refit_width);
}

int GridColumnFit::text_width(const QString& text) {
  if (!advances_known_) {
    const QFontMetricsF metrics(grid_.font());
    for (char16_t c = 0; c < advances_.size(); ++c)
      advances_[c] = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
    advances_known_ = true;
  }
  // The advances of the characters, added up: never less than the text's own
  // advance, which kerning can only shorten.
  float width = 0;
  for (const QChar ch : text) {
    const char16_t unit = ch.unicode();
    // One character outside the ASCII table is enough to have the whole text measured by the font
    // metrics, which is slower.
    if (unit >= advances_.size())
      return static_cast<int>(std::ceil(QFontMetricsF(grid_.font()).horizontalAdvance(text)));
    width += advances_[unit];
  }
  return static_cast<int>(std::ceil(width));
}

void GridColumnFit::note_write(int col, const QString& old_text, const QString& new_text) {
  Column& column = columns_[static_cast<std::size_t>(col)];
  const int width = text_width(new_text);
  // A wider text becomes the new maximum at once, with no rescan. When 30 pixels replace a text of
  // 50 in a column whose widest is 50, another cell may still hold 50, so only a rescan can tell;
  // replacing a text of 20 changes nothing.
  if (width > column.widest) {
    column.widest = width;
    mark(col, refit_width);
  } else if (width < column.widest && !old_text.isEmpty() && text_width(old_text) >= column.widest) {
    mark(col, refit_measure);  // the widest text may be gone
  }
}

void GridColumnFit::remeasure_all() { mark_all(refit_measure); }

void GridColumnFit::font_changed() {
  advances_known_ = false;
  mark_all(refit_measure);
}

void GridColumnFit::mark(int col, Refit what) {
  columns_[static_cast<std::size_t>(col)].refit |= what;
  any_marked_ = true;
}

void GridColumnFit::mark_all(Refit what) {
  for (int c = 0; c < grid_.columnCount(); ++c) mark(c, what);
}

int GridColumnFit::fitted_width(const Column& column) const {
  // A column without any text gets exactly its minimum, with no padding added.
  if (column.widest == 0) return column.minimum;
  return std::max(column.minimum, column.widest + cell_padding(grid_));
}

void GridColumnFit::fit() {
  if (!any_marked_) return;
  any_marked_ = false;
  const int rows = grid_.rowCount();
  for (int c = 0; c < grid_.columnCount(); ++c) {
    Column& column = columns_[static_cast<std::size_t>(c)];
    if (column.refit == 0) continue;
    if (column.refit & refit_measure) {
      int widest = 0;
      for (int r = 0; r < rows; ++r) {
        if (const QTableWidgetItem* cell = grid_.item(r, c)) widest = std::max(widest, text_width(cell->text()));
      }
      column.widest = widest;
    }
    column.refit = 0;
    const int width = fitted_width(column);
    if (grid_.columnWidth(c) != width) grid_.horizontalHeader()->resizeSection(c, width);
  }
}

}  // namespace tolvane::platform
