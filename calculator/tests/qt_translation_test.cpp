// Qt's own Russian texts: installed when the first user-interface language is Russian, and only then.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>

#include "qt_translation.h"

namespace tolvane::testing {
namespace {

// Where qtbase_ru.qm is: Debian's qt6-translations-l10n, seen from Wine as drive Z: in the Windows
// build; Qt's own translations folder elsewhere.
QString translationsDir() {
#ifdef TOLVANE_TEST_QT_TRANSLATIONS
  return QStringLiteral(TOLVANE_TEST_QT_TRANSLATIONS);
#else
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

TEST(QtTranslationTest, RussianTextsOnlyForARussianInterface) {
  const QString dir = translationsDir();
  if (!QFileInfo::exists(dir + QStringLiteral("/qtbase_ru.qm")))
    GTEST_SKIP() << "no qtbase_ru.qm in " << dir.toStdString();
  const QString copy = QStringLiteral("&Copy");

  EXPECT_FALSE(install_qt_translation(QLocale(QLocale::English, QLocale::UnitedStates), dir));
  EXPECT_FALSE(install_qt_translation(QLocale(QLocale::Ukrainian, QLocale::Ukraine), dir));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), copy);
  EXPECT_FALSE(install_qt_translation(QLocale(QLocale::Russian, QLocale::Russia), dir + QStringLiteral("/missing")));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), copy);

  EXPECT_TRUE(install_qt_translation(QLocale(QLocale::Russian, QLocale::Russia), dir));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
}

}  // namespace
}  // namespace tolvane::testing
