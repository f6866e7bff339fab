/*
 * Loads one translation, chosen by language, and installs it in the running application, which
 * must exist first because it becomes the translator's parent.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tolvane {

namespace {

QTranslator* install(const QString& name, const QString& dir) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(name, dir) || !QCoreApplication::installTranslator(translator)) {
    // The application already owns the translator, so without this delete a failed one would stay
    // in memory until the application ends.
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace

QTranslator* install_translations(Language language, const QString& qt_dir) {
  if (language == Language::english) return install(QStringLiteral("tolvane_en"), QStringLiteral(":/i18n"));
  return install(QStringLiteral("qtbase_ru"), qt_dir);
}

QString qt_translations_dir() {
#ifdef Q_OS_WIN
  return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#else
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace tolvane
