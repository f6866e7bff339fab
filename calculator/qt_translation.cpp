#include "qt_translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace tolvane {

bool installQtTranslation(const QLocale& ui, const QString& dir) {
  const QStringList languages = ui.uiLanguages();
  if (languages.isEmpty() || QLocale(languages.constFirst()).language() != QLocale::Russian) return false;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"), dir) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

void installBundledQtTranslation() {
#ifdef Q_OS_WIN
  installQtTranslation(QLocale::system(), QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
#endif
}

}  // namespace tolvane
