// The step view "Ход решения" of the window: what it is handed of the last press, how it is opened
// (F9, a double click on a result cell, the menus of the result grid and the determinant panel) and
// how an open one learns that the inputs have changed since.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "form1.h"
#include "grid_menus.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/focus_tracker.h"
#include "platform/handler.h"
#include "platform/text_box.h"
#include "settings.h"
#include "steps/step_font.h"
#include "steps/step_window.h"
#include "texts.h"

namespace tolvane {

namespace {

// F9: no control of the window reads a function key other than F2 (the cell editor) and Shift+F10
// (the menus), and neither the text boxes nor the grids bind it, so it works wherever the focus is.
const QKeySequence kStepsKey(Qt::Key_F9);

steps::Operation step_operation(Operation operation) {
  switch (operation) {
    case Operation::addition: return steps::Operation::sum;
    case Operation::subtraction: return steps::Operation::difference;
    case Operation::multiplication: return steps::Operation::product;
    case Operation::inverse: return steps::Operation::inverse;
    case Operation::expression: return steps::Operation::expression;
    case Operation::determinant:
    case Operation::none: break;
  }
  return steps::Operation::determinant;
}

// The step window keeps its size and place with the window's other settings.
const steps::WindowPlace& step_place() {
  static const steps::WindowPlace place{
      [] { return settings().value(QStringLiteral("StepView/geometry")).toByteArray(); },
      [](const QByteArray& geometry) { settings().setValue(QStringLiteral("StepView/geometry"), geometry); }};
  return place;
}

steps::StepMatrix step_matrix(const MatrixValues& m) { return {m.rows, m.cols, m.values}; }

// The floats the library was handed, and the expression as typed.
steps::StepInput step_input(const PressRecord& press) {
  steps::StepInput input;
  input.operation = step_operation(press.operation);
  input.a = step_matrix(press.a);
  input.b = step_matrix(press.b);
  input.expression = press.expression;
  return input;
}

// Opens the step view of press over window. Its text is in the window's own font family (at the
// desktop's size, not bold) where that face has the subscript digits and the minus sign, and in a
// face of the system that has them where it does not (a bitmap face of the window's layout, say);
// the desktop's default face may lack them too.
void show_press(const PressRecord& press, QWidget* window, const QFont& window_font,
                std::optional<std::pair<int, int>> focus) {
  steps::show_steps(step_input(press), window, focus, step_place());
  if (auto* view = window->findChild<steps::StepWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
    QFont font = window_font;
    font.setBold(false);
    font.setPointSizeF(QApplication::font().pointSizeF());
    view->setFont(steps::outline_font(font));
  }
}

// Runs a function for the events a test of it accepts; the events it takes go no further.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, std::function<bool(QEvent*)> take) : QObject(parent), take_(std::move(take)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override { return take_(event); }

 private:
  std::function<bool(QEvent*)> take_;
};

}  // namespace

bool Form1::steps_available() const {
  if (last_press_.operation == Operation::none) return false;
  switch (last_press_.refusal) {
    case PressRecord::Refusal::none:
    case PressRecord::Refusal::overflow:
    case PressRecord::Refusal::compute_failed:
    case PressRecord::Refusal::bad_expression:
    case PressRecord::Refusal::bad_dimensions: return true;
    // Refused before the matrices were read: there is nothing the library computed.
    case PressRecord::Refusal::order_too_large:
    case PressRecord::Refusal::size_overflow:
    case PressRecord::Refusal::not_a_number: break;
  }
  return false;
}

void Form1::open_steps(std::optional<std::pair<int, int>> focus) {
  if (!steps_available()) return;
  show_press(last_press_, form_.get(), LabelDet->font(), focus);
  if (changed_since_press_) steps::mark_steps_stale(form_.get());
}

void Form1::open_steps_at(std::pair<int, int> element) {
  const bool earlier = last_press_.refusal != PressRecord::Refusal::none;
  const PressRecord& press = earlier ? shown_press_ : last_press_;
  if (press.shown != PressRecord::Shown::matrix) return;
  show_press(press, form_.get(), LabelDet->font(), element);
  if (earlier || changed_since_press_) steps::mark_steps_stale(form_.get());
}

void Form1::inputs_changed() {
  changed_since_press_ = true;
  steps::mark_steps_stale(form_.get());
}

void Form1::refresh_steps() {
  auto* view = form_->findChild<steps::StepWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (view == nullptr || !view->isVisible()) return;
  if (steps_available()) {
    view->set_input(step_input(last_press_), std::nullopt);
  } else {
    view->mark_stale();
  }
}

void Form1::install_steps() {
  QWidget* window = form_.get();

  // The key, wherever the focus is in the window. The view reads only the record of the press, so
  // an open cell editor or size field keeps its text as it is; what it commits later marks the
  // steps as those of the earlier press.
  auto* key = new QShortcut(kStepsKey, window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window,
                   [this] { platform::fire(std::function<void()>([this] { open_steps(); })); });

  // A double click on a result cell opens the steps at its element.
  platform::FlexGrid* result = Grid3;
  result->viewport()->installEventFilter(new EventHook(result, [this, result](QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex cell = result->indexAt(mouse->position().toPoint());
    if (!cell.isValid() || cell.row() < 1 || cell.column() < 1) return false;
    const std::pair<int, int> element{cell.row() - 1, cell.column() - 1};
    platform::fire(std::function<void()>([this, element] { open_steps_at(element); }));
    return true;
  }));

  // A double click on the determinant's value opens the steps of the press that shows it, as a
  // result cell does (marked as those of an earlier press after a refused one).
  for (QWidget* owner : {static_cast<QWidget*>(FrameDet), static_cast<QWidget*>(LabelDet)}) {
    owner->installEventFilter(new EventHook(owner, [this](QEvent* event) {
      if (event->type() != QEvent::MouseButtonDblClick) return false;
      if (static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      platform::fire(std::function<void()>([this] {
        const bool earlier = last_press_.refusal != PressRecord::Refusal::none;
        const PressRecord& press = earlier ? shown_press_ : last_press_;
        if (press.shown != PressRecord::Shown::determinant) return;
        show_press(press, form_.get(), LabelDet->font(), std::nullopt);
        if (earlier || changed_since_press_) steps::mark_steps_stale(form_.get());
      }));
      return true;
    }));
  }

  menus_->add_result_entry(
      texts::steps_entry(), [this] { open_steps(); }, [this] { return steps_available(); }, kStepsKey);

  // The determinant panel's menu (right click, the Menu key, Shift+F10): its copy does what Ctrl+C
  // does there.
  platform::Label& value = *LabelDet;
  const auto show_menu = [this, &value](QWidget& owner, const QPoint& global) {
    if (!platform::take_focus_as_click(owner)) return;
    QMenu menu(&owner);
    QAction* copy = menu.addAction(texts::copy_entry());
    QObject::connect(copy, &QAction::triggered, &menu, [&value] {
      QGuiApplication::clipboard()->setText(value.hasSelectedText() ? value.selectedText() : value.text());
    });
    QAction* steps = menu.addAction(texts::steps_entry());
    show_shortcut(*steps, kStepsKey);
    steps->setEnabled(steps_available());
    QObject::connect(steps, &QAction::triggered, &menu,
                     [this] { platform::fire(std::function<void()>([this] { open_steps(); })); });
    add_exact_entry(menu);
    menu.exec(global);
  };
  for (QWidget* owner : {static_cast<QWidget*>(FrameDet), static_cast<QWidget*>(LabelDet)}) {
    owner->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, window, [owner, show_menu](const QPoint& at) {
      platform::fire(std::function<void()>([owner, show_menu, at] { show_menu(*owner, owner->mapToGlobal(at)); }));
    });
    owner->installEventFilter(new EventHook(owner, [owner](QEvent* event) {
      if (event->type() != QEvent::KeyPress) return false;
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier) return false;
      QContextMenuEvent menu_event(QContextMenuEvent::Keyboard, QPoint(owner->width() / 2, owner->height() / 2),
                                   owner->mapToGlobal(QPoint(owner->width() / 2, owner->height() / 2)));
      QCoreApplication::sendEvent(owner, &menu_event);
      return true;
    }));
  }

  // What makes an open view's steps those of an earlier press: a cell of A or B written one at a
  // time (the cell editor; the block writes of paste, open and clear say so themselves), the
  // expression, and the operation or a size (setoper).
  for (platform::FlexGrid* grid : {Grid1, Grid2})
    QObject::connect(grid, &QTableWidget::cellChanged, window, [this] { inputs_changed(); });
  QObject::connect(TextExpr, &QLineEdit::textChanged, window, [this] {
    if (last_press_.operation == Operation::expression) inputs_changed();
  });
}

}  // namespace tolvane
