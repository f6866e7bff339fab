#include "event_pump.h"

#include <QCoreApplication>

namespace tolvane::platform {

void do_events() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tolvane::platform
