#include "running_marker.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tolvane {

void mark_running() {
#ifdef Q_OS_WIN
  // "Local\" puts the name in this session's namespace. The same name is in tools/windows/installer.nsi. The
  // handle stays open until the process ends, which is when Windows drops the mutex; a failure only means the
  // installer cannot see this instance, so it is not reported.
  static const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Tolvane.Running");
  (void)mutex;
#endif
}

}  // namespace tolvane
