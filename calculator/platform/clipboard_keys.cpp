/*
 * Filters key presses so that copy and paste run the handlers registered for the widget about to
 * receive the key. watch() installs the filter and stores the handlers; eventFilter() classifies
 * the key, looks the widget up and runs the matching handler through fire(). Other events pass on
 * to the widget untouched.
 */
#include "clipboard_keys.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>

#include "handler.h"

namespace tolvane::platform {

namespace {

// The letters on the C and V keys of the Russian layout.
constexpr int kCyrillicEs = 0x0421;  // С
constexpr int kCyrillicEm = 0x041C;  // М

}  // namespace

bool is_copy_key(const QKeyEvent& event) {
  // The second test wants Ctrl alone, so Ctrl+Shift+С is not a copy through it.
  return event.matches(QKeySequence::Copy) || (event.modifiers() == Qt::ControlModifier && event.key() == kCyrillicEs);
}

bool is_paste_key(const QKeyEvent& event) {
  return event.matches(QKeySequence::Paste) || (event.modifiers() == Qt::ControlModifier && event.key() == kCyrillicEm);
}

void ClipboardKeys::watch(QWidget& widget, std::function<QString()> copy, std::function<void(const QString&)> paste) {
  widget.installEventFilter(this);
  watched_.push_back({&widget, std::move(copy), std::move(paste)});
}

bool ClipboardKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const bool copy = is_copy_key(key);
  const bool paste = !copy && is_paste_key(key);
  if (!copy && !paste) return false;
  const auto found =
      std::find_if(watched_.begin(), watched_.end(), [watched](const Watched& w) { return w.widget == watched; });
  if (found == watched_.end()) return false;
  // Accepted as well as filtered out, since Qt offers an unaccepted key press to the parent widget
  // next.
  event->accept();
  const std::function<void()> handle = [copy, &handlers = *found] {
    if (copy && handlers.copy) QGuiApplication::clipboard()->setText(handlers.copy());
    if (!copy && handlers.paste) handlers.paste(QGuiApplication::clipboard()->text());
  };
  fire(handle);
  return true;
}

}  // namespace tolvane::platform
