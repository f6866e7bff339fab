#pragma once

#include <QPainter>
#include <QPointer>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "accessibility.h"
#include "focus_events.h"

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
class FlexGrid : public FocusEvents<RefusesPresses<QTableWidget>> {
 public:
  explicit FlexGrid(QWidget* parent);
  ~FlexGrid() override;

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

  // The parts of the header that stay in place while the cells scroll.
  enum class Frozen { row, column, corner };
  // Draws that part; the painter's origin is the top left corner of the cells' area.
  void paint_frozen(QPainter& painter, Frozen part);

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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateGeometries() override;

 private:
  void fill_new_cells(int first_row, int first_col);
  void keep_current_cell();
  QRect current_cell_rect();
  void check_cell(int row, int col) const;
  void place_frozen();
  void set_held(bool held);
  void keep_held_position();
  void paint_header_cell(QPainter& painter, int row, int col, const QRect& rect);

  // Column widths. For each column the width set (its minimum) and the width of its
  // widest text, in pixels, kept up to date on every write; a column whose widest
  // text was overwritten or dropped is measured again. Inside a batch the columns
  // are fitted once, when it ends.
  struct ColumnFit {
    int minimum = 0;
    int widest = 0;
  };
  enum Pending : char { none = 0, resize = 1, remeasure = 2 };
  int text_width(const QString& text);
  void note_write(int col, const QString& old_text, const QString& new_text);
  void mark(int col, Pending what);
  void mark_all(Pending what);
  void fit_columns();
  int fitted_width(int col) const;

  // Cells are GridCells, which tell screen readers their place and text.
  GridCell header_prototype_;
  GridCell cell_prototype_;
  QWidget* frozen_row_ = nullptr;  // row 0, over the top of the cells' area once it is scrolled
  QWidget* frozen_column_ = nullptr;
  QWidget* frozen_corner_ = nullptr;
  int batch_depth_ = 0;
  std::vector<ColumnFit> fit_;
  std::vector<char> pending_;
  bool any_pending_ = false;
  int default_minimum_ = 0;
  std::array<float, 128> advances_{};  // of the ASCII characters in the grid's font
  bool advances_known_ = false;
  QPointer<QWidget> overlay_;  // the editor that holds the cells still while shown
  bool held_ = false;
  int held_x_ = 0;  // the scroll position kept while held
  int held_y_ = 0;
};

}  // namespace tolvane::platform
