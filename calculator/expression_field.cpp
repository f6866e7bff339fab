/*
 * Ties a text box's tool tip and accessible description to whether its text has reached maxLength.
 * Each text change goes through update, and eventFilter shows the tip when a printable key meets a
 * full box.
 */
#include "expression_field.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QToolTip>

#include "platform/text_box.h"
#include "texts.h"

namespace tolvane {

namespace {

class FullWatch : public QObject {
 public:
  // The box is the parent, so Qt deletes this watch with it. The closing update covers text
  // already present.
  explicit FullWatch(platform::TextBox& box) : QObject(&box), box_(box) {
    QObject::connect(&box_, &QLineEdit::textChanged, this, [this] { update(); });
    box_.installEventFilter(this);
    update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // With a selection, the typed character replaces it and still fits.
    if (watched == &box_ && event->type() == QEvent::KeyPress && full() && !box_.hasSelectedText()) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      const QString text = key->text();
      const bool types = !text.isEmpty() && text.front().isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
      if (types) QToolTip::showText(box_.mapToGlobal(QPoint(0, box_.height())), box_.toolTip(), &box_);
    }
    // The key is only observed; the box still handles it.
    return false;
  }

 private:
  bool full() const { return box_.text().size() >= box_.maxLength(); }

  void update() {
    const QString tip = full() ? texts::expression_full(box_.maxLength()) : QString();
    if (box_.toolTip() == tip) return;
    box_.setToolTip(tip);
    box_.setAccessibleDescription(tip);
    if (tip.isEmpty()) QToolTip::hideText();
  }

  platform::TextBox& box_;
};

}  // namespace

void tell_when_full(platform::TextBox& box) { new FullWatch(box); }

}  // namespace tolvane
