#include "handler.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include "message_box.h"

namespace tolvane::platform {

void report_unhandled_failure(const std::exception& failure) noexcept {
  try {
    qWarning("tolvane: a handler failed: %s", failure.what());
    QWidget* owner = QApplication::activeWindow();
    message_box(owner, QStringLiteral("Tolvane"),
                QStringLiteral("Внутренняя ошибка: %1").arg(QString::fromUtf8(failure.what())));
  } catch (...) {
    // Nothing more can be done; the program goes on with the next event.
  }
}

}  // namespace tolvane::platform
