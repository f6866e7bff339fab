/*
 * Settles the window's language: a --lang value that names one wins; otherwise the environment's
 * locale name and then Qt's list of interface languages decide, with Russian wherever they don't
 * lead to English.
 */
#include "language.h"

#include <QLocale>

namespace tolvane {

namespace {

bool is_c_locale(const QString& name) {
  return name.isEmpty() || name == u"C" || name == u"POSIX" || name.startsWith(u"C.") || name.startsWith(u"C@");
}

}  // namespace

Language desktop_language(const std::optional<QString>& messages_locale, const QStringList& ui_languages) {
  // An empty name counts as the C locale here, while nullopt skips this test and leaves the choice
  // to ui_languages.
  if (messages_locale && is_c_locale(*messages_locale)) return Language::russian;
  if (ui_languages.isEmpty()) return Language::russian;
  const QString& first = ui_languages.constFirst();
  // QLocale takes "C" for the C locale, whose language it reports as English.
  if (is_c_locale(first)) return Language::russian;
  return QLocale(first).language() == QLocale::English ? Language::english : Language::russian;
}

std::optional<QString> messages_locale() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
  }
  return QString();
#else
  return std::nullopt;
#endif
}

std::optional<Language> language_named(const QString& value) {
  if (value == u"ru") return Language::russian;
  if (value == u"en") return Language::english;
  return std::nullopt;
}

LanguageOption language_option(const QStringList& arguments) {
  LanguageOption option;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == u"--") break;
    if (argument == u"--lang") {
      if (i + 1 >= arguments.size()) break;  // no value: the parser reports it
      option.given = true;
      // The value is consumed whatever it looks like: in "--lang --lang=en" the second word is the
      // value, not another option.
      option.value = arguments.at(++i);
    } else if (argument.startsWith(u"--lang=")) {
      option.given = true;
      option.value = argument.mid(7);
    }
  }
  // Read once, from the last value: "--lang en --lang xx" leaves this empty although "en" came
  // earlier.
  option.language = language_named(option.value);
  return option;
}

Language chosen_language(const LanguageOption& option) {
  // A value that names no language falls through to the desktop's choice.
  if (option.language) return *option.language;
  return desktop_language(messages_locale(), QLocale::system().uiLanguages());
}

}  // namespace tolvane
