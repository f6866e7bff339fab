#pragma once

// The copy and paste keys of a window's controls, taken before the controls see them.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace tolvane::platform {

// True for Ctrl+C (Ctrl+V), also on a Russian keyboard layout, where the keys
// carry the letters С and М.
bool is_copy_key(const QKeyEvent& event);
bool is_paste_key(const QKeyEvent& event);

// Takes the copy and paste keys of the widgets it watches before they see them, so
// that such a key never reaches the widget (a grid would open its cell editor).
// Copy puts the text that the widget's copy handler gives on the clipboard; paste
// hands the clipboard's text to its paste handler. A key without a handler is
// taken all the same and does nothing.
class ClipboardKeys : public QObject {
 public:
  explicit ClipboardKeys(QObject* parent) : QObject(parent) {}

  void watch(QWidget& widget, std::function<QString()> copy, std::function<void(const QString&)> paste = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Watched {
    QObject* widget;
    std::function<QString()> copy;
    std::function<void(const QString&)> paste;
  };
  std::vector<Watched> watched_;
};

}  // namespace tolvane::platform
