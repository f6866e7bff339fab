#include "form.h"

#include "twips.h"

namespace tolvane::platform {

Form::Form(double width_twips, double height_twips)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setFixedSize(twips_to_pixels(width_twips), twips_to_pixels(height_twips));
}

}  // namespace tolvane::platform
