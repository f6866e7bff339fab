#include "qt_translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace tolvane {

bool install_qt_translation(const QLocale& ui, const QString& dir) {
  const QStringList languages = ui.uiLanguages();
  if (languages.isEmpty() || QLocale(languages.constFirst()).language() != QLocale::Russian) return false;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"), dir) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

void install_bundled_qt_translation() {
#ifdef Q_OS_WIN
  install_qt_translation(QLocale::system(), QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
#endif
}

}  // namespace tolvane
