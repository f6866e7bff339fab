#pragma once

// Where the window keeps what it remembers between runs: the last folder of the file dialogs, the step
// window's size and place.

#include <QSettings>
#include <QString>

namespace tolvane {

// In the system's own format (the registry on Windows, ~/.config/Tolvane/Tolvane.conf on Linux), unless
// a test has chosen another default format and location for its process.
inline QSettings settings() {
  return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("Tolvane"),
                   QStringLiteral("Tolvane"));
}

}  // namespace tolvane
