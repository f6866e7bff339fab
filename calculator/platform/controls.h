#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "focus_events.h"

namespace tolvane::platform {

// A label: a caption drawn from the top of its box, optionally wrapped.
class Label : public QLabel {
 public:
  explicit Label(QWidget* parent, Qt::Alignment horizontal = Qt::AlignLeft, bool wrap = false);
  // A caption wider than the box is drawn in a narrower font rather than clipped.
  void SetCaption(const QString& caption);
  void SetVisible(bool visible) { setVisible(visible); }
};

// A frame without a border; hiding it hides the controls inside it.
class Frame : public QFrame {
 public:
  explicit Frame(QWidget* parent);
  void SetVisible(bool visible) { setVisible(visible); }
};

// A frame with a border and a caption, grouping the option buttons inside it.
class CaptionFrame : public QGroupBox {
 public:
  CaptionFrame(const QString& caption, QWidget* parent);
  void SetVisible(bool visible) { setVisible(visible); }
};

// A button that takes its press only when it could take the focus: while a
// control refuses to give up the focus, a click on the button does nothing.
template <typename Button>
class Clickable : public FocusEvents<RefusesPresses<Button>> {
 public:
  Clickable(const QString& caption, QWidget* parent) : FocusEvents<RefusesPresses<Button>>(caption, parent) {}

  std::function<void()> Click;

  // Presses the button as a click of the mouse does, for presses that come from elsewhere (a
  // screen reader's action): it takes the focus first, and while a control refuses to give the
  // focus up, nothing happens.
  void press_as_click();

 protected:
  bool refuses_press(const QMouseEvent& event) override;
};

// An option button; the buttons inside one frame form one group. The arrow keys move
// through the group in the order Tab visits its buttons (Right and Down forward, Left and
// Up back, wrapping around), each press selecting the next button as a click does.
class OptionButton : public Clickable<QRadioButton> {
  // A class name of its own, by which its accessible interface is found.
  Q_OBJECT

 public:
  OptionButton(const QString& caption, QWidget* parent);
  // Narrows the font when the caption does not fit beside the indicator.
  void fit_caption();
  void SetValue(bool value) { setChecked(value); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A command button. Space, and Enter or keypad Enter while it has the focus, press it
// as a click does.
class CommandButton : public Clickable<QPushButton> {
  Q_OBJECT

 public:
  CommandButton(const QString& caption, QWidget* parent);
  void fit_caption();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A rectangle outline, drawn only; it takes no input and lets clicks through.
class Shape : public QFrame {
 public:
  explicit Shape(QWidget* parent);
};

}  // namespace tolvane::platform
