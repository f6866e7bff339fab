#pragma once

#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

#include "focus_tracker.h"
#include "handler.h"

namespace tolvane::platform {

// A control with the classic focus events. GotFocus and LostFocus are raised by the
// window's FocusTracker, so a move of the focus out of the window and back (to a
// message box, another program) raises neither. A control being destroyed is
// forgotten by the tracker, so that no event is raised for it afterwards.
template <typename Widget>
class FocusEvents : public Widget, public FocusControl {
 public:
  using Widget::Widget;
  ~FocusEvents() override {
    if (FocusTracker* tracker = FocusTracker::find(*this)) tracker->forget(*this);
  }

  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  QWidget& focus_widget() override { return *this; }
  void raise_got_focus() override { fire(GotFocus); }
  void raise_lost_focus() override { fire(LostFocus); }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    Widget::focusInEvent(event);
    FocusTracker::of(*this).focus_in(*this);
  }
  void focusOutEvent(QFocusEvent* event) override {
    Widget::focusOutEvent(event);
    FocusTracker::of(*this).focus_out(*this, event->reason());
  }
};

// A control that can drop a mouse press, and with it the moves and the release that
// follow it, so that a dropped press changes nothing (no click, no new current cell).
// The control says which presses it drops.
template <typename Widget>
class RefusesPresses : public Widget {
 public:
  using Widget::Widget;

 protected:
  // True when this press is to be dropped.
  virtual bool refuses_press(const QMouseEvent& event) = 0;

  // True while another control holds the focus that a press on this one asked for:
  // the toolkit has already tried to move the focus here before the press arrives,
  // and a control that refused to give it up (a refused entry) took it back. The
  // window's focus child is asked, since the window may not be active yet on the
  // first click.
  bool focus_held_elsewhere() const { return this->window()->focusWidget() != this; }

  void mousePressEvent(QMouseEvent* event) override {
    press_refused_ = refuses_press(*event);
    if (press_refused_) {
      event->accept();
      return;
    }
    Widget::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (press_refused_) {
      event->accept();
      return;
    }
    Widget::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (press_refused_) {
      press_refused_ = false;
      event->accept();
      return;
    }
    Widget::mouseReleaseEvent(event);
  }

 private:
  bool press_refused_ = false;
};

}  // namespace tolvane::platform
