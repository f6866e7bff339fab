// The cell editor of the input grids: a text box laid over the current cell as
// soon as a visible character is typed on the grid (or F2 is pressed there),
// committed when it is left.
#include <QChar>

#include "form1.h"
#include "messages.h"
#include "platform/event_pump.h"
#include "platform/conversions.h"
#include "platform/failure.h"
#include "platform/flex_grid.h"
#include "platform/key_codes.h"
#include "platform/text_box.h"

namespace tolvane {

using namespace messages;

void Form1::GridEdit(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyAscii) {
  OpenEditor(c, t, QString(QChar(static_cast<char16_t>(KeyAscii))));
}

// F2 opens the editor on the cell's own text, the caret at its end, as spreadsheets do.
void Form1::GridKeyDown(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyCode, std::int16_t Shift) {
  if (KeyCode == platform::kKeyF2 && Shift == 0) OpenEditor(c, t, c.Text());
}

void Form1::OpenEditor(platform::FlexGrid& c, platform::TextBox& t, const QString& text) {
  t.SetFontName(c.FontName());
  t.SetFontSize(c.FontSize());
  t.SetText(text);
  t.SetSelStart(static_cast<int>(text.size()));
  t.SetLeft(static_cast<float>(c.Left() + c.CellLeft()));
  t.SetTop(static_cast<float>(c.Top() + c.CellTop()));
  t.SetWidth(static_cast<float>(c.CellWidth()));
  t.SetHeight(static_cast<float>(c.CellHeight()));
  t.SetVisible(true);
  t.SetFocus();
}

void Form1::TextKeyDown(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyCode, std::int16_t) {
  switch (KeyCode) {
    case platform::kKeyEscape:
      t.SetText(c.Text());
      c.SetFocus();
      break;
    case platform::kKeyReturn: c.SetFocus(); break;
    case platform::kKeyDown:
    case platform::kKeyUp:
      c.SetFocus();
      platform::do_events();
      // The row moves only when the edit was written; after a refusal the grid
      // stays on the edited cell, under the editor that holds the focus again.
      if (t.Visible()) break;
      if (KeyCode == platform::kKeyDown && c.Row() < c.Rows() - 1) c.SetRow(c.Row() + 1);
      if (KeyCode == platform::kKeyUp && c.Row() > c.FixedRows()) c.SetRow(c.Row() - 1);
      break;
    default: break;
  }
}

void Form1::EditCommit(platform::FlexGrid& c, platform::TextBox& t, std::int16_t row, std::int16_t col) {
  if (!t.Visible()) return;
  try {
    platform::integer_value(t.Text());
    c.SetTextMatrix(row, col, t.Text());
    t.SetVisible(false);
  } catch (const platform::Failure&) {
    show_message(kNotANumber);
    if (row >= c.FixedRows() && row < c.Rows()) c.SetRow(row);
    if (col >= c.FixedCols() && col < c.Cols()) c.SetCol(col);
    t.SetFocus();
  }
}

void Form1::Grid1_KeyPress(std::int16_t& KeyAscii) { GridEdit(*Grid1, *Text1, KeyAscii); }
void Form1::Grid2_KeyPress(std::int16_t& KeyAscii) { GridEdit(*Grid2, *Text2, KeyAscii); }
void Form1::Grid1_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) { GridKeyDown(*Grid1, *Text1, KeyCode, Shift); }
void Form1::Grid2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) { GridKeyDown(*Grid2, *Text2, KeyCode, Shift); }
void Form1::Text1_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) { TextKeyDown(*Grid1, *Text1, KeyCode, Shift); }
void Form1::Text2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) { TextKeyDown(*Grid2, *Text2, KeyCode, Shift); }

void Form1::Text1_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii == platform::kKeyReturn) KeyAscii = 0;
}
void Form1::Text2_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii == platform::kKeyReturn) KeyAscii = 0;
}

void Form1::Text1_GotFocus() {
  st_.editRow1 = static_cast<std::int16_t>(Grid1->Row());
  st_.editCol1 = static_cast<std::int16_t>(Grid1->Col());
}
void Form1::Text2_GotFocus() {
  st_.editRow2 = static_cast<std::int16_t>(Grid2->Row());
  st_.editCol2 = static_cast<std::int16_t>(Grid2->Col());
}

void Form1::Text1_LostFocus() { EditCommit(*Grid1, *Text1, st_.editRow1, st_.editCol1); }
void Form1::Text2_LostFocus() { EditCommit(*Grid2, *Text2, st_.editRow2, st_.editCol2); }

}  // namespace tolvane
