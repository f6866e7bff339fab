// The window system the program starts on when the user names none.

#include "platform_choice.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace tolvane {
namespace {

struct ChoiceCase {
  const char* what;
  PlatformSession session;
  const char* expected;  // "" leaves the choice to Qt
};

TEST(PlatformChoiceTest, XWaylandOnAWaylandDesktopUnlessTheUserChose) {
  const QStringList plain{QStringLiteral("tolvane")};
  const std::vector<ChoiceCase> cases = {
      {"Wayland desktop with XWayland", {plain, {}, QStringLiteral("wayland"), true, true}, "xcb"},
      {"Wayland socket, no session type", {plain, {}, {}, true, true}, "xcb"},
      {"Wayland session type, no socket in reach", {plain, {}, QStringLiteral("wayland"), false, true}, "xcb"},
      {"Wayland desktop without an X display", {plain, {}, QStringLiteral("wayland"), true, false}, ""},
      {"platform chosen through the variable",
       {plain, QStringLiteral("wayland"), QStringLiteral("wayland"), true, true},
       ""},
      {"offscreen chosen through the variable", {plain, QStringLiteral("offscreen"), {}, true, true}, ""},
      {"platform chosen with -platform",
       {{QStringLiteral("tolvane"), QStringLiteral("-platform"), QStringLiteral("wayland")}, {}, {}, true, true},
       ""},
      {"platform chosen with --platform",
       {{QStringLiteral("tolvane"), QStringLiteral("--style"), QStringLiteral("fusion"), QStringLiteral("--platform"),
         QStringLiteral("wayland")},
        {},
        {},
        true,
        true},
       ""},
      {"an argument that only looks like a platform",
       {{QStringLiteral("tolvane"), QStringLiteral("wayland")}, {}, {}, true, true},
       "xcb"},
      {"plain X session", {plain, {}, QStringLiteral("x11"), false, true}, ""},
      {"X display only, no session type", {plain, {}, {}, false, true}, ""},
      {"no display", {plain, {}, QStringLiteral("tty"), false, false}, ""},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(default_platform(c.session), QString::fromLatin1(c.expected)) << c.what;
  }
}

// Sets environment variables for one test and restores them afterwards.
class Environment {
 public:
  void set(const char* name, const QByteArray& value) {
    remember(name);
    qputenv(name, value);
  }
  void unset(const char* name) {
    remember(name);
    qunsetenv(name);
  }
  ~Environment() {
    // The last change first, so that a variable changed twice gets its first value back.
    for (; !saved_.empty(); saved_.pop_back()) {
      const auto& [name, value] = saved_.back();
      if (value) qputenv(name, *value);
      else qunsetenv(name);
    }
  }

 private:
  void remember(const char* name) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// The session is read from the environment: the Wayland socket in XDG_RUNTIME_DIR, the X display (one on another
// host counts as reachable), and a platform the user set is left as it is. Windows and macOS have one window
// system, and there the platform is never changed.
TEST(PlatformChoiceTest, ChoosesFromTheEnvironment) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QByteArray chosen = "xcb";
#else
  const QByteArray chosen;
#endif
  QTemporaryDir runtime_dir;
  ASSERT_TRUE(runtime_dir.isValid());
  QFile socket(QDir(runtime_dir.path()).filePath(QStringLiteral("wayland-test")));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  socket.close();
  char program[] = "tolvane";
  char* argv[] = {program, nullptr};

  struct Case {
    const char* what;
    const char* wayland_display;
    const char* display;
    const char* user_platform;  // null: QT_QPA_PLATFORM unset
    QByteArray expected;        // QT_QPA_PLATFORM afterwards, empty when unset
  };
  const std::vector<Case> cases = {
      {"Wayland socket and an X display", "wayland-test", "otherhost:0", nullptr, chosen},
      {"Wayland socket missing", "wayland-missing", "otherhost:0", nullptr, ""},
      {"no X display", "wayland-test", "", nullptr, ""},
      {"the user's platform", "wayland-test", "otherhost:0", "wayland", "wayland"},
  };
  for (const Case& c : cases) {
    Environment env;
    env.set("XDG_RUNTIME_DIR", runtime_dir.path().toLocal8Bit());
    env.set("WAYLAND_DISPLAY", c.wayland_display);
    env.set("DISPLAY", c.display);
    env.unset("XDG_SESSION_TYPE");
    if (c.user_platform) env.set("QT_QPA_PLATFORM", c.user_platform);
    else env.unset("QT_QPA_PLATFORM");
    choose_platform(current_platform_session(1, argv));
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tolvane
