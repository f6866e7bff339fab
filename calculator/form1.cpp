#include "form1.h"

#include <QWidget>

#include "accessibility.h"
#include "clipboard.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"

namespace tolvane {

Form1::Form1() {
  create_controls();
  connect_handlers();
  Form1_Load();
  name_controls(*form_);
  install_clipboard(*form_);
}

Form1::~Form1() {
  // No handler may run while the controls go away.
  for (platform::TextBox* box : form_->findChildren<platform::TextBox*>()) {
    box->KeyDown = nullptr;
    box->KeyPress = nullptr;
    box->GotFocus = nullptr;
    box->LostFocus = nullptr;
  }
  for (platform::FlexGrid* grid : form_->findChildren<platform::FlexGrid*>()) {
    grid->KeyPress = nullptr;
    grid->GotFocus = nullptr;
    grid->LostFocus = nullptr;
  }
  for (platform::OptionButton* option : form_->findChildren<platform::OptionButton*>()) option->Click = nullptr;
  Command1->Click = nullptr;
  form_.reset();
}

QWidget* Form1::window() { return form_.get(); }

const WindowState& Form1::state() const { return st_; }

void Form1::show() { form_->show(); }

void Form1::connect_handlers() {
  Option1->Click = [this] { Option1_Click(); };
  Option2->Click = [this] { Option2_Click(); };
  Option3->Click = [this] { Option3_Click(); };
  Option4->Click = [this] { Option4_Click(); };
  Option5->Click = [this] { Option5_Click(); };
  Option6->Click = [this] { Option6_Click(); };
  Command1->Click = [this] { Command1_Click(); };

  TextN->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { TextN_KeyDown(KeyCode, Shift); };
  TextM->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { TextM_KeyDown(KeyCode, Shift); };
  TextN2->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { TextN2_KeyDown(KeyCode, Shift); };
  TextM2->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { TextM2_KeyDown(KeyCode, Shift); };
  TextN->LostFocus = [this] { TextN_LostFocus(); };
  TextM->LostFocus = [this] { TextM_LostFocus(); };
  TextN2->LostFocus = [this] { TextN2_LostFocus(); };
  TextM2->LostFocus = [this] { TextM2_LostFocus(); };

  Grid1->KeyPress = [this](std::int16_t& KeyAscii) { Grid1_KeyPress(KeyAscii); };
  Grid2->KeyPress = [this](std::int16_t& KeyAscii) { Grid2_KeyPress(KeyAscii); };
  Text1->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { Text1_KeyDown(KeyCode, Shift); };
  Text2->KeyDown = [this](std::int16_t& KeyCode, std::int16_t Shift) { Text2_KeyDown(KeyCode, Shift); };
  Text1->KeyPress = [this](std::int16_t& KeyAscii) { Text1_KeyPress(KeyAscii); };
  Text2->KeyPress = [this](std::int16_t& KeyAscii) { Text2_KeyPress(KeyAscii); };
  Text1->GotFocus = [this] { Text1_GotFocus(); };
  Text2->GotFocus = [this] { Text2_GotFocus(); };
  Text1->LostFocus = [this] { Text1_LostFocus(); };
  Text2->LostFocus = [this] { Text2_LostFocus(); };
}

}  // namespace tolvane
