#include "flex_grid.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "failure.h"
#include "font.h"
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

// The frame around the current cell of the focused grid: black, 6:1 against the
// highlighted cell inside it and far more against the white cells around it.
const QColor kFocusFrame(0, 0, 0);
constexpr int kFocusFrameWidth = 2;
// The current cell of a grid without the focus: a pale shade with a grey outline
// (4.5:1 against white) and the normal text colour, unlike the focused one.
const QColor kUnfocusedCurrent(0xC8, 0xD8, 0xEA);
const QColor kUnfocusedOutline(0x76, 0x76, 0x76);

// Room a text needs beside its own width in a cell: the style's text margins on
// both sides, the grid line, and two pixels on each side clear of the focus frame.
int cell_padding(const QWidget& grid) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return 2 * margin + 1 + 4;
}

// Outlines the rectangle on its inside with lines `width` pixels thick.
void outline(QPainter& painter, const QRect& r, int width, const QColor& color) {
  painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
  painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
  painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
  painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
}

// Draws the header cells like header sections, and the current cell framed while
// its grid has the focus and shaded while it has not. Nothing is elided: the columns
// are as wide as their texts.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.row() != 0 && index.column() != 0) {
      paint_cell(painter, option, index);
      return;
    }
    painter->save();
    painter->fillRect(option.rect, option.palette.button());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::ButtonText));
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

 private:
  void paint_cell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const bool current = index == view_->currentIndex();
    const bool focused = current && view_->hasFocus();
    if (focused) {
      cell.state |= QStyle::State_Selected | QStyle::State_Active;
    } else if (current) {
      painter->fillRect(option.rect, kUnfocusedCurrent);
    }
    QStyledItemDelegate::paint(painter, cell, index);
    if (focused) outline(*painter, option.rect, kFocusFrameWidth, kFocusFrame);
    else if (current) outline(*painter, option.rect, 1, kUnfocusedOutline);
  }

  QAbstractItemView* view_;
};

// A strip over the cells' area that draws part of the header in place while the
// cells scroll beneath it. It takes no focus; clicks on it do nothing, as on
// header cells; the wheel passes on to the grid.
class FrozenStrip : public QWidget {
 public:
  FrozenStrip(FlexGrid& grid, FlexGrid::Frozen part) : QWidget(&grid), grid_(grid), part_(part) {
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    grid_.paint_frozen(painter, part_);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }

 private:
  FlexGrid& grid_;
  FlexGrid::Frozen part_;
};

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
  setItemDelegate(new CellDelegate(this));
  setTextElideMode(Qt::ElideNone);
  default_minimum_ = horizontalHeader()->defaultSectionSize();
  // Scrolling by pixels lets every cell come out from under the frozen header.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  frozen_row_ = new FrozenStrip(*this, Frozen::row);
  frozen_column_ = new FrozenStrip(*this, Frozen::column);
  frozen_corner_ = new FrozenStrip(*this, Frozen::corner);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    keep_held_position();
    place_frozen();
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    keep_held_position();
    place_frozen();
  });
  // A range that comes back after a reshape gives a held grid its kept position again.
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keep_held_position(); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { keep_held_position(); });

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

FlexGrid::~FlexGrid() {
  if (overlay_) overlay_->removeEventFilter(this);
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
    grid_.place_frozen();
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
  if (rows < FixedRows() || rows > kMaxCount || long{rows} * columnCount() > kMaxCells)
    throw Failure("the grid cannot take this number of rows");
  const int old = rowCount();
  if (rows == old) return;
  {
    // The view must hear of the new shape even inside a batch.
    const bool blocked = model()->blockSignals(false);
    setRowCount(rows);
    model()->blockSignals(blocked);
  }
  if (rows > old) fill_new_cells(old, columnCount());
  if (rows < old) mark_all(remeasure);  // the widest texts may have gone with the cut rows
  keep_current_cell();
  fit_columns();
}

void FlexGrid::SetCols(int cols) {
  if (cols < FixedCols() || cols > kMaxCount || long{cols} * rowCount() > kMaxCells)
    throw Failure("the grid cannot take this number of columns");
  const int old = columnCount();
  if (cols == old) return;
  {
    const bool blocked = model()->blockSignals(false);
    setColumnCount(cols);
    model()->blockSignals(blocked);
  }
  fit_.resize(static_cast<std::size_t>(cols), ColumnFit{default_minimum_, 0});
  pending_.resize(static_cast<std::size_t>(cols), none);
  if (cols > old) fill_new_cells(rowCount(), old);
  keep_current_cell();
  fit_columns();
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
    default_minimum_ = pixels;
    for (ColumnFit& fit : fit_) fit.minimum = pixels;
    // Resizes every column to the new width; fit_columns then widens those whose texts need more.
    if (horizontalHeader()->defaultSectionSize() != pixels) horizontalHeader()->setDefaultSectionSize(pixels);
    mark_all(resize);
  } else {
    if (index < 0 || index >= columnCount()) throw Failure("no such column");
    fit_[static_cast<std::size_t>(index)].minimum = pixels;
    mark(index, resize);
  }
  fit_columns();
}

int FlexGrid::text_width(const QString& text) {
  if (!advances_known_) {
    const QFontMetricsF metrics(font());
    for (char16_t c = 0; c < advances_.size(); ++c) advances_[c] = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
    advances_known_ = true;
  }
  // The advances of the characters, added up: never less than the text's own
  // advance, which kerning can only shorten.
  float width = 0;
  for (const QChar ch : text) {
    const char16_t unit = ch.unicode();
    if (unit >= advances_.size()) return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    width += advances_[unit];
  }
  return static_cast<int>(std::ceil(width));
}

void FlexGrid::note_write(int col, const QString& old_text, const QString& new_text) {
  ColumnFit& fit = fit_[static_cast<std::size_t>(col)];
  const int width = text_width(new_text);
  if (width > fit.widest) {
    fit.widest = width;
    mark(col, resize);
  } else if (width < fit.widest && !old_text.isEmpty() && text_width(old_text) >= fit.widest) {
    mark(col, remeasure);  // the widest text may be gone
  }
}

void FlexGrid::mark(int col, Pending what) {
  char& pending = pending_[static_cast<std::size_t>(col)];
  pending = static_cast<char>(pending | what);
  any_pending_ = true;
}

void FlexGrid::mark_all(Pending what) {
  for (int c = 0; c < columnCount(); ++c) mark(c, what);
}

int FlexGrid::fitted_width(int col) const {
  const ColumnFit& fit = fit_[static_cast<std::size_t>(col)];
  if (fit.widest == 0) return fit.minimum;
  return std::max(fit.minimum, fit.widest + cell_padding(*this));
}

void FlexGrid::fit_columns() {
  if (batch_depth_ > 0 || !any_pending_) return;
  any_pending_ = false;
  const int rows = rowCount();
  for (int c = 0; c < columnCount(); ++c) {
    char& pending = pending_[static_cast<std::size_t>(c)];
    if (pending == none) continue;
    if (pending & remeasure) {
      int widest = 0;
      for (int r = 0; r < rows; ++r) {
        if (const QTableWidgetItem* cell = item(r, c)) widest = std::max(widest, text_width(cell->text()));
      }
      fit_[static_cast<std::size_t>(c)].widest = widest;
    }
    pending = none;
    const int width = fitted_width(c);
    if (columnWidth(c) != width) horizontalHeader()->resizeSection(c, width);
  }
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
    note_write(col, old_text, text);
    cell->setText(text);
  } else {
    note_write(col, QString(), text);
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

void FlexGrid::place_frozen() {
  if (!frozen_row_ || !frozen_column_ || !frozen_corner_) return;  // still being built
  const QRect area = viewport()->geometry();
  const bool rows_scrolled = verticalOffset() > 0;
  const bool cols_scrolled = horizontalOffset() > 0;
  const int height = std::min(rowHeight(0), area.height());
  const int width = std::min(columnWidth(0), area.width());
  frozen_row_->setGeometry(area.x(), area.y(), area.width(), height);
  frozen_column_->setGeometry(area.x(), area.y(), width, area.height());
  frozen_corner_->setGeometry(area.x(), area.y(), width, height);
  frozen_row_->setVisible(rows_scrolled);
  frozen_column_->setVisible(cols_scrolled);
  frozen_corner_->setVisible(rows_scrolled || cols_scrolled);
  frozen_corner_->raise();
  for (QWidget* strip : {frozen_row_, frozen_column_, frozen_corner_}) {
    if (strip->isVisible()) strip->update();
  }
}

void FlexGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  place_frozen();
}

void FlexGrid::paint_header_cell(QPainter& painter, int row, int col, const QRect& rect) {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = rect;
  option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  itemDelegate()->paint(&painter, option, model()->index(row, col));
  // The grid line on the right and bottom edge, as the table draws it.
  const QColor line = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  painter.setPen(line);
  painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
  painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
}

void FlexGrid::paint_frozen(QPainter& painter, Frozen part) {
  if (rowCount() < 1 || columnCount() < 1) return;
  const int area_width = viewport()->width();
  const int area_height = viewport()->height();
  const int h0 = rowHeight(0);
  const int w0 = columnWidth(0);
  switch (part) {
    case Frozen::corner: paint_header_cell(painter, 0, 0, QRect(0, 0, w0 - 1, h0 - 1)); break;
    case Frozen::row:
      for (int c = std::max(1, columnAt(0)); c >= 0 && c < columnCount(); ++c) {
        const int x = columnViewportPosition(c);
        if (x >= area_width) break;
        paint_header_cell(painter, 0, c, QRect(x, 0, columnWidth(c) - 1, h0 - 1));
      }
      break;
    case Frozen::column:
      for (int r = std::max(1, rowAt(0)); r >= 0 && r < rowCount(); ++r) {
        const int y = rowViewportPosition(r);
        if (y >= area_height) break;
        paint_header_cell(painter, r, 0, QRect(0, y, w0 - 1, rowHeight(r) - 1));
      }
      break;
  }
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (held_) return;
  QTableWidget::scrollTo(index, hint);
  if (!index.isValid()) return;
  // A cell must not end up under the frozen header row or column.
  const QRect rect = visualRect(index);
  if (index.row() > 0 && rect.top() < rowHeight(0))
    verticalScrollBar()->setValue(verticalScrollBar()->value() - (rowHeight(0) - rect.top()));
  if (index.column() > 0 && rect.left() < columnWidth(0))
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (columnWidth(0) - rect.left()));
}

void FlexGrid::hold_still_while_shown(QWidget& overlay) {
  if (overlay_) overlay_->removeEventFilter(this);
  overlay_ = &overlay;
  overlay.installEventFilter(this);
  set_held(!overlay.isHidden());
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
  // ShowToParent and HideToParent follow the overlay's own visibility, also while
  // the window itself is not shown.
  if (overlay_ && watched == overlay_.data()) {
    if (event->type() == QEvent::ShowToParent) set_held(true);
    if (event->type() == QEvent::HideToParent) set_held(false);
    return false;
  }
  return QTableWidget::eventFilter(watched, event);
}

void FlexGrid::set_held(bool held) {
  if (held == held_) return;
  held_ = held;
  held_x_ = horizontalScrollBar()->value();
  held_y_ = verticalScrollBar()->value();
  horizontalScrollBar()->setEnabled(!held);
  verticalScrollBar()->setEnabled(!held);
}

void FlexGrid::keep_held_position() {
  if (!held_) return;
  // setValue clamps to the range, so a range too short for the kept position ends
  // here instead of calling back again.
  if (horizontalScrollBar()->value() != held_x_) horizontalScrollBar()->setValue(held_x_);
  if (verticalScrollBar()->value() != held_y_) verticalScrollBar()->setValue(held_y_);
}

void FlexGrid::wheelEvent(QWheelEvent* event) {
  // The wheel over the cells, the frozen header or a disabled scroll bar ends here.
  if (held_) {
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
    advances_known_ = false;
    mark_all(remeasure);
    fit_columns();
  }
}

}  // namespace tolvane::platform
