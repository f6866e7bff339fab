#pragma once

// The language of the window: Russian, the language of its source texts, or English.
//
// The desktop's languages decide, as they do for the desktop's other programs: on Linux and other
// Unix systems the locale that names the language of messages is the first set and non-empty one
// of LC_ALL, LC_MESSAGES and LANG. When that is the C or POSIX locale (also C.UTF-8), or none is
// set, the window is Russian, as it has always been there; LANGUAGE is then not read either, as
// gettext reads it only beside a real locale. Otherwise the first of the user-interface languages
// (QLocale::system().uiLanguages(): LANGUAGE's list first, then that locale; on Windows the user's
// display languages) decides: English gives the English window, any other language the Russian one.
// "--lang ru" or "--lang en" on the command line overrides the desktop.

#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane {

enum class Language { russian, english };

// The choice from the desktop. messages_locale is the locale name that LC_ALL, LC_MESSAGES or LANG
// give on Unix (an empty text when none is set), std::nullopt where the system has no such variables.
Language desktop_language(const std::optional<QString>& messages_locale, const QStringList& ui_languages);

// The messages locale of this process's environment, as desktop_language() takes it.
std::optional<QString> messages_locale();

// The language a --lang value names: "ru" or "en"; empty for any other text.
std::optional<Language> language_named(const QString& value);

// The --lang option of a command line (the program's name first): "--lang VALUE" or "--lang=VALUE"
// before a "--". `given` is false without one; `language` is empty when the value is no language.
// Where it appears more than once, the last one counts, as in QCommandLineParser.
struct LanguageOption {
  bool given = false;
  QString value;
  std::optional<Language> language;
};
LanguageOption language_option(const QStringList& arguments);

// The language the program starts in: the command line's, else the desktop's.
Language chosen_language(const LanguageOption& option);

}  // namespace tolvane
