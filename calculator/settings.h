#pragma once

// Where the window keeps what it remembers between runs: the last folder of the file dialogs, the step
// window's size and place.

#include <QSettings>
#include <QString>

namespace tolvane {

inline QSettings settings() { return QSettings(QStringLiteral("Tolvane"), QStringLiteral("Tolvane")); }

}  // namespace tolvane
