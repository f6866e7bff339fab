#include "focus_tracker.h"


namespace tolvane::platform {

namespace {

// Focus moves that come from the window's activation or from a popup, not from
// the user or the program moving the focus between controls.
bool is_window_move(Qt::FocusReason reason) {
  return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

FocusTracker* FocusTracker::find(QWidget& widget) {
  return widget.window()->findChild<FocusTracker*>(QString(), Qt::FindDirectChildrenOnly);
}

FocusTracker& FocusTracker::of(QWidget& widget) {
  if (FocusTracker* tracker = find(widget)) return *tracker;
  return *new FocusTracker(widget.window());
}

void FocusTracker::focus_out(FocusControl& control, Qt::FocusReason reason) {
  if (is_window_move(reason) || owner_ != &control) return;
  owner_ = nullptr;
  control.raise_lost_focus();
}

void FocusTracker::focus_in(FocusControl& control) {
  if (owner_ == &control) return;  // the window was activated again
  if (FocusControl* previous = owner_) {
    // The focus moved while the window was inactive, so the previous control never
    // saw its focus leave: it loses it now, before this control gets it.
    owner_ = nullptr;
    previous->raise_lost_focus();
    // Its handler may have taken the focus back.
    if (owner_ != nullptr || control.focus_widget().window()->focusWidget() != &control.focus_widget()) return;
  }
  owner_ = &control;
  control.raise_got_focus();
}

bool take_focus_as_click(QWidget& target) {
  QWidget* window = target.window();
  if (!target.isVisible() || !target.isEnabled()) return false;
  target.setFocus(Qt::OtherFocusReason);
  if (window->focusWidget() != &target) return false;
  // In an inactive window the focus moved without events: the control that held it loses it now.
  FocusTracker* tracker = FocusTracker::find(target);
  FocusControl* previous = tracker ? tracker->owner_ : nullptr;
  if (previous != nullptr && &previous->focus_widget() != &target) {
    tracker->owner_ = nullptr;
    previous->raise_lost_focus();
  }
  return window->focusWidget() == &target;
}

void FocusTracker::forget(FocusControl& control) {
  if (owner_ == &control) owner_ = nullptr;
}

}  // namespace tolvane::platform
