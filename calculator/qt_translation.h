#pragma once

#include <QString>

class QTranslator;

#include "language.h"

namespace tolvane {

// Installs the translators of a language, with a QCoreApplication made. English: the window's own English
// texts, built into the program as the resource :/i18n/tolvane_en.qm; Qt's own texts are English already.
// Russian: Qt's own Russian texts (qtbase_ru.qm: the buttons of Qt's dialogs, the file dialog, the context
// menus of text fields, the command line's help) from the folder qt_dir; the window's texts are Russian
// already. Returns the translator installed (owned by the application), or null when there is none to load.
QTranslator* install_translations(Language language, const QString& qt_dir);

// Where Qt's translations are: on Windows the translations folder beside tolvane.exe, with which they
// travel; elsewhere Qt's own translations folder (Debian's qt6-translations-l10n).
QString qt_translations_dir();

}  // namespace tolvane
