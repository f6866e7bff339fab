#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "window_state.h"

namespace tolvane {

namespace platform {
class FlexGrid;
class HandlerScope;
class TextBox;
}  // namespace platform

// The cell editor of an input grid: a text box laid over the current cell as soon as a visible
// character is typed on the grid (or F2 is pressed there), committed when it is left, cancelled
// with Escape. It remembers the cell it opened on, so that the commit writes there even after
// the grid's current cell has moved.
class CellEditor {
 public:
  // Writes an accepted text into the grid's cell (row, column).
  using WriteCell = std::function<void(int row, int col, const QString& text)>;
  // `remembered` is where the cell it opened on is kept; `write` writes a commit into the grid;
  // `show_message` shows a refusal.
  CellEditor(platform::FlexGrid& grid, platform::TextBox& editor, CellPosition& remembered, WriteCell write,
             std::function<void(const QString&)> show_message);

  // Puts the grid's and the editor's events on this editor, for as long as `handlers` lives.
  void connect(platform::HandlerScope& handlers);

  // Lays the editor over the current cell with the text, the caret at its end, and focuses it.
  void open(const QString& text);
  // Writes the editor's text into the remembered cell when it is a number and hides the editor;
  // otherwise shows the refusal and keeps the editor open, focused, over that cell.
  void commit();
  // Gives the editor the cell's text again and the focus back to the grid.
  void cancel();

 private:
  // The grid's and the editor's events (Grid1_KeyPress, Text1_KeyDown, ... of the window).
  void grid_key_press(std::int16_t& KeyAscii);
  void grid_key_down(std::int16_t& KeyCode, std::int16_t Shift);
  void editor_key_down(std::int16_t& KeyCode, std::int16_t Shift);
  void editor_key_press(std::int16_t& KeyAscii);
  void editor_got_focus();
  void editor_lost_focus();

  platform::FlexGrid& grid_;
  platform::TextBox& editor_;
  CellPosition& remembered_;
  WriteCell write_;
  std::function<void(const QString&)> show_message_;
};

}  // namespace tolvane
