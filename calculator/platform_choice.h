#pragma once

// The window system the program starts on when the user names none.
//
// Qt's Wayland client in Qt 6.4 can destroy a window's pending frame callback twice: once on the
// thread that dispatches frame events and once on the main thread when the window (a message box,
// a popup menu, a tool tip) is hidden. libwayland then aborts the program with "wl_proxy_unref:
// Assertion `proxy->refcount > 0' failed", and the matrices typed so far are lost. On a Wayland
// desktop that also offers XWayland the program therefore runs on Qt's xcb platform unless the user
// chose a platform (QT_QPA_PLATFORM, -platform); without an X display it stays on Wayland.

#include <QString>
#include <QStringList>

namespace tolvane {

// What the choice looks at.
struct PlatformSession {
  QStringList arguments;         // the command line, the program's name first
  QString qpa_platform;          // the value of QT_QPA_PLATFORM
  QString session_type;          // the value of XDG_SESSION_TYPE (x11, wayland, tty...)
  bool wayland_display = false;  // a Wayland compositor can be reached (WAYLAND_DISPLAY's socket)
  bool x_display = false;        // an X server can be reached (DISPLAY, XWayland on a Wayland desktop)
};

// The platform plugin to start on ("xcb"), or an empty string to leave the choice to Qt.
QString default_platform(const PlatformSession& session);

// The session as this process sees it: its environment and its command line.
PlatformSession current_platform_session(int argc, char* argv[]);

// Whether the user named a platform (QT_QPA_PLATFORM, -platform): then it is Qt's to start and to check.
bool platform_named(const PlatformSession& session);

// Whether a window system can be reached: a Wayland compositor or an X server. Always, where the platform
// has one window system of its own (Windows, macOS).
bool display_reachable(const PlatformSession& session);

// Sets QT_QPA_PLATFORM to default_platform() for this process when it answers a platform. Call before
// the QApplication is made.
void choose_platform(const PlatformSession& session);

}  // namespace tolvane
