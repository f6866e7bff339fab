#include "platform_choice.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace tolvane {

namespace {

// Qt takes its platform from "-platform NAME" (or "--platform NAME") on the command line.
bool platformArgument(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == u"-platform" || arguments[i] == u"--platform") return true;
  }
  return false;
}

// A Wayland display is a socket, by absolute path or in XDG_RUNTIME_DIR.
bool waylandSocketExists() {
  const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (name.isEmpty()) return false;
  if (QFileInfo(name).isAbsolute()) return QFileInfo::exists(name);
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + u'/' + name);
}

// A local X display ":N" or "unix:N" has its socket in /tmp/.X11-unix; one on another host can only be tried
// by connecting, which Qt's xcb platform does itself.
bool xDisplayReachable() {
  const QString display = qEnvironmentVariable("DISPLAY");
  const qsizetype colon = display.lastIndexOf(u':');
  if (colon < 0) return false;
  const QString host = display.left(colon);
  if (!host.isEmpty() && host != u"unix") return true;
  bool isNumber = false;
  const uint number = display.mid(colon + 1).section(u'.', 0, 0).toUInt(&isNumber);
  return isNumber && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

}  // namespace

QString defaultPlatform(const PlatformSession& session) {
  if (!session.qpaPlatform.isEmpty() || platformArgument(session.arguments)) return {};
  const bool wayland = session.waylandDisplay || session.sessionType == u"wayland";
  if (wayland && session.xDisplay) return QStringLiteral("xcb");
  return {};
}

PlatformSession currentPlatformSession(int argc, char* argv[]) {
  PlatformSession session;
  for (int i = 0; i < argc; ++i) session.arguments << QString::fromLocal8Bit(argv[i]);
  session.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
  session.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
  session.waylandDisplay = waylandSocketExists();
  session.xDisplay = xDisplayReachable();
  return session;
}

void choosePlatform(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QString platform = defaultPlatform(currentPlatformSession(argc, argv));
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
#else
  Q_UNUSED(argc);
  Q_UNUSED(argv);
#endif
}

}  // namespace tolvane
