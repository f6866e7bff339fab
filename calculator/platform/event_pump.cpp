/*
 * Delivers posted events, then processes other pending ones, leaving user input queued.
 */
#include "event_pump.h"

#include <QCoreApplication>

namespace tolvane::platform {

void do_events() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tolvane::platform
