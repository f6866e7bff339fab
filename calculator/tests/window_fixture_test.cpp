// The fixture's watchdog itself: boxes shown one after the other are answered in turn, and a box
// that opens over another one while that one is being answered fails the test at once instead of
// waiting for a watchdog that is still busy (a hang until the test's timeout).

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

using WatchdogTest = WindowFixture;

// A box as the window shows its messages: titled "Tolvane", no icon, only OK.
void showBox(QWidget* parent, const QString& text, const std::function<void()>& onPress = {}) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tolvane"), text, QMessageBox::Ok, parent);
  if (onPress) QObject::connect(box.button(QMessageBox::Ok), &QAbstractButton::pressed, onPress);
  box.exec();
}

TEST_F(WatchdogTest, AnswersBoxesShownOneAfterTheOther) {
  expectMessages(
      [this] {
        showBox(window(), QStringLiteral("first"));
        showBox(window(), QStringLiteral("second"));
      },
      {QStringLiteral("first"), QStringLiteral("second")});
}

TEST_F(WatchdogTest, ABoxOpenedOverABoxBeingAnsweredFailsTheTestAtOnce) {
  EXPECT_NONFATAL_FAILURE(expectMessage(
                              [this] {
                                // Pressing OK on the first box opens the second one over it, before the first closes.
                                showBox(window(), QStringLiteral("first"),
                                        [this] { showBox(window(), QStringLiteral("over it")); });
                              },
                              QStringLiteral("first")),
                          "message box \"over it\" opened over the box \"first\"");
}

}  // namespace
}  // namespace tolvane::testing
