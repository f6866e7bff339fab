#include "controls.h"

#include <QFocusEvent>
#include <QMouseEvent>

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
  if (wordWrap()) return;
  condense_to_fit(*this, [this] { return fontMetrics().horizontalAdvance(text()) <= contentsRect().width(); });
}

Frame::Frame(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

template <typename Button>
void Clickable<Button>::raise_got_focus() {
  fire(GotFocus);
}

template <typename Button>
void Clickable<Button>::raise_lost_focus() {
  fire(LostFocus);
}

template <typename Button>
void Clickable<Button>::mousePressEvent(QMouseEvent* event) {
  // The toolkit has already tried to give this button the focus; when the
  // control that held it took it back, the press is dropped. (The window's focus
  // child is asked, since the window may not be active yet on the first click.)
  press_refused_ = (this->focusPolicy() & Qt::ClickFocus) && this->window()->focusWidget() != this;
  if (press_refused_) {
    event->accept();
    return;
  }
  Button::mousePressEvent(event);
}

template <typename Button>
void Clickable<Button>::mouseReleaseEvent(QMouseEvent* event) {
  if (press_refused_) {
    press_refused_ = false;
    event->accept();
    return;
  }
  Button::mouseReleaseEvent(event);
}

template <typename Button>
void Clickable<Button>::mouseMoveEvent(QMouseEvent* event) {
  if (press_refused_) {
    event->accept();
    return;
  }
  Button::mouseMoveEvent(event);
}

template <typename Button>
void Clickable<Button>::focusInEvent(QFocusEvent* event) {
  Button::focusInEvent(event);
  FocusTracker::of(*this).focus_in(*this);
}

template <typename Button>
void Clickable<Button>::focusOutEvent(QFocusEvent* event) {
  Button::focusOutEvent(event);
  FocusTracker::of(*this).focus_out(*this, event->reason());
}

template class Clickable<QRadioButton>;
template class Clickable<QPushButton>;

OptionButton::OptionButton(const QString& caption, QWidget* parent) : Clickable<QRadioButton>(caption, parent) {
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { fire(Click); });
}

void OptionButton::FitCaption() {
  condense_to_fit(*this, [this] { return sizeHint().width() <= width(); });
}

void CommandButton::FitCaption() {
  condense_to_fit(*this, [this] { return fontMetrics().horizontalAdvance(text()) <= width(); });
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : Clickable<QPushButton>(caption, parent) {
  setAutoDefault(false);
  QObject::connect(this, &QAbstractButton::clicked, this, [this] { fire(Click); });
}

Shape::Shape(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace tolvane::platform
