/*
 * Builds the window's labels, frames, buttons and outlines on Qt widgets and decides when a press
 * of a button counts. Arrow keys, Enter and press_as_click() all end in Qt's click(), whose
 * clicked signal the option and command buttons turn into fire(Click). Where a press has to move
 * the focus first, a focus that does not arrive stops the click.
 */
#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <vector>

#include "accessibility.h"
#include "font.h"
#include "handler.h"

namespace tolvane::platform {

Label::Label(QWidget* parent, Qt::Alignment horizontal, bool wrap) : QLabel(parent) {
  setAlignment(horizontal | Qt::AlignTop);
  setWordWrap(wrap);
  setTextFormat(Qt::PlainText);
}

void Label::SetCaption(const QString& caption) {
  setText(caption);
  // A wrapping label can break a long caption into lines, so the one-line width test applies only
  // to the others.
  if (wordWrap()) return;
  condense_to_fit(*this, [this] { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); });
}

Frame::Frame(QWidget* parent) : QFrame(parent) {
  install_accessible_roles();
  setFrameShape(QFrame::NoFrame);
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

template <typename Button>
bool Clickable<Button>::refuses_press(const QMouseEvent&) {
  // A button that takes no focus from a click has nothing to be refused.
  return (this->focusPolicy() & Qt::ClickFocus) && this->focus_held_elsewhere();
}

template <typename Button>
void Clickable<Button>::press_as_click() {
  // Tested before the focus moves: a screen reader's action runs later from the event loop, when
  // the button may already be disabled or hidden.
  if (!this->isEnabled() || !this->isVisible()) return;
  if ((this->focusPolicy() & Qt::ClickFocus) && !take_focus_as_click(*this)) return;
  this->click();
}

// The template's members are defined in this source file, so a further button type needs its own
// instantiation here to link.
template class Clickable<QRadioButton>;
template class Clickable<QPushButton>;

OptionButton::OptionButton(const QString& caption, QWidget* parent) : Clickable<QRadioButton>(caption, parent) {
  install_accessible_roles();
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { fire(Click); });
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  if ((!forward && !back) || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    Clickable<QRadioButton>::keyPressEvent(event);
    return;
  }
  event->accept();
  // The other buttons of the group that can take the focus, in the focus chain's order
  // from this one on (the chain is the Tab order).
  std::vector<OptionButton*> group;
  // The focus chain is a ring, so the walk ends back at this button. With A, B, C in Tab order, C
  // collects A, B: forward takes A, back takes B.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    auto* option = dynamic_cast<OptionButton*>(w);
    if (option && option->parentWidget() == parentWidget() && option->isEnabled() && option->isVisibleTo(window()) &&
        option->focusPolicy() != Qt::NoFocus)
      group.push_back(option);
  }
  if (group.empty()) return;
  OptionButton* next = forward ? group.front() : group.back();
  next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // Clicking is what chooses the option, so without the focus the choice stays as it was.
  if (next->hasFocus()) next->click();
}

// The size hint counts the radio indicator as well as the text.
void OptionButton::fit_caption() {
  condense_to_fit(*this, [this] { return sizeHint().width() <= width(); });
}

void CommandButton::fit_caption() {
  condense_to_fit(*this, [this] { return fontMetrics().horizontalAdvance(text()) <= width(); });
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : Clickable<QPushButton>(caption, parent) {
  install_accessible_roles();
  setAutoDefault(false);
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { fire(Click); });
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    Clickable<QPushButton>::keyPressEvent(event);
    return;
  }
  // One press per key press, as one click of the mouse gives one: a held key repeats nothing.
  if (!event->isAutoRepeat()) click();
  // Repeats are accepted too, so a held Enter does not pass on to the parent.
  event->accept();
}

Shape::Shape(QWidget* parent) : QFrame(parent) {
  install_accessible_roles();
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  // Lets clicks inside the outline reach the widgets beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace tolvane::platform
