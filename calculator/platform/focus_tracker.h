#pragma once

#include <QObject>
#include <QWidget>

namespace tolvane::platform {

class FocusControl;

// Keeps track of the control of one window that holds the focus as the program
// sees it. Qt also moves the focus out of a widget when its window loses
// activation (to a message box, a menu or another program) and back in when it is
// activated again; these moves are no LostFocus or GotFocus of a control. Only a
// move from one control of the window to another is.
class FocusTracker : public QObject {
  Q_OBJECT

 public:
  // The tracker of the widget's top-level window, created on first use.
  static FocusTracker& of(QWidget& widget);
  // The same, or nullptr when none was created (for controls being destroyed).
  static FocusTracker* find(QWidget& widget);

  // Called by a control from its focus event handlers.
  void focus_in(FocusControl& control);
  void focus_out(FocusControl& control, Qt::FocusReason reason);
  // Called by a control that is being destroyed.
  void forget(FocusControl& control);

  FocusControl* owner() const { return owner_; }

 private:
  friend bool take_focus_as_click(QWidget& target);
  explicit FocusTracker(QWidget* window) : QObject(window) {}
  FocusControl* owner_ = nullptr;
};

// Moves the focus to `target` as a click on it does, for commands that do not come from a click
// (a menu, a key, a screen reader's action): the control that held the focus loses it first, and
// its LostFocus handler may refuse and take the focus back. Also while the window is inactive,
// when the toolkit sends no focus events. True when `target` holds the focus afterwards.
bool take_focus_as_click(QWidget& target);

// The focus events of a control, in the classic sense.
class FocusControl {
 public:
  virtual ~FocusControl() = default;
  virtual QWidget& focus_widget() = 0;
  virtual void raise_got_focus() = 0;
  virtual void raise_lost_focus() = 0;
};

}  // namespace tolvane::platform
