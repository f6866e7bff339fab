#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <langinfo.h>
#endif

#include "form1.h"
#include "language.h"
#include "platform_choice.h"
#include "qt_translation.h"
#include "running_marker.h"
#include "texts.h"

namespace {

// The command line: --help, --version, --lang, and Qt's own options (-platform, -style, ...), which QApplication
// takes out of argv before the parser sees it. The program takes no arguments of its own; an unknown option, a
// --lang that names no language or an argument ends it with a message and status 1. Its texts are in the chosen
// language, so the translators are installed first.
void set_up_command_line(QCommandLineParser& parser, tolvane::Language language) {
  tolvane::install_translations(language, tolvane::qt_translations_dir());
  parser.setApplicationDescription(tolvane::texts::help_description());
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(QCommandLineOption(QStringLiteral("lang"), tolvane::texts::language_option_help(),
                                      tolvane::texts::language_option_value()));
}

[[noreturn]] void refuse(const QString& message) {
  std::fprintf(stderr, "tolvane: %s\n", message.toLocal8Bit().constData());
  std::exit(1);
}

void refuse_arguments(const QCommandLineParser& parser) {
  const QString lang = parser.value(QStringLiteral("lang"));
  if (parser.isSet(QStringLiteral("lang")) && !tolvane::language_named(lang))
    refuse(tolvane::texts::bad_language(lang));
  const QStringList arguments = parser.positionalArguments();
  if (!arguments.isEmpty()) refuse(tolvane::texts::unexpected_argument(arguments.constFirst()));
}

// Qt's own window-system options, which QApplication takes out of the command line together with the value of those
// that have one. Without a display no QApplication is made, so they are taken out here before the parser checks the
// rest; they cannot make a display reachable, so with them the start still ends with the no-display line.
QStringList without_toolkit_options(const QStringList& arguments) {
  static const QStringList with_value = {QStringLiteral("platformpluginpath"),
                                         QStringLiteral("platformtheme"),
                                         QStringLiteral("plugin"),
                                         QStringLiteral("qwindowgeometry"),
                                         QStringLiteral("qwindowicon"),
                                         QStringLiteral("qwindowtitle"),
                                         QStringLiteral("display"),
                                         QStringLiteral("geometry"),
                                         QStringLiteral("title"),
                                         QStringLiteral("icon"),
                                         QStringLiteral("name"),
                                         QStringLiteral("style"),
                                         QStringLiteral("stylesheet"),
                                         QStringLiteral("session"),
                                         QStringLiteral("qmljsdebugger")};
  static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                    QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                    QStringLiteral("sync"),    QStringLiteral("testability")};
  QStringList rest;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (i == 0 || argument == u"--" || !argument.startsWith(u'-')) {
      if (argument == u"--") return rest + arguments.mid(i);
      rest.append(argument);
      continue;
    }
    // Qt takes -name and --name alike, and a value after '=' or as the next argument.
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    const bool value_joined = name.contains(u'=');
    name = name.section(u'=', 0, 0);
    if (with_value.contains(name)) {
      if (!value_joined) ++i;
    } else if (!flags.contains(name)) {
      rest.append(argument);
    }
  }
  return rest;
}

// Qt hands text to the C library and Xlib as UTF-8: the window title's WM_NAME, for one, goes through the C
// library's multibyte conversion. Under a locale of another character set (the POSIX locale of a system where no
// locale is set) it would come out garbled, so the character type becomes C.UTF-8's; numbers, dates and messages
// keep the locale the environment names.
void use_utf8_character_type() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("tolvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
  const tolvane::PlatformSession session = tolvane::current_platform_session(argc, argv);
  tolvane::choose_platform(session);  // XWayland over Qt's Wayland client where both are there

  // The language comes from the command line or the desktop before any text is shown.
  const tolvane::Language language = tolvane::chosen_language(tolvane::language_option(session.arguments));
  QCommandLineParser parser;

  // A platform the user named is Qt's to check: offscreen and minimal need no display, and an explicit choice
  // reports its own failures.
  if (!tolvane::platform_named(session) && !tolvane::display_reachable(session)) {
    // Without a display the command line is still answered and checked: --help and --version, and a wrong option or
    // argument is reported as such, since no display would make it right. Anything else ends here.
    QCoreApplication core(argc, argv);
    set_up_command_line(parser, language);
    if (!parser.parse(without_toolkit_options(QCoreApplication::arguments()))) refuse(parser.errorText());
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) parser.showHelp(0);
    refuse_arguments(parser);
    // Qt aborts when its platform plugin finds no display. The program checks first, so that a start without a
    // display ends with one line that says what to do, and status 1.
    refuse(tolvane::texts::no_display());
  }

  QApplication app(argc, argv);
  tolvane::mark_running();
  set_up_command_line(parser, language);
  use_utf8_character_type();  // after QApplication, which sets the locale from the environment
  parser.process(app);
  refuse_arguments(parser);
  // The window's name for the toolkit (message boxes, the window title) stays as it always was.
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  tolvane::Form1 form;
  form.show();
  return QApplication::exec();
}
