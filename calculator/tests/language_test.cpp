// The window's languages: which one the desktop and the command line choose, the translators each one
// installs, the English texts of the window against their Russian sources, and every caption of the
// fixed layout against its control, in both languages.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <optional>
#include <ostream>

#include "grid_menus.h"
#include "language.h"
#include "qt_translation.h"
#include "steps/step_window.h"
#include "texts.h"
#include "window_fixture.h"

namespace tolvane {
// Failure messages and test names show the language by its code.
inline void PrintTo(Language language, std::ostream* os) { *os << (language == Language::english ? "en" : "ru"); }
}  // namespace tolvane

namespace tolvane::testing {
namespace {

constexpr Language ru = Language::russian;
constexpr Language en = Language::english;

TEST(LanguageTest, TheDesktopChoosesEnglishOnlyWhenItsFirstLanguageIsEnglish) {
  struct Case {
    std::optional<QString> messages_locale;  // LC_ALL, LC_MESSAGES or LANG; nullopt: no such variables
    QStringList ui_languages;
    Language expected;
  };
  const QString none;
  const Case cases[] = {
      {QStringLiteral("en_US.UTF-8"), {"en-US", "en"}, en},
      {QStringLiteral("en_GB.UTF-8"), {"en-GB"}, en},
      {QStringLiteral("ru_RU.UTF-8"), {"ru-RU", "ru"}, ru},
      {QStringLiteral("de_DE.UTF-8"), {"de-DE"}, ru},
      {QStringLiteral("uk_UA.UTF-8"), {"uk-UA"}, ru},
      // LANGUAGE's list comes first in the user-interface languages.
      {QStringLiteral("ru_RU.UTF-8"), {"en-GB", "ru-RU"}, en},
      {QStringLiteral("en_US.UTF-8"), {"ru", "en-US"}, ru},
      {QStringLiteral("de_DE.UTF-8"), {"de-DE", "en-US"}, ru},
      // The C and POSIX locales, or none, are Russian whatever Qt makes of them (it reports English).
      {QStringLiteral("C"), {"en-US", "C"}, ru},
      {QStringLiteral("C.UTF-8"), {"en-US", "C"}, ru},
      {QStringLiteral("C.utf8"), {"en-US"}, ru},
      {QStringLiteral("POSIX"), {"C"}, ru},
      {none, {"C"}, ru},
      {QStringLiteral("C"), {"en-US"}, ru},  // LANGUAGE=en beside the C locale, which gettext ignores too
      // Where there are no such variables (Windows), the display languages alone.
      {std::nullopt, {"en-US", "ru-RU"}, en},
      {std::nullopt, {"ru-RU", "en-US"}, ru},
      {std::nullopt, {"C"}, ru},
      {std::nullopt, {}, ru},
      {QStringLiteral("en_US.UTF-8"), {}, ru},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.messages_locale ? c.messages_locale->toStdString() : std::string("(none)")) + " " +
                 c.ui_languages.join(u',').toStdString());
    EXPECT_EQ(desktop_language(c.messages_locale, c.ui_languages), c.expected);
  }
}

TEST(LanguageTest, TheCommandLineNamesALanguageWithLang) {
  struct Case {
    QStringList arguments;  // after the program's name
    bool given;
    QString value;
    std::optional<Language> language;
  };
  const Case cases[] = {
      {{}, false, {}, std::nullopt},
      {{"--lang", "en"}, true, "en", en},
      {{"--lang=ru"}, true, "ru", ru},
      {{"-style", "fusion", "--lang", "en", "--version"}, true, "en", en},
      {{"--lang", "en", "--lang=ru"}, true, "ru", ru},  // the last one counts
      {{"--lang", "de"}, true, "de", std::nullopt},
      {{"--lang=EN"}, true, "EN", std::nullopt},
      {{"--lang="}, true, "", std::nullopt},
      {{"--lang"}, false, {}, std::nullopt},  // no value: the parser says so
      {{"--", "--lang", "en"}, false, {}, std::nullopt},
      {{"--language", "en"}, false, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const LanguageOption option = language_option(QStringList{QStringLiteral("tolvane")} + c.arguments);
    EXPECT_EQ(option.given, c.given);
    EXPECT_EQ(option.value, c.value);
    EXPECT_EQ(option.language, c.language);
  }
}

// Where qtbase_ru.qm is: Debian's qt6-translations-l10n, seen from Wine as drive Z: in the Windows
// build; Qt's own translations folder elsewhere.
QString qtTranslationsDir() {
#ifdef TOLVANE_TEST_QT_TRANSLATIONS
  return QStringLiteral(TOLVANE_TEST_QT_TRANSLATIONS);
#else
  return qt_translations_dir();
#endif
}

// A translator installed for one test and removed after it.
struct Installed {
  explicit Installed(QTranslator* t) : translator(t) {}
  ~Installed() {
    if (translator != nullptr) QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
  QTranslator* translator;
};

TEST(LanguageTest, RussianInstallsQtsRussianTextsAndEnglishTheWindowsEnglishOnes) {
  const QString copy = QStringLiteral("&Copy");
  {
    const Installed missing(install_translations(ru, qtTranslationsDir() + QStringLiteral("/missing")));
    EXPECT_EQ(missing.translator, nullptr);
  }
  {
    const Installed english(install_translations(en, qtTranslationsDir()));
    ASSERT_NE(english.translator, nullptr);
    EXPECT_EQ(texts::window_caption(), QStringLiteral("Matrix operations"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), copy);  // Qt's own texts stay English
  }
  EXPECT_EQ(texts::window_caption(), QStringLiteral("Операции  с матрицами"));
  if (!QFileInfo::exists(qtTranslationsDir() + QStringLiteral("/qtbase_ru.qm")))
    GTEST_SKIP() << "no qtbase_ru.qm in " << qtTranslationsDir().toStdString();
  const Installed russian(install_translations(ru, qtTranslationsDir()));
  ASSERT_NE(russian.translator, nullptr);
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Копировать"));
  EXPECT_EQ(texts::window_caption(), QStringLiteral("Операции  с матрицами"));
}

// Every entry of the .ts file is finished and reaches the program: the source text that lupdate read is
// the one the compiled program asks for, and the built-in .qm answers it with its translation.
TEST(LanguageTest, EveryTranslationOfTheTsFileIsFinishedAndFound) {
  QFile ts(QStringLiteral(":/tests/tolvane_en.ts"));
  ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
  const Installed english(install_translations(en, QString()));
  ASSERT_NE(english.translator, nullptr);
  QXmlStreamReader xml(&ts);
  QString context, source, comment;
  int messages = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"source") {
      source = xml.readElementText();
      comment.clear();
    } else if (xml.name() == u"comment") {
      comment = xml.readElementText();
    } else if (xml.name() == u"translation") {
      const bool unfinished = xml.attributes().hasAttribute(QStringLiteral("type"));
      const QString translation = xml.readElementText();
      SCOPED_TRACE(context.toStdString() + ": " + source.toStdString());
      EXPECT_FALSE(unfinished);
      EXPECT_FALSE(translation.isEmpty());
      EXPECT_EQ(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData(),
                                            comment.isEmpty() ? nullptr : comment.toUtf8().constData()),
                translation);
      ++messages;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(messages, 100);  // the file was read, not an empty one
}

// The window in one language: the English one with the translator installed before the window is made,
// the Russian one with none (Russian are its sources).
class LanguageWindowTest : public WindowFixture, public ::testing::WithParamInterface<Language> {
 protected:
  LanguageWindowTest() : WindowFixture(GetParam() == en ? englishLocale() : russianLocale()) {}
  void SetUp() override {
    if (GetParam() == en) {
      translator_ = install_translations(en, QString());
      ASSERT_NE(translator_, nullptr);
    }
    WindowFixture::SetUp();
  }
  void TearDown() override {
    if (auto* view = window()->findChild<steps::StepWindow*>()) view->close();
    WindowFixture::TearDown();
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_);
    delete translator_;
  }
  // The Russian source or its English translation, as this test's language shows it.
  QString text(const char* russian, const char* english) const {
    return QString::fromUtf8(GetParam() == en ? english : russian);
  }

 private:
  QTranslator* translator_ = nullptr;
};

QString caption(QWidget* w) {
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  return QString();
}

TEST_P(LanguageWindowTest, TheWindowItsMessagesMenusAndStepsSpeakTheLanguage) {
  EXPECT_EQ(window()->windowTitle(), text("Операции  с матрицами", "Matrix operations"));
  EXPECT_EQ(caption(control("Frame1")), text("Операция", "Operation"));
  EXPECT_EQ(caption(control("Option3")), text("Умножение", "Multiplication"));
  EXPECT_EQ(caption(control("Label1")), text("Размерность матриц", "Matrix sizes"));
  EXPECT_EQ(control("TextN")->accessibleName(), text("Строк матрицы A", "Rows of matrix A"));
  EXPECT_EQ(control("Command1")->accessibleName(), text("Вычислить", "Calculate"));

  QMenu menu;
  form().menus().fill_menu(MatrixId::a, menu);
  ASSERT_FALSE(menu.actions().isEmpty());
  EXPECT_EQ(menu.actions().constFirst()->text(), text("Отменить", "Undo"));
  EXPECT_EQ(menu.actions().constLast()->text(), text("Очистить", "Clear"));

  expectMessage([&] { setSize("TextN", "0"); },
                text("Введите число, большее нуля!", "Enter a number greater than zero!"));
  setSize("TextN", "2");

  chooseMode(4);
  pressEquals();
  press(Qt::Key_F9);
  auto* view = window()->findChild<steps::StepWindow*>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isVisible());
  EXPECT_EQ(view->windowTitle(), text("Ход решения", "Solution steps"));
}

// Each caption fits its control of the fixed layout, in the control's font: the option buttons with
// their circle, the labels and the frame's title in their content rectangle, "=" in its button, the
// wrapped no-inverse text in its lines. Also run at the scale factors 1.5 and 2.
TEST_P(LanguageWindowTest, EveryCaptionFitsItsControl) {
  for (int k = 1; k <= 6; ++k) {
    auto* option = qobject_cast<QRadioButton*>(control(QStringLiteral("Option%1").arg(k)));
    ASSERT_NE(option, nullptr);
    SCOPED_TRACE(option->text().toStdString());
    const QStyle* style = option->style();
    const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option);
    EXPECT_LE(indicator + option->fontMetrics().horizontalAdvance(option->text()), option->width());
    EXPECT_LE(option->sizeHint().width(), option->width());
  }
  // The sign between the grids changes with the operation; every one must fit.
  QLabel* sign = label("Label2");
  for (const Operation operation : {Operation::addition, Operation::subtraction, Operation::multiplication}) {
    EXPECT_LE(sign->fontMetrics().horizontalAdvance(texts::operation_sign(operation)), sign->contentsRect().width());
  }
  for (const char* name : {"Label1", "Label3", "Label4", "Label6", "LabelX", "LabelX2"}) {
    QLabel* w = label(name);
    ASSERT_NE(w, nullptr);
    SCOPED_TRACE(w->text().toStdString());
    EXPECT_LE(w->fontMetrics().horizontalAdvance(w->text()), w->contentsRect().width());
  }
  auto* frame = qobject_cast<QGroupBox*>(control("Frame1"));
  ASSERT_NE(frame, nullptr);
  EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->contentsRect().width());
  auto* equals = qobject_cast<QAbstractButton*>(control("Command1"));
  ASSERT_NE(equals, nullptr);
  EXPECT_LE(equals->fontMetrics().horizontalAdvance(equals->text()), equals->contentsRect().width());
  // The wrapped text: no word wider than its label, and all its lines within its height.
  QLabel* wrapped = label("Label5");
  ASSERT_NE(wrapped, nullptr);
  for (const QString& word : wrapped->text().split(u' ')) {
    EXPECT_LE(wrapped->fontMetrics().horizontalAdvance(word), wrapped->contentsRect().width()) << word.toStdString();
  }
  EXPECT_LE(wrapped->heightForWidth(wrapped->contentsRect().width()), wrapped->contentsRect().height());
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWindowTest, ::testing::Values(ru, en),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return info.param == en ? std::string("English") : std::string("Russian");
                         });

}  // namespace
}  // namespace tolvane::testing
