/*
 * Sizes the grid first, with one extra row and column for the headers, then writes the numbers and
 * fills the gaps.
 */
#include "grid_shape.h"

#include <QString>

#include "platform/checked16.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"

namespace tolvane {

namespace {

constexpr std::int16_t kHeaderWidth = 300;  // twips
constexpr std::int16_t kRowHeight = 300;

}  // namespace

void shape_grid(platform::FlexGrid& grid, std::int16_t n, std::int16_t m, std::int16_t width) {
  using platform::integer_to_text;
  platform::FlexGrid::Batch batch(grid);
  // For n = 3 this makes 4 rows, so matrix row i is grid row i.
  grid.SetRows(platform::add16(n, 1));
  grid.SetCols(platform::add16(m, 1));
  grid.SetColWidth(-1, width);
  // Comes after the -1 call, which addresses all columns and would overwrite this width.
  grid.SetColWidth(0, kHeaderWidth);
  grid.SetRowHeight(-1, kRowHeight);
  for (std::int16_t i = 1; i <= n; i = platform::add16(i, 1)) grid.SetTextMatrix(i, 0, integer_to_text(i));
  for (std::int16_t j = 1; j <= m; j = platform::add16(j, 1)) grid.SetTextMatrix(0, j, integer_to_text(j));
  const QString zero = QStringLiteral("0");
  for (std::int16_t i = 1; i <= n; i = platform::add16(i, 1)) {
    for (std::int16_t j = 1; j <= m; j = platform::add16(j, 1)) {
      // Texts already in the grid must survive a reshape.
      if (grid.TextMatrix(i, j).isEmpty()) grid.SetTextMatrix(i, j, zero);
    }
  }
}

}  // namespace tolvane
