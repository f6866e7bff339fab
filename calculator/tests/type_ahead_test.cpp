// Keys typed ahead: a user (or a slow machine) can queue keys faster than the window handles them.
// Such keys wait in the window system's queue, and each goes to the widget that has the focus when
// the window comes to it. Up and Down in the cell editor commit and move the row within one key
// handler; the keys queued behind them must still land where the user meant them, after the move.

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <ostream>

#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// Queues a key press and release as the platform does for a real keyboard: delivered later, by
// the event loop, to the focus widget of that moment.
void queueKey(QWidget* top, Qt::Key key, const QString& text = {}) {
  QWindow* handle = top->windowHandle();
  ASSERT_NE(handle, nullptr);
  using Queue = QWindowSystemInterface::AsynchronousDelivery;
  QWindowSystemInterface::handleKeyEvent<Queue>(handle, QEvent::KeyPress, key, Qt::NoModifier, text);
  QWindowSystemInterface::handleKeyEvent<Queue>(handle, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

struct TypeAheadCase {
  const char* name;
  int row;
  Qt::Key move;
  int nextRow;
};
void PrintTo(const TypeAheadCase& c, std::ostream* os) { *os << c.name; }

const TypeAheadCase kTypeAhead[] = {
    {"Down", 1, Qt::Key_Down, 2},
    {"Up", 3, Qt::Key_Up, 2},
};

class TypeAheadTest : public WindowFixture, public ::testing::WithParamInterface<TypeAheadCase> {};

TEST_P(TypeAheadTest, KeysQueuedBehindAMoveGoToTheNextCell) {
  const TypeAheadCase& c = GetParam();
  setSize("TextN", "3");
  clickCell("Grid1", c.row, 2);
  typeText("6");
  ASSERT_TRUE(control("Text1")->isVisible());

  queueKey(window(), c.move);
  queueKey(window(), Qt::Key_5, QStringLiteral("5"));
  queueKey(window(), Qt::Key_Return, QStringLiteral("\r"));
  QTest::qWait(50);

  Table expected(3, std::vector<QString>(2, QStringLiteral("0")));
  expected[std::size_t(c.row - 1)][1] = QStringLiteral("6");
  expected[std::size_t(c.nextRow - 1)][1] = QStringLiteral("5");
  EXPECT_EQ(matrix("Grid1"), expected);
  EXPECT_FALSE(control("Text1")->isVisible());
  EXPECT_EQ(grid("Grid1")->currentRow(), c.nextRow);
  EXPECT_EQ(grid("Grid1")->currentColumn(), 2);
}

INSTANTIATE_TEST_SUITE_P(Moves, TypeAheadTest, ::testing::ValuesIn(kTypeAhead),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane::testing
