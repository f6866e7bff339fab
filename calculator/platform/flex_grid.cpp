#include "flex_grid.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "failure.h"
#include "font.h"
#include "grid_cell_delegate.h"
#include "handler.h"
#include "key_codes.h"
#include "twips.h"

namespace tolvane::platform {

namespace {

// The largest shape the grid takes; far beyond what the window asks for.
constexpr int kMaxCount = 32768;
constexpr long kMaxCells = 1L << 21;

constexpr int kInitialRows = 2;
constexpr int kInitialCols = 2;

bool is_navigation_key(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
  }
}

// Whether the grid can take `count` rows (columns) beside `other` columns (rows).
bool shape_fits(int count, int fixed, int other) {
  return count >= fixed && count <= kMaxCount && long{count} * other <= kMaxCells;
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : FocusEvents<RefusesPresses<QTableWidget>>(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
  }
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setDragEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  setItemDelegate(new GridCellDelegate(this));
  setTextElideMode(Qt::ElideNone);
  column_fit_.set_every_minimum(horizontalHeader()->defaultSectionSize());
  // Scrolling by pixels lets every cell come out from under the frozen header.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The scroll positions stay at whole columns and rows (GridWholeCells).
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!hold_still_.held()) whole_cells_.snap_horizontal();
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!hold_still_.held()) whole_cells_.snap_vertical();
  });
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      hold_still_.keep_position();
      frozen_header_.place();
    });
    // A range that comes back after a reshape gives a held grid its kept position again.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { hold_still_.keep_position(); });
  }

  // Header cells look like header sections and can neither be selected nor
  // become current (keyboard moves and clicks skip disabled cells).
  header_prototype_.setFlags(Qt::NoItemFlags);
  header_prototype_.setTextAlignment(Qt::AlignCenter);
  cell_prototype_.setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  cell_prototype_.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Batch batch(*this);
  SetRows(kInitialRows);
  SetCols(kInitialCols);
  setCurrentCell(1, 1);
}

FlexGrid::Batch::Batch(FlexGrid& grid)
    : grid_(grid), signals_were_blocked_(false), updates_were_enabled_(grid.updatesEnabled()) {
  if (grid_.batch_depth_++ == 0) {
    signals_were_blocked_ = grid_.model()->blockSignals(true);
    grid_.setUpdatesEnabled(false);
  }
}

FlexGrid::Batch::~Batch() {
  if (--grid_.batch_depth_ == 0) {
    grid_.fit_columns();
    grid_.model()->blockSignals(signals_were_blocked_);
    grid_.setUpdatesEnabled(updates_were_enabled_);
    grid_.viewport()->update();
    grid_.frozen_header_.place();
  }
}

void FlexGrid::fill_new_cells(int first_row, int first_col) {
  Batch batch(*this);
  const int rows = rowCount();
  const int cols = columnCount();
  for (int r = 0; r < rows; ++r) {
    for (int c = (r >= first_row ? 0 : first_col); c < cols; ++c) {
      const QTableWidgetItem& prototype = (r == 0 || c == 0) ? header_prototype_ : cell_prototype_;
      setItem(r, c, prototype.clone());
    }
  }
}

void FlexGrid::SetRows(int rows) {
  if (!shape_fits(rows, FixedRows(), columnCount())) throw Failure("the grid cannot take this number of rows");
  reshape(rows, columnCount());
}

void FlexGrid::SetCols(int cols) {
  if (!shape_fits(cols, FixedCols(), rowCount())) throw Failure("the grid cannot take this number of columns");
  reshape(rowCount(), cols);
}

void FlexGrid::reshape(int rows, int cols) {
  const int old_rows = rowCount();
  const int old_cols = columnCount();
  if (rows == old_rows && cols == old_cols) return;
  {
    // The view must hear of the new shape even inside a batch.
    const bool blocked = model()->blockSignals(false);
    if ((rows < old_rows || cols < old_cols) && QAccessible::isActive())
      let_go_of_cells(std::min(rows, old_rows), std::min(cols, old_cols));
    if (rows != old_rows) setRowCount(rows);
    if (cols != old_cols) setColumnCount(cols);
    model()->blockSignals(blocked);
  }
  column_fit_.set_count(cols);
  if (rows > old_rows || cols > old_cols) fill_new_cells(old_rows, old_cols);
  if (rows < old_rows) column_fit_.remeasure_all();  // the widest texts may have gone with the cut rows
  keep_current_cell();
  fit_columns();
}

void FlexGrid::let_go_of_cells(int kept_rows, int kept_cols) {
  const int row = currentRow();
  const int col = currentColumn();
  std::vector<QTableWidgetItem*> kept(static_cast<std::size_t>(kept_rows) * static_cast<std::size_t>(kept_cols));
  {
    // Taking a cell out and putting it back raise a signal each, which nobody needs to hear:
    // the reset in between tells the view and assistive technology that everything changed.
    const QSignalBlocker quiet(model());
    for (int r = 0; r < kept_rows; ++r)
      for (int c = 0; c < kept_cols; ++c) kept[static_cast<std::size_t>(r * kept_cols + c)] = takeItem(r, c);
  }
  // A reset of the model, which lets go of every persistent index at once.
  clearContents();
  {
    const QSignalBlocker quiet(model());
    for (int r = 0; r < kept_rows; ++r)
      for (int c = 0; c < kept_cols; ++c) {
        if (QTableWidgetItem* cell = kept[static_cast<std::size_t>(r * kept_cols + c)]) setItem(r, c, cell);
      }
  }
  // The reset forgot the current cell; it stays where it was, or as near as the kept cells allow.
  if (row >= 0 && col >= 0 && kept_rows > 0 && kept_cols > 0)
    setCurrentCell(std::min(row, kept_rows - 1), std::min(col, kept_cols - 1));
}

void FlexGrid::keep_current_cell() {
  const int rows = rowCount();
  const int cols = columnCount();
  if (rows <= FixedRows() || cols <= FixedCols()) return;
  const int row = std::clamp(currentRow(), FixedRows(), rows - 1);
  const int col = std::clamp(currentColumn(), FixedCols(), cols - 1);
  if (row != currentRow() || col != currentColumn()) setCurrentCell(row, col);
}

void FlexGrid::SetColWidth(int index, double twips) {
  const int pixels = std::max(0, twips_to_pixels(twips));
  if (index == -1) {
    column_fit_.set_every_minimum(pixels);
    // Resizes every column to the new width; fit_columns then widens those whose texts need more.
    if (horizontalHeader()->defaultSectionSize() != pixels) horizontalHeader()->setDefaultSectionSize(pixels);
  } else {
    if (index < 0 || index >= columnCount()) throw Failure("no such column");
    column_fit_.set_minimum(index, pixels);
  }
  fit_columns();
}

void FlexGrid::fit_columns() {
  if (batch_depth_ == 0) column_fit_.fit();
}

void FlexGrid::SetRowHeight(int index, double twips) {
  const int pixels = std::max(0, twips_to_pixels(twips));
  if (index == -1) {
    verticalHeader()->setDefaultSectionSize(pixels);
  } else {
    if (index < 0 || index >= rowCount()) throw Failure("no such row");
    verticalHeader()->resizeSection(index, pixels);
  }
}

void FlexGrid::check_cell(int row, int col) const {
  if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) throw Failure("no such cell");
}

QString FlexGrid::TextMatrix(int row, int col) const {
  check_cell(row, col);
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  check_cell(row, col);
  if (QTableWidgetItem* cell = item(row, col)) {
    const QString old_text = cell->text();
    if (old_text == text) return;
    column_fit_.note_write(col, old_text, text);
    cell->setText(text);
  } else {
    column_fit_.note_write(col, QString(), text);
    cell = ((row == 0 || col == 0) ? header_prototype_ : cell_prototype_).clone();
    cell->setText(text);
    setItem(row, col, cell);
  }
  fit_columns();
}

int FlexGrid::Row() const { return std::max(currentRow(), 0); }
int FlexGrid::Col() const { return std::max(currentColumn(), 0); }

void FlexGrid::SetRow(int row) {
  if (row < FixedRows() || row >= rowCount()) throw Failure("invalid row");
  setCurrentCell(row, std::max(currentColumn(), FixedCols()));
}

void FlexGrid::SetCol(int col) {
  if (col < FixedCols() || col >= columnCount()) throw Failure("invalid column");
  setCurrentCell(std::max(currentRow(), FixedRows()), col);
}

QRect FlexGrid::current_cell_rect() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return {};
  scrollTo(current);
  return visualRect(current).translated(viewport()->pos());
}

double FlexGrid::CellLeft() { return pixels_to_twips(current_cell_rect().x()); }
double FlexGrid::CellTop() { return pixels_to_twips(current_cell_rect().y()); }
double FlexGrid::CellWidth() { return pixels_to_twips(current_cell_rect().width()); }
double FlexGrid::CellHeight() { return pixels_to_twips(current_cell_rect().height()); }

double FlexGrid::FontSize() const { return point_size(font()); }
double FlexGrid::Left() const { return pixels_to_twips(x()); }
double FlexGrid::Top() const { return pixels_to_twips(y()); }

void FlexGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  if (!hold_still_.held()) whole_cells_.fit_ranges();
  frozen_header_.place();
}

void FlexGrid::show_from_start() {
  setCurrentCell(FixedRows(), FixedCols());
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

QStyleOptionViewItem FlexGrid::cell_option() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return option;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (hold_still_.held()) return;
  QTableWidget::scrollTo(index, hint);
  frozen_header_.uncover(index);
}

void FlexGrid::hold_still_while_shown(QWidget& overlay) { hold_still_.hold_while_shown(overlay); }

void FlexGrid::wheelEvent(QWheelEvent* event) {
  // The wheel over the cells, the frozen header or a disabled scroll bar ends here.
  if (hold_still_.held()) {
    event->accept();
    return;
  }
  QTableWidget::wheelEvent(event);
}

bool FlexGrid::edit(const QModelIndex&, EditTrigger, QEvent*) { return false; }

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  std::int16_t code = key_code(*event);
  fire(KeyDown, code, shift_mask(*event));
  if (is_navigation_key(event->key())) {
    QTableWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // A visible character (a blank too) raises KeyPress; a key that types a control
  // character (Enter, Escape, Backspace, Delete, Ctrl combinations) raises none.
  const std::optional<std::int16_t> typed = typed_character(*event);
  if (!typed || QChar(static_cast<char16_t>(*typed)).category() == QChar::Other_Control) return;
  std::int16_t ascii = *typed;
  fire(KeyPress, ascii);
  // A key that types more than one code unit (a character outside the basic
  // plane, or a composed sequence) goes on into the text box that took the focus.
  const QString rest = event->text().mid(1);
  if (rest.isEmpty()) return;
  if (auto* box = qobject_cast<QLineEdit*>(window()->focusWidget())) box->insert(rest);
}

bool FlexGrid::refuses_press(const QMouseEvent& event) {
  // While another control holds on to the focus (a refused entry), the press must
  // not move the current cell. Presses on header cells or beside the cells do
  // nothing either.
  if (focus_held_elsewhere()) return true;
  const QModelIndex index = indexAt(event.position().toPoint());
  return !index.isValid() || !(index.flags() & Qt::ItemIsEnabled);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (focus_held_elsewhere()) {
    event->accept();
    return;
  }
  QTableWidget::mouseDoubleClickEvent(event);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  FocusEvents::focusInEvent(event);
  viewport()->update();  // the current cell is framed now
  notify_current_cell_focused(*this);
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
  FocusEvents::focusOutEvent(event);
  viewport()->update();  // and shaded again
}

void FlexGrid::changeEvent(QEvent* event) {
  FocusEvents::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    column_fit_.font_changed();
    fit_columns();
  }
}

}  // namespace tolvane::platform
