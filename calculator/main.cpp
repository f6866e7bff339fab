#include <QApplication>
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
#include "platform_choice.h"
#include "qt_translation.h"
#include "running_marker.h"

namespace {

// Qt aborts when its platform plugin finds no display. The program checks first, so that a start without a
// display ends with one line that says what to do, and status 1.
constexpr const char* kNoDisplay =
    "tolvane: не найден дисплей: задайте DISPLAY или WAYLAND_DISPLAY (или QT_QPA_PLATFORM=offscreen для невидимого "
    "окна) / no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody "
    "sees)\n";

// The command line: --help, --version, and Qt's own options (-platform, -style, ...), which QApplication takes out
// of argv before the parser sees it. The program takes no arguments of its own; an unknown option or an argument
// ends it with a message and status 1.
void set_up_parser(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Матричный калькулятор: сумма, разность и произведение матриц A и B, определитель и обратная матрица A, "
      "выражения над A и B.\n"
      "A matrix calculator: the sum, difference and product of matrices A and B, the determinant and the inverse of "
      "A, expressions over A and B."));
  parser.addHelpOption();
  parser.addVersionOption();
}

void refuse_arguments(const QCommandLineParser& parser) {
  const QStringList arguments = parser.positionalArguments();
  if (arguments.isEmpty()) return;
  std::fprintf(stderr, "tolvane: unexpected argument '%s'; the program takes no arguments (see tolvane --help)\n",
               arguments.constFirst().toLocal8Bit().constData());
  std::exit(1);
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

  QCommandLineParser parser;
  set_up_parser(parser);

  // A platform the user named is Qt's to check: offscreen and minimal need no display, and an explicit choice
  // reports its own failures.
  if (!tolvane::platform_named(session) && !tolvane::display_reachable(session)) {
    // Without a display the command line is still answered and checked: --help and --version, and a wrong option or
    // argument is reported as such, since no display would make it right. Anything else ends here.
    QCoreApplication core(argc, argv);
    const bool parsed = parser.parse(without_toolkit_options(QCoreApplication::arguments()));
    if (!parsed) {
      std::fprintf(stderr, "tolvane: %s\n", parser.errorText().toLocal8Bit().constData());
      return 1;
    }
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) parser.showHelp(0);
    refuse_arguments(parser);
    std::fputs(kNoDisplay, stderr);
    return 1;
  }

  QApplication app(argc, argv);
  tolvane::mark_running();
  tolvane::install_bundled_qt_translation();
  use_utf8_character_type();  // after QApplication, which sets the locale from the environment
  parser.process(app);
  refuse_arguments(parser);
  // The window's name for the toolkit (message boxes, the window title) stays as it always was.
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  tolvane::Form1 form;
  form.show();
  return QApplication::exec();
}
