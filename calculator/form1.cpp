// The window: its components, the six operation modes and the "=" command.
#include "form1.h"

#include <QWidget>
#include <algorithm>

#include "cell_editor.h"
#include "clipboard.h"
#include "expression_field.h"
#include "grid_shape.h"
#include "operation_chooser.h"
#include "platform/clipboard_keys.h"
#include "platform/controls.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "platform/message_box.h"
#include "platform/text_box.h"
#include "result_panel.h"
#include "size_field.h"
#include "texts.h"

namespace tolvane {

using platform::integer_to_text;

namespace {

constexpr std::int16_t kInputWidth = 500;  // twips

}  // namespace

Form1::Form1() {
  platform::set_failure_texts(texts::message_title(), texts::internal_error());
  create_controls();
  create_components();
  Form1_Load();
  name_controls();
  install_clipboard();
  install_menus();
  install_steps();
  install_exact();
}

Form1::~Form1() = default;

QWidget* Form1::window() { return form_.get(); }

const WindowState& Form1::state() const { return st_; }

const PressRecord& Form1::last_press() const { return last_press_; }

void Form1::show() { form_->show(); }

void Form1::show_message(const QString& text) { platform::message_box(form_.get(), texts::message_title(), text); }

void Form1::create_components() {
  const auto message = [this](const QString& text) { show_message(text); };
  const auto reshape = [this] { setoper(st_.operation); };

  chooser_ = std::make_unique<OperationChooser>(
      OperationChooser::Buttons{Option1, Option2, Option3, Option4, Option5, Option6},
      [this](Operation operation) { setoper(operation); });
  size_fields_ = {
      std::make_unique<SizeField>(*TextN, st_.na, reshape, message),
      std::make_unique<SizeField>(*TextM, st_.ma, reshape, message),
      std::make_unique<SizeField>(*TextN2, st_.nb, reshape, message),
      std::make_unique<SizeField>(*TextM2, st_.mb, reshape, message),
  };
  editor1_ = std::make_unique<CellEditor>(*Grid1, *Text1, st_.edit1, message);
  editor2_ = std::make_unique<CellEditor>(*Grid2, *Text2, st_.edit2, message);
  result_ = std::make_unique<ResultPanel>(*Grid3, *FrameDet, *LabelDet, *FrameObrat, *Label5);
  tell_when_full(*TextExpr);

  chooser_->connect(handlers_);
  handlers_.connect(Command1->Click, this, &Form1::Command1_Click);
  for (const auto& field : size_fields_) field->connect(handlers_);
  editor1_->connect(handlers_);
  editor2_->connect(handlers_);
}

void Form1::Form1_Load() {
  st_.na = 2;
  st_.ma = 2;
  st_.nb = 2;
  st_.mb = 2;
  TextN->SetText(integer_to_text(st_.na));
  TextM->SetText(integer_to_text(st_.ma));
  TextN2->SetText(integer_to_text(st_.nb));
  TextM2->SetText(integer_to_text(st_.mb));
  setoper(Operation::addition);
}

void Form1::Range(platform::FlexGrid& c, std::int16_t n, std::int16_t m, const std::int16_t& width) {
  shape_grid(c, n, m, width);
}

void Form1::RangeAll() {
  Range(*Grid1, st_.na, st_.ma, kInputWidth);
  Range(*Grid2, st_.nb, st_.mb, kInputWidth);
}

void Form1::setoper(Operation k) {
  st_.operation = k;
  const bool uses_b = k == Operation::addition || k == Operation::subtraction || k == Operation::multiplication ||
                      k == Operation::expression;
  Label2->SetVisible(uses_b && k != Operation::expression);
  Grid2->SetVisible(uses_b);
  TextN2->SetVisible(uses_b);
  TextM2->SetVisible(uses_b);
  LabelX2->SetVisible(uses_b);
  TextN2->SetEnabled(k == Operation::expression);
  TextM2->SetEnabled(k == Operation::multiplication || k == Operation::expression);
  TextM->SetEnabled(uses_b);
  TextExpr->SetVisible(k == Operation::expression);

  switch (k) {
    case Operation::addition:
    case Operation::subtraction:
      Label2->SetCaption(texts::operation_sign(k));
      st_.nb = st_.na;
      st_.mb = st_.ma;
      st_.nc = st_.na;
      st_.mc = st_.ma;
      TextN2->SetText(integer_to_text(st_.na));
      TextM2->SetText(integer_to_text(st_.ma));
      break;
    case Operation::multiplication:
      Label2->SetCaption(texts::operation_sign(k));
      st_.nb = st_.ma;
      st_.nc = st_.na;
      st_.mc = st_.mb;
      TextN2->SetText(integer_to_text(st_.ma));
      break;
    case Operation::determinant:
      st_.ma = st_.na;
      TextM->SetText(integer_to_text(st_.na));
      break;
    case Operation::inverse:
      st_.ma = st_.na;
      st_.nc = st_.na;
      st_.mc = st_.na;
      TextM->SetText(integer_to_text(st_.na));
      break;
    default: break;
  }
  RangeAll();
  const std::array<std::int16_t, 5> shape{static_cast<std::int16_t>(k), st_.na, st_.ma, st_.nb, st_.mb};
  if (shape != shape_) {
    shape_ = shape;
    inputs_changed();
  }
}

void Form1::Command1_Click() {
  if (st_.operation == Operation::expression) {
    st_.nc = std::max(st_.na, st_.nb);
    st_.mc = std::max(st_.ma, st_.mb);
  }
  last_press_ = record_press(st_, *Grid1, *Grid2, TextExpr->Text());
  changed_since_press_ = false;
  refresh_steps();
  if (last_press_.refusal != PressRecord::Refusal::none) {
    show_message(refusal_message(last_press_));
    return;
  }
  result_->show(last_press_);
  shown_press_ = last_press_;
  if (last_press_.shown == PressRecord::Shown::matrix) {
    shown_result_ = last_press_.result;
  } else if (last_press_.shown != PressRecord::Shown::nothing) {
    shown_result_.reset();
  }
}

// Ctrl+C on a grid copies its matrix, Ctrl+C on the determinant panel (its value
// or the panel around it) copies the determinant, and Ctrl+V on an input grid
// pastes a block. The value becomes selectable with the mouse, and it and the
// panel take the focus when clicked, so that they can be copied.
void Form1::install_clipboard() {
  auto* keys = new platform::ClipboardKeys(form_.get());
  const auto copy = [](const platform::FlexGrid& grid) { return [&grid] { return matrix_text(grid); }; };
  const auto paste = [this](MatrixId which) {
    return [this, which](const QString& text) { paste_matrix(which, text); };
  };
  keys->watch(*Grid1, copy(*Grid1), paste(MatrixId::a));
  keys->watch(*Grid2, copy(*Grid2), paste(MatrixId::b));
  keys->watch(*Grid3, copy(*Grid3));

  platform::Label& value = *LabelDet;
  const auto copy_determinant = [&value] { return value.hasSelectedText() ? value.selectedText() : value.text(); };
  value.setTextInteractionFlags(Qt::TextSelectableByMouse);
  value.setFocusPolicy(Qt::ClickFocus);
  keys->watch(value, copy_determinant);
  FrameDet->setFocusPolicy(Qt::ClickFocus);
  keys->watch(*FrameDet, copy_determinant);
}

}  // namespace tolvane
