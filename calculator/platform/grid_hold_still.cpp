#include "grid_hold_still.h"

#include <QEvent>
#include <QScrollBar>

namespace tolvane::platform {

GridHoldStill::~GridHoldStill() {
  if (overlay_) overlay_->removeEventFilter(this);
}

void GridHoldStill::hold_while_shown(QWidget& overlay) {
  if (overlay_) overlay_->removeEventFilter(this);
  overlay_ = &overlay;
  overlay.installEventFilter(this);
  set_held(!overlay.isHidden());
}

bool GridHoldStill::eventFilter(QObject* watched, QEvent* event) {
  // ShowToParent and HideToParent follow the overlay's own visibility, also while
  // the window itself is not shown.
  if (overlay_ && watched == overlay_.data()) {
    if (event->type() == QEvent::ShowToParent) set_held(true);
    if (event->type() == QEvent::HideToParent) set_held(false);
  }
  return false;
}

void GridHoldStill::set_held(bool held) {
  if (held == held_) return;
  held_ = held;
  held_x_ = area_.horizontalScrollBar()->value();
  held_y_ = area_.verticalScrollBar()->value();
  area_.horizontalScrollBar()->setEnabled(!held);
  area_.verticalScrollBar()->setEnabled(!held);
}

void GridHoldStill::keep_position() {
  if (!held_) return;
  // setValue clamps to the range, so a range too short for the kept position ends
  // here instead of calling back again.
  if (area_.horizontalScrollBar()->value() != held_x_) area_.horizontalScrollBar()->setValue(held_x_);
  if (area_.verticalScrollBar()->value() != held_y_) area_.verticalScrollBar()->setValue(held_y_);
}

}  // namespace tolvane::platform
