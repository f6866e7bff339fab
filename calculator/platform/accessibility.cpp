#include "accessibility.h"

#include "controls.h"
#include "focus_tracker.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>
#include <utility>

namespace tolvane::platform {

namespace {

// The namer of a grid's cells, a child of the grid under this object name.
constexpr char kNamerName[] = "tolvaneCellNamer";

class NamerHolder : public QObject {
 public:
  NamerHolder(QTableWidget& grid, CellNamer namer) : QObject(&grid), namer(std::move(namer)) {
    setObjectName(QLatin1String(kNamerName));
  }
  const CellNamer namer;
};

const NamerHolder* namer_of(const QTableWidget& grid) {
  return grid.findChild<const NamerHolder*>(QLatin1String(kNamerName), Qt::FindDirectChildrenOnly);
}
NamerHolder* namer_of(QTableWidget& grid) {
  return grid.findChild<NamerHolder*>(QLatin1String(kNamerName), Qt::FindDirectChildrenOnly);
}

// What the grid's namer says of a cell with this text; nothing before the grid has a namer.
QString cell_name(const QTableWidget& grid, int row, int col, const QString& text) {
  const NamerHolder* holder = namer_of(grid);
  return holder ? holder->namer(row, col, text) : QString();
}

// A header item whose accessible text and (hidden) label name the section.
QTableWidgetItem* header_section(const QString& name) {
  auto* item = new QTableWidgetItem(name);
  item->setData(Qt::AccessibleTextRole, name);
  return item;
}

void label_columns(QTableWidget& grid, int first, int last) {
  for (int c = first; c <= last && c < grid.columnCount(); ++c)
    grid.setHorizontalHeaderItem(c, header_section(c == 0 ? QString() : cell_name(grid, 0, c, QString())));
}

void label_rows(QTableWidget& grid, int first, int last) {
  for (int r = first; r <= last && r < grid.rowCount(); ++r)
    grid.setVerticalHeaderItem(r, header_section(r == 0 ? QString() : cell_name(grid, r, 0, QString())));
}

// Tells assistive technology that the cell's name (which carries its text) changed.
// Qt's own table events do not reach an AT-SPI screen reader, so a reader sitting on
// a cell would otherwise never hear its new value.
void notify_cell_changed(QTableWidget& grid, int row, int col) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
  QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(row, col) : nullptr;
  if (cell == nullptr) return;
  QAccessibleEvent event(cell, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

class EditedCellDescription : public QObject {
 public:
  EditedCellDescription(QLineEdit& editor, const QTableWidget& grid, std::function<QString(int, int)> describe)
      : QObject(&editor), grid_(grid), describe_(std::move(describe)) {
    editor.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      static_cast<QWidget*>(watched)->setAccessibleDescription(describe_(grid_.currentRow(), grid_.currentColumn()));
    }
    return false;
  }

 private:
  const QTableWidget& grid_;
  const std::function<QString(int, int)> describe_;
};

// The option and command buttons as Qt's own buttons present them (role, name, checked state), with
// actions that do what a click does: "Press" and "Toggle" click the button, "SetFocus" moves the
// focus as a click would. Qt's own button toggles a radio button without the click that chooses.
// An action returns at once and is carried out right after, from the event loop, as a click is: a
// refusal on the way (an entry that is no number) shows its message box while the screen reader
// that asked is already answered, instead of keeping it waiting until the user closes the box.
class ClickableAccessible : public QAccessibleWidget {
 public:
  ClickableAccessible(QAbstractButton* button, QAccessible::Role role, std::function<void()> press)
      : QAccessibleWidget(button, role), press_(std::move(press)) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    QString name = widget()->accessibleName();
    if (name.isEmpty()) name = button()->text();
    return name.remove(u'&');
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    s.pressed = button()->isDown();
    return s;
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction() || action == toggleAction()) {
      QTimer::singleShot(0, widget(), press_);
    } else if (action == setFocusAction()) {
      QWidget* target = widget();
      QTimer::singleShot(0, target, [target] { take_focus_as_click(*target); });
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
  std::function<void()> press_;
};

QAccessibleInterface* accessible_with_role(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (class_name == QLatin1String("QWidget") && widget->isWindow())
    return new QAccessibleWidget(widget, QAccessible::Window);
  if (class_name == QLatin1String("QFrame") && (dynamic_cast<Frame*>(widget) || dynamic_cast<Shape*>(widget)))
    return new QAccessibleWidget(widget, QAccessible::Pane);
  // Looked for by the buttons' own class names, which come before Qt's button classes.
  if (auto* option = qobject_cast<OptionButton*>(widget))
    return new ClickableAccessible(option, QAccessible::RadioButton, [option] { option->press_as_click(); });
  if (auto* command = qobject_cast<CommandButton*>(widget))
    return new ClickableAccessible(command, QAccessible::Button, [command] { command->press_as_click(); });
  return nullptr;
}

}  // namespace

void notify_current_cell_focused(QTableWidget& grid) {
  if (!QAccessible::isActive()) return;
  // After the focus event of the grid itself, which the toolkit sends on its own.
  QTimer::singleShot(0, &grid, [&grid] {
    if (!grid.hasFocus() || !QAccessible::isActive()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleTableInterface* table = iface ? iface->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(grid.currentRow(), grid.currentColumn()) : nullptr;
    if (cell == nullptr) return;
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  });
}

void describe_edited_cell(QLineEdit& editor, const QTableWidget& grid,
                          std::function<QString(int row, int col)> describe) {
  new EditedCellDescription(editor, grid, std::move(describe));
}

void install_accessible_roles() {
  static const bool installed = [] {
    QAccessible::installFactory(accessible_with_role);
    return true;
  }();
  (void)installed;
}

QVariant GridCell::data(int role) const {
  if (role != Qt::AccessibleTextRole) return QTableWidgetItem::data(role);
  const QTableWidget* grid = tableWidget();
  if (grid == nullptr) return QTableWidgetItem::data(role);
  return cell_name(*grid, row(), column(), text());
}

void name_grid_cells(QTableWidget& grid, CellNamer namer) {
  delete namer_of(grid);
  new NamerHolder(grid, std::move(namer));
  label_columns(grid, 0, grid.columnCount() - 1);
  label_rows(grid, 0, grid.rowCount() - 1);
  // The grid grows and shrinks; new sections get their labels.
  // (Shape changes reach the model's signals even while cells are written in a batch.)
  QAbstractItemModel* model = grid.model();
  QObject::connect(model, &QAbstractItemModel::columnsInserted, &grid,
                   [&grid](const QModelIndex&, int first, int last) { label_columns(grid, first, last); });
  QObject::connect(model, &QAbstractItemModel::rowsInserted, &grid,
                   [&grid](const QModelIndex&, int first, int last) { label_rows(grid, first, last); });
  // A single cell written outside a batch (the cell editor's commit) is announced by itself.
  QObject::connect(model, &QAbstractItemModel::dataChanged, &grid,
                   [&grid](const QModelIndex& top_left, const QModelIndex& bottom_right) {
                     if (top_left.isValid() && top_left == bottom_right)
                       notify_cell_changed(grid, top_left.row(), top_left.column());
                   });
}

void select_cells_as_clicks(QTableWidget& grid) {
  QItemSelectionModel* selection = grid.selectionModel();
  QObject::connect(selection, &QItemSelectionModel::selectionChanged, &grid, [&grid] {
    // Looked at once the change is complete: the grid's own moves select the new cell just before
    // they make it current, and leave both on one cell.
    QTimer::singleShot(0, &grid, [&grid] {
      const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
      const QModelIndex current = grid.currentIndex();
      if (selected.size() != 1 || selected.front() == current || !current.isValid()) return;
      const QModelIndex chosen = selected.front();
      const bool header = chosen.row() == 0 || chosen.column() == 0;
      if (!header && take_focus_as_click(grid)) {
        grid.setCurrentCell(chosen.row(), chosen.column());
      } else if (grid.currentIndex().isValid()) {
        grid.selectionModel()->select(grid.currentIndex(), QItemSelectionModel::ClearAndSelect);
      }
    });
  });
}

void notify_cells_changed(QTableWidget& grid) {
  if (!QAccessible::isActive()) return;
  // A data change, not a reset: a reset makes Qt drop the accessible cells, so the
  // cell a reader is on would be dead to it and never hear of its new value.
  QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::DataChanged);
  event.setFirstRow(0);
  event.setFirstColumn(0);
  event.setLastRow(grid.rowCount() - 1);
  event.setLastColumn(grid.columnCount() - 1);
  QAccessible::updateAccessibility(&event);
  // The table event does not reach AT-SPI; the cell the reader may be on is told by itself.
  if (grid.currentRow() >= 0 && grid.currentColumn() >= 0)
    notify_cell_changed(grid, grid.currentRow(), grid.currentColumn());
}

void notify_name_changed(QWidget& widget) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(&widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

}  // namespace tolvane::platform
