/*
 * Turns a grid's cells into tab-separated text, and puts delimited text back into a grid as a
 * block. For a paste, parse_block cuts the text into lines, parse_row cuts each line into values,
 * and first_refused looks for a value that is no number. paste_block and refused_value take the
 * same start cell and the same clipping, so the message names the value that stopped the paste as
 * long as grid and current cell are unchanged in between. Writing begins only after the whole
 * block has passed.
 */
#include "clipboard.h"

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/accessibility.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "texts.h"

namespace tolvane {

namespace {

bool is_blank(QChar ch) { return ch == u' '; }

// The values of one row: fields between tabs and semicolons, each split further
// at runs of blanks.
QStringList parse_row(QStringView line, int max_cols) {
  QStringList values;
  qsizetype start = 0;
  // start may equal line.size(), which gives a last, empty field after a closing separator. An
  // empty line also passes once and yields one empty value, which the trimming at the end removes.
  while (start <= line.size() && values.size() < max_cols) {
    qsizetype end = start;
    while (end < line.size() && line[end] != u'\t' && line[end] != u';') ++end;
    const QStringView field = line.mid(start, end - start);
    qsizetype i = 0;
    bool any = false;
    while (values.size() < max_cols) {
      while (i < field.size() && is_blank(field[i])) ++i;
      if (i >= field.size()) break;
      qsizetype j = i;
      while (j < field.size() && !is_blank(field[j])) ++j;
      values << field.mid(i, j - i).toString();
      any = true;
      i = j;
    }
    // "1;;3" becomes 1, an empty value and 3, so 3 keeps its column.
    if (!any) values << QString();  // an empty field
    start = end + 1;
  }
  // Empty fields at the very end of the line are no gap; fields cut off by the
  // clipping are, when something other than separators follows them.
  bool only_separators_follow = true;
  // With max_cols 2, ";;5" fills up with two empty values and stops before the 5; since a value
  // follows, both stay as gaps. For ";;" nothing else follows, and the row ends up empty.
  for (qsizetype i = start; i < line.size() && only_separators_follow; ++i)
    only_separators_follow = line[i] == u'\t' || line[i] == u';' || is_blank(line[i]);
  if (only_separators_follow) {
    while (!values.isEmpty() && values.back().isEmpty()) values.pop_back();
  }
  return values;
}

}  // namespace

QString matrix_text(const platform::FlexGrid& grid) {
  QString text;
  // Row 0 and column 0 hold the headings and are left out. Separators go before every value but
  // the first, so the text has no trailing tab or newline.
  for (int r = 1; r < grid.Rows(); ++r) {
    if (r > 1) text += u'\n';
    for (int c = 1; c < grid.Cols(); ++c) {
      if (c > 1) text += u'\t';
      text += grid.TextMatrix(r, c);
    }
  }
  return text;
}

std::vector<QStringList> parse_block(const QString& text, int max_rows, int max_cols) {
  std::vector<QStringList> rows;
  if (max_rows < 1 || max_cols < 1) return rows;
  const QStringView all(text);
  qsizetype start = 0;
  // Only kept rows count towards max_rows; blank lines between them use up none of it.
  while (start < all.size() && static_cast<int>(rows.size()) < max_rows) {
    qsizetype end = start;
    while (end < all.size() && all[end] != u'\n' && all[end] != u'\r') ++end;
    QStringList values = parse_row(all.mid(start, end - start), max_cols);
    if (!values.isEmpty()) rows.push_back(std::move(values));
    start = end + 1;
    if (end < all.size() && all[end] == u'\r' && start < all.size() && all[start] == u'\n') ++start;
  }
  return rows;
}

namespace {

// The cell a paste starts at: the current cell, or the first element when the
// current cell is a heading.
int paste_top(const platform::FlexGrid& grid) { return std::max(grid.Row(), grid.FixedRows()); }
int paste_left(const platform::FlexGrid& grid) { return std::max(grid.Col(), grid.FixedCols()); }

// Scans row by row and stops at the first value that does not convert. Indices become grid cells
// by adding top and left: the first value of the second row, pasted at row 3, column 2, is
// reported at row 4, column 2.
std::optional<RefusedValue> first_refused(const std::vector<QStringList>& rows, int top, int left) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (qsizetype j = 0; j < rows[i].size(); ++j) {
      if (!platform::text_to_integer(rows[i][j]))
        return RefusedValue{top + static_cast<int>(i), left + static_cast<int>(j), rows[i][j]};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<RefusedValue> refused_value(const platform::FlexGrid& grid, const QString& text) {
  const int top = paste_top(grid), left = paste_left(grid);
  return first_refused(parse_block(text, grid.Rows() - top, grid.Cols() - left), top, left);
}

QString refused_paste_message(const platform::FlexGrid& grid, const QString& text) {
  const std::optional<RefusedValue> refused = refused_value(grid, text);
  // Without a refused value there is no cell to name, so the general text is used.
  if (!refused) return texts::not_a_number();
  return texts::refused_paste(refused->row, refused->col, refused->text, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max());
}

bool paste_block(platform::FlexGrid& grid, const QString& text) {
  const int top = paste_top(grid), left = paste_left(grid);
  const std::vector<QStringList> rows = parse_block(text, grid.Rows() - top, grid.Cols() - left);
  if (first_refused(rows, top, left)) return false;
  // A text without values counts as pasted, but writes no cell and sends no notification.
  if (rows.empty()) return true;
  {
    // The inner scope ends the batch before the notification below goes out.
    platform::FlexGrid::Batch batch(grid);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (qsizetype j = 0; j < rows[i].size(); ++j)
        grid.SetTextMatrix(top + static_cast<int>(i), left + static_cast<int>(j), rows[i][j]);
    }
  }
  platform::notify_cells_changed(grid);
  return true;
}

}  // namespace tolvane
