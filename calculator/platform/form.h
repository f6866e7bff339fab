#pragma once

#include <QString>
#include <QWidget>

namespace tolvane::platform {

// A bare top-level window of a fixed size: a title bar with the system menu, the
// minimize and the close button, no maximize button, no resizing. Sizes in twips.
class Form : public QWidget {
 public:
  Form(double width_twips, double height_twips);
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
};

}  // namespace tolvane::platform
