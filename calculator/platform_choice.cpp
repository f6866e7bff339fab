#include "platform_choice.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace tolvane {

namespace {

// Qt takes its platform from "-platform NAME" (or "--platform NAME") on the command line.
bool platform_argument(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == u"-platform" || arguments[i] == u"--platform") return true;
  }
  return false;
}

// A Wayland display is a socket, by absolute path or in XDG_RUNTIME_DIR.
bool wayland_socket_exists() {
  const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (name.isEmpty()) return false;
  if (QFileInfo(name).isAbsolute()) return QFileInfo::exists(name);
  const QString runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime_dir.isEmpty() && QFileInfo::exists(runtime_dir + u'/' + name);
}

// A local X display ":N" or "unix:N" has its socket in /tmp/.X11-unix; one on another host can only be tried
// by connecting, which Qt's xcb platform does itself.
bool x_display_reachable() {
  const QString display = qEnvironmentVariable("DISPLAY");
  const qsizetype colon = display.lastIndexOf(u':');
  if (colon < 0) return false;
  const QString host = display.left(colon);
  if (!host.isEmpty() && host != u"unix") return true;
  bool is_number = false;
  const uint number = display.mid(colon + 1).section(u'.', 0, 0).toUInt(&is_number);
  return is_number && QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

}  // namespace

bool platform_named(const PlatformSession& session) {
  return !session.qpa_platform.isEmpty() || platform_argument(session.arguments);
}

bool display_reachable(const PlatformSession& session) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  return session.wayland_display || session.x_display;
#else
  Q_UNUSED(session);
  return true;
#endif
}

QString default_platform(const PlatformSession& session) {
  if (platform_named(session)) return {};
  const bool wayland = session.wayland_display || session.session_type == u"wayland";
  if (wayland && session.x_display) return QStringLiteral("xcb");
  return {};
}

PlatformSession current_platform_session(int argc, char* argv[]) {
  PlatformSession session;
  for (int i = 0; i < argc; ++i) session.arguments << QString::fromLocal8Bit(argv[i]);
  session.qpa_platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  session.session_type = qEnvironmentVariable("XDG_SESSION_TYPE");
  session.wayland_display = wayland_socket_exists();
  session.x_display = x_display_reachable();
  return session;
}

void choose_platform(const PlatformSession& session) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QString platform = default_platform(session);
  if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
#else
  Q_UNUSED(session);
#endif
}

}  // namespace tolvane
