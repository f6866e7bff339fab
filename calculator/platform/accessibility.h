#pragma once

// What screen readers hear of the grids: every cell, header cells included, is named by a
// function the window gives (its place and its text in, the name out). Plus small helpers that
// tell assistive technology that something it may have read has changed.

#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <functional>

class QLineEdit;

namespace tolvane::platform {

// Names a grid cell: its row, its column and its text in, what a screen reader says of it out.
// Row 0 and column 0 are the header cells.
using CellNamer = std::function<QString(int row, int col, const QString& text)>;

// The item type of the grids. Its accessible text is worked out from the cell's
// place and text whenever it is asked for, so it can never go stale.
class GridCell : public QTableWidgetItem {
 public:
  GridCell() = default;
  QVariant data(int role) const override;
  QTableWidgetItem* clone() const override { return new GridCell(*this); }
};

// Names the grid's cells with `namer` and labels the grid's hidden Qt header sections
// the same way as its own header cells (namer(0, c, "") and namer(r, 0, "")), so that a
// reader announcing a cell's column header says what the grid's own header cell says
// rather than Qt's default section number (which would be off by one).
void name_grid_cells(QTableWidget& grid, CellNamer namer);

// Installs the roles that Qt's defaults get wrong for a window built from these
// controls: a plain top-level widget is a window (not a "client" area), and the
// borderless frames and rectangle outlines inside it are panes (not "borders",
// which desktop tools read as windows of their own). Any number of calls install them once.
// Qt keeps the first interface it makes for an object, also one made before these roles were
// installed (a change of the checked option notifies a running screen reader at once), so the
// controls that take their interface from here (the form, frames, rectangle outlines, option and
// command buttons) install them as they are constructed.
void install_accessible_roles();

// Describes, each time `editor` takes the focus, the cell of `grid` that it opens on
// with describe(row, col), so that a reader says which element is being typed. The
// grid's current cell is the cell the editor takes over when it receives the focus.
void describe_edited_cell(QLineEdit& editor, const QTableWidget& grid,
                          std::function<QString(int row, int col)> describe);

// Makes a screen reader's selection of a cell (the cell's "Toggle" action, which selects it without
// moving the current cell) do what a click on the cell does: the grid takes the focus as a click
// takes it, validating the control that held it, and the cell becomes current. A refusal, or a
// header cell, puts the selection back on the current cell.
void select_cells_as_clicks(QTableWidget& grid);

// Tells assistive technology that every cell of the grid may have changed (cell
// writes in a batch raise no per-cell signal).
void notify_cells_changed(QTableWidget& grid);

// Tells assistive technology, once the grid has taken the focus, which of its cells
// is current: Qt names a cell only when the current cell moves, so a reader coming
// back to a grid (when the cell editor closes, say) would hear the table alone.
void notify_current_cell_focused(QTableWidget& grid);

// Tells assistive technology that the widget's name (for a label: its text) is to
// be read again, also when it is the same text as before.
void notify_name_changed(QWidget& widget);

}  // namespace tolvane::platform
