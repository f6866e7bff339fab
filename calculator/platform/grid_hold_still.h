#pragma once

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tolvane::platform {

// Holds a scroll area's contents still while an overlay (an editor laid over one of
// its cells) is shown, so that the overlay keeps covering the cell it was placed on:
// the scroll bars are disabled and any other change of the scroll position is undone
// by keep_position(). The area itself drops the wheel and ignores scroll requests
// while held(). Scrolling resumes when the overlay is hidden.
class GridHoldStill : public QObject {
 public:
  explicit GridHoldStill(QAbstractScrollArea& area) : area_(area) {}
  ~GridHoldStill() override;
  GridHoldStill(const GridHoldStill&) = delete;
  GridHoldStill& operator=(const GridHoldStill&) = delete;

  // Watches this overlay from now on, instead of any earlier one.
  void hold_while_shown(QWidget& overlay);
  bool held() const { return held_; }
  // Called on every change of the scroll position or range: puts back the kept position.
  void keep_position();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void set_held(bool held);

  QAbstractScrollArea& area_;
  QPointer<QWidget> overlay_;
  bool held_ = false;
  int held_x_ = 0;  // the scroll position kept while held
  int held_y_ = 0;
};

}  // namespace tolvane::platform
