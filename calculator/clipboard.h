#pragma once

// Copy and paste of matrices: a grid's matrix as tab-separated rows, and a block of
// numbers pasted from the current cell onwards. (Form1::install_clipboard puts them
// on the keys.)

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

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

// The first value of a paste that would land on the grid and is no element, with the
// cell it would land on; nothing when paste_block would paste the text.
struct RefusedValue {
  int row = 0, col = 0;  // the grid's cell, from 1
  QString text;
};
std::optional<RefusedValue> refused_value(const platform::FlexGrid& grid, const QString& text);

// The message of a refused paste: the first value that is no element, its cell and the
// range of the elements.
QString refused_paste_message(const platform::FlexGrid& grid, const QString& text);

}  // namespace tolvane
