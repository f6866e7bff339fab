#include "cell_editor.h"

#include <QChar>
#include <utility>

#include "platform/conversions.h"
#include "platform/failure.h"
#include "platform/flex_grid.h"
#include "platform/handler.h"
#include "platform/key_codes.h"
#include "platform/text_box.h"
#include "texts.h"

namespace tolvane {

CellEditor::CellEditor(platform::FlexGrid& grid, platform::TextBox& editor, CellPosition& remembered, WriteCell write,
                       std::function<void(const QString&)> show_message)
    : grid_(grid),
      editor_(editor),
      remembered_(remembered),
      write_(std::move(write)),
      show_message_(std::move(show_message)) {}

void CellEditor::connect(platform::HandlerScope& handlers) {
  handlers.connect(grid_.KeyPress, this, &CellEditor::grid_key_press);
  handlers.connect(grid_.KeyDown, this, &CellEditor::grid_key_down);
  handlers.connect(editor_.KeyDown, this, &CellEditor::editor_key_down);
  handlers.connect(editor_.KeyPress, this, &CellEditor::editor_key_press);
  handlers.connect(editor_.GotFocus, this, &CellEditor::editor_got_focus);
  handlers.connect(editor_.LostFocus, this, &CellEditor::editor_lost_focus);
}

void CellEditor::open(const QString& text) {
  platform::FlexGrid& c = grid_;
  platform::TextBox& t = editor_;
  t.SetFontName(c.FontName());
  t.SetFontSize(c.FontSize());
  t.SetText(text);
  t.SetSelStart(static_cast<int>(text.size()));
  // Cell offsets count from the grid's corner, so the grid's own position is added: Left 100 and
  // CellLeft 40 put the box at 140.
  t.SetLeft(static_cast<float>(c.Left() + c.CellLeft()));
  t.SetTop(static_cast<float>(c.Top() + c.CellTop()));
  t.SetWidth(static_cast<float>(c.CellWidth()));
  t.SetHeight(static_cast<float>(c.CellHeight()));
  t.SetVisible(true);
  t.SetFocus();
}

void CellEditor::commit() {
  platform::FlexGrid& c = grid_;
  platform::TextBox& t = editor_;
  const std::int16_t row = remembered_.row, col = remembered_.col;
  if (!t.Visible()) return;
  if (platform::text_to_integer(t.Text())) {
    try {
      write_(row, col, t.Text());
      t.SetVisible(false);
      return;
    } catch (const platform::Failure&) {
      // A cell the grid does not have: refused like a text that is no number.
    }
  }
  show_message_(texts::not_a_number());
  if (row >= c.FixedRows() && row < c.Rows()) c.SetRow(row);
  if (col >= c.FixedCols() && col < c.Cols()) c.SetCol(col);
  t.SetFocus();
}

void CellEditor::cancel() {
  // The text is restored first, since moving the focus triggers commit(), which would otherwise
  // write the abandoned edit.
  editor_.SetText(grid_.Text());
  grid_.SetFocus();
}

void CellEditor::grid_key_press(std::int16_t& KeyAscii) { open(QString(QChar(static_cast<char16_t>(KeyAscii)))); }

// F2 opens the editor on the cell's own text, the caret at its end, as spreadsheets do.
void CellEditor::grid_key_down(std::int16_t& KeyCode, std::int16_t Shift) {
  if (KeyCode == platform::kKeyF2 && Shift == 0) open(grid_.Text());
}

void CellEditor::editor_key_down(std::int16_t& KeyCode, std::int16_t) {
  switch (KeyCode) {
    case platform::kKeyEscape: cancel(); break;
    case platform::kKeyReturn: grid_.SetFocus(); break;
    case platform::kKeyDown:
    case platform::kKeyUp:
      // The focus move commits the edit before SetFocus returns (a refusal, with its message box,
      // included), so the row moves after it without running any other event in between.
      grid_.SetFocus();
      // The row moves only when the edit was written; after a refusal the grid
      // stays on the edited cell, under the editor that holds the focus again.
      if (editor_.Visible()) break;
      if (KeyCode == platform::kKeyDown && grid_.Row() < grid_.Rows() - 1) grid_.SetRow(grid_.Row() + 1);
      if (KeyCode == platform::kKeyUp && grid_.Row() > grid_.FixedRows()) grid_.SetRow(grid_.Row() - 1);
      break;
    default: break;
  }
}

// Enter is handled on its key-down; it types nothing into the editor.
void CellEditor::editor_key_press(std::int16_t& KeyAscii) {
  if (KeyAscii == platform::kKeyReturn) KeyAscii = 0;
}

void CellEditor::editor_got_focus() {
  remembered_.row = static_cast<std::int16_t>(grid_.Row());
  remembered_.col = static_cast<std::int16_t>(grid_.Col());
}

void CellEditor::editor_lost_focus() { commit(); }

}  // namespace tolvane
