// Runs the window tests inside one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "platform_choice.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery at build time) needs no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
  }
  // The platform the caller names in QT_QPA_PLATFORM (xcb, wayland...), offscreen when it names none.
  // TOLVANE_TEST_SESSION=1 instead starts on the platform the program itself would choose in this session.
  if (qEnvironmentVariableIsSet("TOLVANE_TEST_SESSION")) {
    tolvane::choose_platform(tolvane::current_platform_session(argc, argv));
  } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // What the window remembers (the file dialogs' last folder, the step window's place) goes to a folder
  // of this process, removed at its end: tests that CTest runs side by side read neither each other's
  // settings nor the user's. Set before anything reads a setting, and outliving the application; the
  // INI format there on every system (not the registry on Windows), the variable for child processes.
  QTemporaryDir config;
  if (!config.isValid()) {
    std::fprintf(stderr, "test_main: no temporary folder for the settings: %s\n",
                 config.errorString().toLocal8Bit().constData());
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QSettings::setDefaultFormat(QSettings::IniFormat);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, config.path());
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
