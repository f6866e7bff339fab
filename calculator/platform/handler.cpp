/*
 * Turns a failure that escaped an event handler into a console warning and a message box, using
 * texts kept in one function-local static.
 */
#include "handler.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include "message_box.h"

namespace tolvane::platform {

namespace {

struct FailureTexts {
  QString title;
  QString text = QStringLiteral("%1");
};

FailureTexts& failure_texts() {
  static FailureTexts texts;
  return texts;
}

}  // namespace

void set_failure_texts(const QString& title, const QString& text) { failure_texts() = {title, text}; }

void report_unhandled_failure(const std::exception& failure) noexcept {
  // The function is noexcept, so an exception from building the texts or showing the box would end
  // the program if it got past here.
  try {
    qWarning("tolvane: a handler failed: %s", failure.what());
    QWidget* owner = QApplication::activeWindow();
    const FailureTexts& texts = failure_texts();
    const QString title = texts.title.isEmpty() ? QCoreApplication::applicationName() : texts.title;
    message_box(owner, title, texts.text.arg(QString::fromUtf8(failure.what())));
  } catch (...) {
    // Nothing more can be done; the program goes on with the next event.
  }
}

}  // namespace tolvane::platform
