// The window: its components, the six operation modes and the "=" command.
#include "form1.h"

#include <QWidget>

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
#include "rules/operation_rules.h"
#include "size_field.h"
#include "texts.h"
#include "undo_history.h"

namespace tolvane {

using platform::integer_to_text;

namespace {

// At 20 twips to a point this is 25 points, about 33 pixels at 96 dots per inch.
constexpr std::int16_t kInputWidth = 500;  // twips

}  // namespace

// The order matters: create_components dereferences the controls that create_controls makes, and
// Form1_Load fills those controls and applies the first rules through them.
Form1::Form1() {
  platform::set_failure_texts(texts::message_title(), texts::internal_error());
  create_controls();
  create_components();
  Form1_Load();
  install_undo();
  name_controls();
  install_clipboard();
  install_menus();
  install_steps();
  install_exact();
}

Form1::~Form1() = default;

UndoHistory& Form1::history() { return *history_; }

QWidget* Form1::window() { return form_.get(); }

const WindowState& Form1::state() const { return st_; }

const PressRecord& Form1::last_press() const { return last_press_; }

void Form1::show() { form_->show(); }

void Form1::show_message(const QString& text) { platform::message_box(form_.get(), texts::message_title(), text); }

// Builds the parts that handle input and gives them callbacks into the window, so that a chosen
// operation arrives at setoper, a new size at set_size and an edited cell at write_cell. Handlers
// are connected last, once every part exists.
void Form1::create_components() {
  const auto message = [this](const QString& text) { show_message(text); };
  // Makes one callback per size box. The slot is captured by value because the callback outlives
  // this call.
  const auto size_of = [this](SizeSlot slot) { return [this, slot](std::int16_t size) { set_size(slot, size); }; };

  chooser_ = std::make_unique<OperationChooser>(
      OperationChooser::Buttons{Option1, Option2, Option3, Option4, Option5, Option6},
      [this](Operation operation) { setoper(operation); });
  // The N boxes hold row counts and the M boxes column counts, first for A, then for B.
  size_fields_ = {
      std::make_unique<SizeField>(*TextN, size_of(SizeSlot::na), message),
      std::make_unique<SizeField>(*TextM, size_of(SizeSlot::ma), message),
      std::make_unique<SizeField>(*TextN2, size_of(SizeSlot::nb), message),
      std::make_unique<SizeField>(*TextM2, size_of(SizeSlot::mb), message),
  };
  const auto write = [this](MatrixId which) {
    return [this, which](int row, int col, const QString& text) { write_cell(which, row, col, text); };
  };
  editor1_ = std::make_unique<CellEditor>(*Grid1, *Text1, st_.edit1, write(MatrixId::a), message);
  editor2_ = std::make_unique<CellEditor>(*Grid2, *Text2, st_.edit2, write(MatrixId::b), message);
  result_ = std::make_unique<ResultPanel>(*Grid3, *FrameDet, *LabelDet, *FrameObrat, *Label5);
  tell_when_full(*TextExpr);

  chooser_->connect(handlers_);
  handlers_.connect(Command1->Click, this, &Form1::Command1_Click);
  for (const auto& field : size_fields_) field->connect(handlers_);
  editor1_->connect(handlers_);
  editor2_->connect(handlers_);
}

// Starts with addition of two 2 x 2 matrices. The boxes are filled here because apply_rules writes
// a size box only where the rules tie that size.
void Form1::Form1_Load() {
  const InputSizes start{2, 2, 2, 2};
  TextN->SetText(integer_to_text(start.na));
  TextM->SetText(integer_to_text(start.ma));
  TextN2->SetText(integer_to_text(start.nb));
  TextM2->SetText(integer_to_text(start.mb));
  apply_rules(Operation::addition, start);
}

void Form1::Range(platform::FlexGrid& c, std::int16_t n, std::int16_t m, const std::int16_t& width) {
  shape_grid(c, n, m, width);
}

void Form1::RangeAll(const InputSizes& s) {
  Range(*Grid1, s.na, s.ma, kInputWidth);
  Range(*Grid2, s.nb, s.mb, kInputWidth);
}

InputSizes Form1::input_sizes() const { return {st_.na, st_.ma, st_.nb, st_.mb}; }

void Form1::setoper(Operation k) { apply_rules(k, input_sizes()); }

// Changes one size in a copy and leaves st_ to apply_rules. With 2 x 2 inputs, na = 3 gives {3, 2,
// 2, 2}, which the current operation's rules may then adjust.
void Form1::set_size(SizeSlot slot, std::int16_t size) {
  InputSizes s = input_sizes();
  switch (slot) {
    case SizeSlot::na: s.na = size; break;
    case SizeSlot::ma: s.ma = size; break;
    case SizeSlot::nb: s.nb = size; break;
    case SizeSlot::mb: s.mb = size; break;
  }
  const bool of_a = slot == SizeSlot::na || slot == SizeSlot::ma;
  // The step is told the sizes after the rules, not the typed ones, since a tied size can change
  // along with the one entered. The lambda runs the rules again from the same s to carry the
  // change out.
  as_size_step(texts::size_step(of_a ? MatrixId::a : MatrixId::b), operation_rules(st_.operation, s).sizes,
               [&] { apply_rules(st_.operation, s); });
}

// Brings controls, grids and state in line with operation k. Choosing an operation, changing a
// size and loading the window all pass through here, so a new rule has to be applied in this one
// place. The sizes given are a request; r.sizes holds what the operation makes of them.
void Form1::apply_rules(Operation k, const InputSizes& given) {
  const OperationRules r = operation_rules(k, given);
  Label2->SetVisible(r.sign_shown);
  Grid2->SetVisible(r.b_shown);
  TextN2->SetVisible(r.b_shown);
  TextM2->SetVisible(r.b_shown);
  LabelX2->SetVisible(r.b_shown);
  TextN2->SetEnabled(r.rows_of_b_open);
  TextM2->SetEnabled(r.columns_of_b_open);
  TextM->SetEnabled(r.columns_of_a_open);
  TextExpr->SetVisible(r.expression_shown);
  if (r.sign_shown) Label2->SetCaption(texts::operation_sign(k));
  // A tied size is written back to its box, so that the box shows the size the grid is about to
  // get.
  if (r.rows_of_b_tied) TextN2->SetText(integer_to_text(r.sizes.nb));
  if (r.columns_of_b_tied) TextM2->SetText(integer_to_text(r.sizes.mb));
  if (r.columns_of_a_tied) TextM->SetText(integer_to_text(r.sizes.ma));
  // The grids first: a shape the grids cannot take leaves the state as it was.
  RangeAll(r.sizes);

  // Starts from a copy of the whole state because write_state replaces all of it, including the
  // cells the editors keep there.
  WindowState next = st_;
  next.operation = k;
  next.na = r.sizes.na;
  next.ma = r.sizes.ma;
  next.nb = r.sizes.nb;
  next.mb = r.sizes.mb;
  // For other sizings nc and mc stay as they were until "=" sets them.
  if (r.result_sizing == ResultSizing::on_change) {
    next.nc = r.nc;
    next.mc = r.mc;
  }
  write_state(next);

  // The operation is part of the comparison, so switching it counts as a change of input even when
  // all four sizes stay the same. Applying the same operation and sizes again does not.
  const std::array<std::int16_t, 5> shape{static_cast<std::int16_t>(k), st_.na, st_.ma, st_.nb, st_.mb};
  if (shape != shape_) {
    shape_ = shape;
    inputs_changed();
  }
}

// The one place the window's operation and sizes change (the cell editors keep their cells there
// themselves).
void Form1::write_state(const WindowState& next) { st_ = next; }

// Records the press from the current state, both grids and the expression text, and then works
// from that record alone. The result's sizes enter the state before the refusal is looked at, so a
// refused press updates them too.
void Form1::Command1_Click() {
  last_press_ = record_press(st_, *Grid1, *Grid2, TextExpr->Text());
  WindowState next = st_;
  next.nc = last_press_.nc;
  next.mc = last_press_.mc;
  write_state(next);
  changed_since_press_ = false;
  refresh_steps();
  // Returning here leaves the result panel and shown_press_ untouched: the earlier result stays
  // visible and shown_result still matches it, while last_press_ describes the refusal.
  if (last_press_.refusal != PressRecord::Refusal::none) {
    show_message(refusal_message(last_press_));
    return;
  }
  result_->show(last_press_);
  shown_press_ = last_press_;
}

// Null when the last result shown is not a matrix. The pointer leads into shown_press_, so the
// next successful press overwrites what it points to.
const MatrixValues* Form1::shown_result() const {
  return shown_press_.shown == PressRecord::Shown::matrix ? &shown_press_.result : nullptr;
}

// Ctrl+C on a grid copies its matrix, Ctrl+C on the determinant panel (its value
// or the panel around it) copies the determinant, and Ctrl+V on an input grid
// pastes a block. The value becomes selectable with the mouse, and it and the
// panel take the focus when clicked, so that they can be copied.
void Form1::install_clipboard() {
  auto* keys = new platform::ClipboardKeys(form_.get());
  // The text is built from the grid when the copy happens, not when the keys are installed, so it
  // reflects the cells at that moment.
  const auto copy = [](const platform::FlexGrid& grid) { return [&grid] { return matrix_text(grid); }; };
  const auto paste = [this](MatrixId which) {
    return [this, which](const QString& text) { paste_matrix(which, text); };
  };
  keys->watch(*Grid1, copy(*Grid1), paste(MatrixId::a));
  keys->watch(*Grid2, copy(*Grid2), paste(MatrixId::b));
  // The result grid gets no paste callback, as its content comes from "=".
  keys->watch(*Grid3, copy(*Grid3));

  platform::Label& value = *LabelDet;
  // A selected part of the value is copied by itself, otherwise the whole value. The panel around
  // it shares this function, so Ctrl+C there respects the label's selection too.
  const auto copy_determinant = [&value] { return value.hasSelectedText() ? value.selectedText() : value.text(); };
  value.setTextInteractionFlags(Qt::TextSelectableByMouse);
  value.setFocusPolicy(Qt::ClickFocus);
  keys->watch(value, copy_determinant);
  FrameDet->setFocusPolicy(Qt::ClickFocus);
  keys->watch(*FrameDet, copy_determinant);
}

}  // namespace tolvane
