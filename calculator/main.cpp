#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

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

// A platform chosen with QT_QPA_PLATFORM or -platform is Qt's to check: offscreen and minimal need no display,
// and an explicit choice reports its own failures.
bool platform_chosen(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "-platform" || arg == "--platform") return true;
  }
  return false;
}

// Whether a Wayland compositor or an X server can be reached, as Qt's default platforms would look for them.
// A Wayland display is a socket, by absolute path or in XDG_RUNTIME_DIR; a local X display ":N" or "unix:N" has its
// socket in /tmp/.X11-unix. A display on another host (an X11 forwarding, for one) can only be tried by connecting,
// which Qt does itself.
bool display_reachable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (!wayland.isEmpty()) {
    const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QFileInfo(wayland).isAbsolute()) {
      if (QFileInfo::exists(wayland)) return true;
    } else if (!runtime_dir.isEmpty() && QFileInfo::exists(runtime_dir + u'/' + wayland)) {
      return true;
    }
  }
  const QString display = qEnvironmentVariable("DISPLAY");
  const qsizetype colon = display.lastIndexOf(u':');
  if (colon < 0) return false;
  const QString host = display.left(colon);
  if (!host.isEmpty() && host != u"unix") return true;
  const QString number = display.mid(colon + 1).section(u'.', 0, 0);
  bool is_number = false;
  number.toUInt(&is_number);
  return is_number && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number);
#else
  return true;  // the platform's own window system is always there
#endif
}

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

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("tolvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
  tolvane::choose_platform(argc, argv);  // XWayland over Qt's Wayland client where both are there

  QCommandLineParser parser;
  set_up_parser(parser);

  if (!platform_chosen(argc, argv) && !display_reachable()) {
    // Without a display the questions the command line can answer are still answered; anything else ends here.
    QCoreApplication core(argc, argv);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    std::fputs(kNoDisplay, stderr);
    return 1;
  }

  QApplication app(argc, argv);
  tolvane::markRunning();
  tolvane::installBundledQtTranslation();
  parser.process(app);
  refuse_arguments(parser);
  // The window's name for the toolkit (message boxes, the window title) stays as it always was.
  QApplication::setApplicationName(QStringLiteral("Tolvane"));
  tolvane::Form1 form;
  form.show();
  return QApplication::exec();
}
