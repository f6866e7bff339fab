#pragma once

class QLocale;
class QString;

namespace tolvane {

// Installs Qt's own Russian texts (qtbase_ru.qm: the context menus of text fields, the buttons of Qt's
// dialogs) from the folder dir when the first user-interface language of ui is Russian. Returns whether it
// installed them. Needs a QCoreApplication.
bool install_qt_translation(const QLocale& ui, const QString& dir);

// On Windows, where Qt's translations travel with the program: install_qt_translation for the system's
// languages from the translations folder beside tolvane.exe. Elsewhere Qt's texts are the system's business
// and this does nothing.
void install_bundled_qt_translation();

}  // namespace tolvane
