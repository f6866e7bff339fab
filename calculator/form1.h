#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/form.h"
#include "platform/handler.h"

class QWidget;

namespace quorril {
class FlatMatrix;
}

namespace tolvane {

namespace platform {
class CaptionFrame;
class CommandButton;
class FlexGrid;
class Frame;
class Label;
class OptionButton;
class Shape;
class TextBox;
}  // namespace platform

// The window's state: the sizes of A, B and the result, the current operation and
// the cells under edit of the two input grids. All 16-bit signed, as the window
// keeps them; the matrices themselves live only as the texts of the grid cells.
struct WindowState {
  std::int16_t operation = 0, na = 0, ma = 0, nb = 0, mb = 0, nc = 0, mc = 0;
  std::int16_t editRow1 = 0, editCol1 = 0, editRow2 = 0, editCol2 = 0;
};

// Operation codes, one per option button.
enum Operation : std::int16_t {
  Addition = 1,
  Subtraction = 2,
  Multiplication = 3,
  Determinant = 4,
  Inverse = 5,
  Expression = 6,
};

// The calculator window: two input grids A and B with their size fields, six
// operations, the "=" button and the result area.
class Form1 {
 public:
  Form1();  // creates every control, then runs the Load handler
  ~Form1();  // no handler runs while the controls go away
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  QWidget* window();                 // the top-level widget, object name "Form1"
  const WindowState& state() const;  // the state record
  void show();

 private:
  // Construction (form1_layout.cpp).
  void create_controls();
  void connect_handlers();
  void name_controls();      // the names screen readers say (form1_accessibility.cpp)
  void install_clipboard();  // the copy and paste keys (clipboard.cpp)

  // Modes and grid shaping (form1_modes.cpp).
  void Form1_Load();
  void Range(platform::FlexGrid& c, std::int16_t n, std::int16_t m, const std::int16_t& width);
  void RangeAll();
  void setoper(const std::int16_t& k);
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void Option5_Click();
  void Option6_Click();

  // The "=" command (compute.cpp): reads the grids, calls the library, shows the outcome.
  struct Operands;
  struct Outcome;
  void Command1_Click();
  bool read_operands(Operands& m);  // false, after its message, when "=" can go no further
  std::optional<Outcome> call_library(Operands& m);  // nothing when no operation is chosen
  void show_outcome(const Outcome& out, const quorril::FlatMatrix& c);
  void show_message(const QString& text);

  // Size fields (size_fields.cpp).
  void SizeKeyDown(platform::TextBox& t, std::int16_t& size, const std::int16_t& KeyCode);
  void SizeLostFocus(platform::TextBox& t, std::int16_t& size);
  void TextN_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void TextM_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void TextN2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void TextM2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void TextN_LostFocus();
  void TextM_LostFocus();
  void TextN2_LostFocus();
  void TextM2_LostFocus();

  // Cell editor (cell_editor.cpp).
  void GridEdit(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyAscii);
  void GridKeyDown(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyCode, std::int16_t Shift);
  // Lays the editor over the current cell with the text, the caret at its end, and focuses it.
  void OpenEditor(platform::FlexGrid& c, platform::TextBox& t, const QString& text);
  void TextKeyDown(platform::FlexGrid& c, platform::TextBox& t, const std::int16_t& KeyCode, std::int16_t Shift);
  void EditCommit(platform::FlexGrid& c, platform::TextBox& t, std::int16_t row, std::int16_t col);
  void Grid1_KeyPress(std::int16_t& KeyAscii);
  void Grid2_KeyPress(std::int16_t& KeyAscii);
  void Grid1_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void Grid2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void Text1_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void Text2_KeyDown(std::int16_t& KeyCode, std::int16_t Shift);
  void Text1_KeyPress(std::int16_t& KeyAscii);
  void Text2_KeyPress(std::int16_t& KeyAscii);
  void Text1_GotFocus();
  void Text2_GotFocus();
  void Text1_LostFocus();
  void Text2_LostFocus();

  WindowState st_;
  std::unique_ptr<platform::Form> form_;
  // After form_, so that it goes first: the controls' events no longer reach the
  // handlers while form_ destroys the controls.
  platform::HandlerScope handlers_;

  // The controls, all owned by form_.
  platform::TextBox* TextExpr = nullptr;
  platform::TextBox* TextM2 = nullptr;
  platform::TextBox* TextN2 = nullptr;
  platform::TextBox* TextM = nullptr;
  platform::TextBox* Text2 = nullptr;
  platform::TextBox* Text1 = nullptr;
  platform::CommandButton* Command1 = nullptr;
  platform::TextBox* TextN = nullptr;
  platform::CaptionFrame* Frame1 = nullptr;
  platform::OptionButton* Option6 = nullptr;
  platform::OptionButton* Option5 = nullptr;
  platform::OptionButton* Option4 = nullptr;
  platform::OptionButton* Option2 = nullptr;
  platform::OptionButton* Option1 = nullptr;
  platform::OptionButton* Option3 = nullptr;
  platform::FlexGrid* Grid3 = nullptr;
  platform::FlexGrid* Grid2 = nullptr;
  platform::FlexGrid* Grid1 = nullptr;
  platform::Frame* FrameDet = nullptr;
  platform::Label* LabelDet = nullptr;
  platform::Label* Label3 = nullptr;
  platform::Frame* FrameObrat = nullptr;
  platform::Label* Label5 = nullptr;
  platform::Label* Label6 = nullptr;
  platform::Label* Label4 = nullptr;
  platform::Label* LabelX2 = nullptr;
  platform::Label* LabelX = nullptr;
  platform::Shape* Shape2 = nullptr;
  platform::Label* Label2 = nullptr;
  platform::Shape* Shape1 = nullptr;
  platform::Label* Label1 = nullptr;
};

}  // namespace tolvane
