#pragma once

#include <QString>
#include <QWidget>

namespace tolvane::platform {

// A bare top-level window of a fixed size: a title bar with the system menu, the
// minimize and the close button, no maximize button, no resizing. Sizes in twips.
// The focused control is marked from the first moment, as after a Tab, and a window
// larger than its screen opens at the screen's top left, so that its title bar can
// be reached.
class Form : public QWidget {
 public:
  Form(double width_twips, double height_twips);
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool placed_ = false;
};

}  // namespace tolvane::platform
