#include "form1.h"

#include <QWidget>

#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"

namespace tolvane {

Form1::Form1() {
  create_controls();
  connect_handlers();
  Form1_Load();
  name_controls();
  install_clipboard();
}

Form1::~Form1() = default;

QWidget* Form1::window() { return form_.get(); }

const WindowState& Form1::state() const { return st_; }

void Form1::show() { form_->show(); }

void Form1::connect_handlers() {
  handlers_.connect(Option1->Click, this, &Form1::Option1_Click);
  handlers_.connect(Option2->Click, this, &Form1::Option2_Click);
  handlers_.connect(Option3->Click, this, &Form1::Option3_Click);
  handlers_.connect(Option4->Click, this, &Form1::Option4_Click);
  handlers_.connect(Option5->Click, this, &Form1::Option5_Click);
  handlers_.connect(Option6->Click, this, &Form1::Option6_Click);
  handlers_.connect(Command1->Click, this, &Form1::Command1_Click);

  handlers_.connect(TextN->KeyDown, this, &Form1::TextN_KeyDown);
  handlers_.connect(TextM->KeyDown, this, &Form1::TextM_KeyDown);
  handlers_.connect(TextN2->KeyDown, this, &Form1::TextN2_KeyDown);
  handlers_.connect(TextM2->KeyDown, this, &Form1::TextM2_KeyDown);
  handlers_.connect(TextN->LostFocus, this, &Form1::TextN_LostFocus);
  handlers_.connect(TextM->LostFocus, this, &Form1::TextM_LostFocus);
  handlers_.connect(TextN2->LostFocus, this, &Form1::TextN2_LostFocus);
  handlers_.connect(TextM2->LostFocus, this, &Form1::TextM2_LostFocus);

  handlers_.connect(Grid1->KeyPress, this, &Form1::Grid1_KeyPress);
  handlers_.connect(Grid2->KeyPress, this, &Form1::Grid2_KeyPress);
  handlers_.connect(Grid1->KeyDown, this, &Form1::Grid1_KeyDown);
  handlers_.connect(Grid2->KeyDown, this, &Form1::Grid2_KeyDown);
  handlers_.connect(Text1->KeyDown, this, &Form1::Text1_KeyDown);
  handlers_.connect(Text2->KeyDown, this, &Form1::Text2_KeyDown);
  handlers_.connect(Text1->KeyPress, this, &Form1::Text1_KeyPress);
  handlers_.connect(Text2->KeyPress, this, &Form1::Text2_KeyPress);
  handlers_.connect(Text1->GotFocus, this, &Form1::Text1_GotFocus);
  handlers_.connect(Text2->GotFocus, this, &Form1::Text2_GotFocus);
  handlers_.connect(Text1->LostFocus, this, &Form1::Text1_LostFocus);
  handlers_.connect(Text2->LostFocus, this, &Form1::Text2_LostFocus);
}

}  // namespace tolvane
