#include "form.h"

#include <QScreen>

#include "accessibility.h"
#include "twips.h"

namespace tolvane::platform {

Form::Form(double width_twips, double height_twips)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  install_accessible_roles();
  setFixedSize(twips_to_pixels(width_twips), twips_to_pixels(height_twips));
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placed_) return;
  placed_ = true;
  // Qt draws focus marks only once the keyboard has moved the focus (and clears the mark
  // while the window is set up); the first focus is marked as well, so that a user sees
  // where typing goes.
  setAttribute(Qt::WA_KeyboardFocusChange);
  const QScreen* shown_on = screen();
  if (shown_on == nullptr) return;
  const QRect room = shown_on->availableGeometry();
  if (frameGeometry().width() > room.width() || frameGeometry().height() > room.height()) move(room.topLeft());
}

}  // namespace tolvane::platform
