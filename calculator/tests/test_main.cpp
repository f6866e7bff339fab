// Runs the window tests inside one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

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
  QApplication app(argc, argv);
  // Settings the window keeps (the last folder of its file dialogs) go to a test location.
  QStandardPaths::setTestModeEnabled(true);
  return RUN_ALL_TESTS();
}
