#pragma once

// Copy and paste on the window: Ctrl+C on a grid copies its matrix as
// tab-separated rows, Ctrl+C on the determinant panel copies the determinant, and
// Ctrl+V on an input grid pastes a block of numbers from the current cell onwards.

#include <QString>
#include <QStringList>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tolvane {

namespace platform {
class FlexGrid;
}

// The shown matrix of a grid (rows and columns from 1) as text: the cells' texts
// exactly as shown, a tab between the values of a row, a newline between rows.
QString matrix_text(const platform::FlexGrid& grid);

// A pasted text as rows of values, at most max_rows rows of at most max_cols
// values each (what lies beyond is dropped unread). Rows end at a newline ("\r\n",
// "\n" or "\r"); the values of a row are separated by a tab, a semicolon or a run
// of blanks (spaces). Empty rows and empty fields at the end of a row are dropped;
// an empty field inside a row stays as an empty value (which no cell accepts), so
// that a gap never shifts the values after it into the wrong cells.
std::vector<QStringList> parse_block(const QString& text, int max_rows, int max_cols);

// Pastes `text` into the grid from its current cell onwards, clipped to the grid's
// size. Every value that lands must convert like a typed cell; then the texts are
// stored as given, as the cell editor stores typed text. Returns false, and changes
// nothing, when a value does not convert.
bool paste_block(platform::FlexGrid& grid, const QString& text);

// True for Ctrl+C (Ctrl+V), also on a Russian keyboard layout, where the keys
// carry the letters С and М.
bool is_copy_key(const QKeyEvent& event);
bool is_paste_key(const QKeyEvent& event);

// Installs the copy and paste keys on Grid1, Grid2, Grid3 and the determinant
// panel of the window `form`. The panel's label becomes selectable with the mouse
// and the panel takes the focus when clicked, so that it can be copied.
void install_clipboard(QWidget& form);

}  // namespace tolvane
