#pragma once

#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "accessibility.h"
#include "focus_events.h"
#include "grid_column_fit.h"
#include "grid_frozen_header.h"
#include "grid_hold_still.h"
#include "grid_whole_cells.h"

namespace tolvane::platform {

// A grid of text cells with one fixed header row (row 0) and one fixed header
// column (column 0), drawn as headers, never current, and kept in view while the
// other cells scroll. The program writes every text; the grid has no editing of
// its own. The arrow keys, Page Up/Down and Home/End move the current cell; a
// typed visible character raises KeyPress. Sizes and cell positions are in twips.
// A column is never narrower than its widest text: it is as wide as set or as that
// text needs, whichever is more, so no text is ever shown cut. The focused grid
// frames its current cell; the current cell of a grid without the focus is shaded.
// Members that refuse a value throw Failure.
//
// The grid holds the cells, the current cell, the keys and the mouse; its parts of
// their own are the column widths (GridColumnFit), the header kept in view
// (GridFrozenHeader), the holding still under an editor (GridHoldStill), the scrolling
// by whole columns and rows (GridWholeCells) and the drawing of the cells
// (GridCellDelegate).
class FlexGrid : public FocusEvents<RefusesPresses<QTableWidget>> {
 public:
  explicit FlexGrid(QWidget* parent);

  // Shape, fixed header included. Fewer rows or columns drop the cut cells; more
  // add empty ones; the surviving cells keep their texts.
  int Rows() const { return rowCount(); }
  int Cols() const { return columnCount(); }
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return 1; }
  int FixedCols() const { return 1; }
  // Index -1 stands for every column (row). A column's width is the least it takes:
  // a column whose texts need more is drawn wider.
  void SetColWidth(int index, double twips);
  void SetRowHeight(int index, double twips);

  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  QString Text() const { return TextMatrix(Row(), Col()); }

  // The current cell.
  int Row() const;
  int Col() const;
  void SetRow(int row);
  void SetCol(int col);

  // The current cell's rectangle relative to the grid's own left and top edge.
  // Reading it scrolls the cell into view first.
  double CellLeft();
  double CellTop();
  double CellWidth();
  double CellHeight();

  QString FontName() const { return font().family(); }
  double FontSize() const;
  double Left() const;
  double Top() const;
  void SetVisible(bool visible) { setVisible(visible); }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }
  // Scrolls back to the first row and column and makes element (1, 1) the current cell.
  void show_from_start();

  // Raised for every key pressed while the grid has the focus, before anything else.
  std::function<void(std::int16_t& KeyCode, std::int16_t Shift)> KeyDown;
  // Raised for every visible character typed while the grid has the focus (a blank
  // included); keys that type a control character (Enter, Escape, Backspace...) raise none.
  std::function<void(std::int16_t& KeyAscii)> KeyPress;

  // Many cell writes without a signal or repaint per cell.
  class Batch {
   public:
    explicit Batch(FlexGrid& grid);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    FlexGrid& grid_;
    bool signals_were_blocked_;
    bool updates_were_enabled_;
  };

  // The options the grid draws its cells with, for drawing them elsewhere.
  QStyleOptionViewItem cell_option() const;

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // While `overlay` is shown (an editor laid over one of the cells), the cells hold
  // still: the wheel is dropped, the scroll bars are disabled and any other change
  // of the scroll position is undone, so the overlay keeps covering the cell it was
  // placed on. Scrolling resumes when the overlay is hidden.
  void hold_still_while_shown(QWidget& overlay);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool refuses_press(const QMouseEvent& event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void updateGeometries() override;

 private:
  // The one way the shape changes, for SetRows and SetCols.
  void reshape(int rows, int cols);
  void fill_new_cells(int first_row, int first_col);
  // Before rows or columns are cut while assistive technology is active. A screen reader that
  // reads the cells makes Qt keep a persistent model index for each, and Qt takes minutes to cut
  // rows or columns from under tens of thousands of them. A reset of the model lets go of them all
  // at once, so the kept cells (the first kept_rows x kept_cols) are taken out, the model reset
  // and the cells put back, with the current cell where it was.
  void let_go_of_cells(int kept_rows, int kept_cols);
  void keep_current_cell();
  QRect current_cell_rect();
  void check_cell(int row, int col) const;
  // Inside a batch the columns are fitted once, when it ends.
  void fit_columns();

  // Cells are GridCells, which tell screen readers their place and text.
  GridCell header_prototype_;
  GridCell cell_prototype_;
  int batch_depth_ = 0;
  GridColumnFit column_fit_{*this};
  GridHoldStill hold_still_{*this};
  GridFrozenHeader frozen_header_{*this};
  GridWholeCells whole_cells_{*this};
};

}  // namespace tolvane::platform
