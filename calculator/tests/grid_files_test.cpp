// The grids' context menus and files: the entries, opening into A and B (through the menu keys, a
// drop and the size rules), saving and reading back, clearing, and the validation of an open editor
// before any of it. Also the screen reader's actions on the buttons, which must do what a click does.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#ifndef _WIN32
#include "file_size_limit.h"
#endif

#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

#include "file_notice.h"
#include "file_texts.h"
#include "files/reading.h"
#include "files/writing.h"
#include "grid_menus.h"
#include "settings.h"
#include "steps/step_export.h"
#include "steps/step_window.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

using files::MatrixFileFormat;

// Runs the tests on the fixture's window with the two file dialogs replaced by functions that
// answer from members. A test sets the answer, presses the keys a user would press, and then
// checks the grids, the sizes or the files on disk. Because no dialog waits for a person, opening
// and saving finish inside the key press.
class GridFilesTest : public WindowFixture {
 protected:
  // The base set-up comes first because form() is used below. A fatal assertion in SetUp makes the
  // test framework skip the test body, so a test does not run without its temporary folder.
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    GridMenus::Dialogs dialogs;
    // The count goes up before the answer is given, so a dialog answered with an empty path, which
    // stands for a cancelled one, is counted too.
    dialogs.open_path = [this](QWidget&, const QString&) {
      ++dialogsShown_;
      return openPath_;
    };
    // The return type is written out because the two returns, nullopt and a pair, have different
    // types and could not be deduced. An empty savePath_ plays the user cancelling.
    dialogs.save_path = [this](QWidget&, const QString&) -> std::optional<std::pair<QString, MatrixFileFormat>> {
      ++dialogsShown_;
      if (savePath_.isEmpty()) return std::nullopt;
      return std::make_pair(savePath_, saveFormat_);
    };
    form().menus().set_dialogs(dialogs);
  }

  // Returns the full path of the new file. The QFile is closed when the function returns, so the
  // bytes are on disk before a caller opens the path; a file of the same name is replaced. The
  // check is an EXPECT because an ASSERT needs a function returning void.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Ctrl+O on the grid, the dialog answering with the path.
  void openInto(const QString& gridName, const QString& path) {
    openPath_ = path;
    clickCell(gridName, 1, 1);
    press(Qt::Key_O, Qt::ControlModifier);
  }
  // Like openInto, but the answer also carries the format. It is given apart from the path, so a
  // name without an extension, such as "result", can be saved in any of the formats.
  void saveFrom(const QString& gridName, const QString& path, MatrixFileFormat format) {
    savePath_ = path;
    saveFormat_ = format;
    clickCell(gridName, 1, 1);
    press(Qt::Key_S, Qt::ControlModifier);
  }

  // The entries of the menu the action pops up, closed again; empty when none popped up.
  QStringList menuShownBy(const std::function<void()>& action, const QString& trigger = QString()) {
    // Filled by the timer's function while the action is still running, and returned after it.
    // With a trigger the entry of that name is also chosen; without one the menu is just closed.
    QStringList entries;
    // Looks for the popup until it is there (it runs its own event loop), picks or closes it.
    QTimer poll;
    poll.setInterval(5);
    // The function refers to two locals by reference. That holds because the timer is stopped
    // before the return and destroyed with this call, so it cannot fire later.
    QObject::connect(&poll, &QTimer::timeout, [&entries, &poll, trigger] {
      // The cast gives null both when nothing is popped up and when the popup is not a menu;
      // either way the next tick looks again.
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr || !menu->isVisible()) return;
      // Stopped before the menu is touched: closing it or sending it a key can run events, and
      // another tick would then list the same entries a second time.
      poll.stop();
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // The text alone is the entry's name; a shortcut shown beside it is written after a tab.
        const bool key_shown = !action->shortcut().isEmpty() && action->isShortcutVisibleInContextMenu();
        // A disabled entry with a visible shortcut gives, for example, "Отменить", a tab, "Ctrl+Z"
        // and " (off)". The shortcut is in the platform's own notation, and an entry with neither
        // part is its text alone.
        entries << action->text() +
                       (key_shown ? QStringLiteral("\t") + action->shortcut().toString(QKeySequence::NativeText)
                                  : QString()) +
                       (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        // The trigger is compared with the bare text, so "Ход решения…" finds its entry although
        // that is listed with a tab and F9 after it.
        if (action->text() == trigger) chosen = action;
      }
      if (chosen != nullptr) {
        // The entry is made active and taken with Return, the way a keyboard user would, so the
        // menu closes itself and its action fires.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        menu->close();
      }
    });
    // The timer has to be running before the action, since a menu with its own event loop does not
    // return until something closes it.
    poll.start();
    action();
    QApplication::processEvents();
    // When the action was refused and no menu came up, the timer is still searching here; the list
    // then stays empty.
    poll.stop();
    // The offscreen platform gives the window its activation back after a popup only when asked.
    if (QApplication::activeWindow() != window()) {
      window()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    return entries;
  }
  // Row and column are table indexes. Row 0 and column 0 hold the headers, so (1, 1) is the first
  // element of the matrix, the one that matrix() gives as [0][0].
  void rightClick(const QString& gridName, int row, int col) {
    QTableWidget* g = grid(gridName);
    const QPoint at = g->visualRect(g->model()->index(row, col)).center();
    // The press and release of the right button, then the menu event the platform sends after them.
    QTest::mouseClick(g->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(g->viewport(), &event);
  }

  // In the order of OpenCase::sizes: rows and columns of A, then rows and columns of B.
  std::vector<std::int16_t> sizes() const { return {state().na, state().ma, state().nb, state().mb}; }

  // A new folder for each test, deleted with its contents when the fixture goes.
  QTemporaryDir dir_;
  QString openPath_, savePath_;
  MatrixFileFormat saveFormat_ = MatrixFileFormat::csv;
  // Counts open and save dialogs together, which lets a test tell a cancelled dialog from one that
  // was not shown.
  int dialogsShown_ = 0;
};

// The menu of an input grid in which nothing has been done yet, hence the two disabled entries. A
// test that has made a step replaces the first entry in its own copy.
const QStringList kInputEntries = {"Отменить\tCtrl+Z (off)",
                                   "Повторить\tCtrl+Y (off)",
                                   "Копировать",
                                   "Вставить",
                                   "Открыть…",
                                   "Сохранить как…",
                                   "Очистить"};

TEST_F(GridFilesTest, RightClickTheMenuKeyAndShiftF10ShowTheGridsMenus) {
  EXPECT_EQ(menuShownBy([&] { rightClick("Grid1", 1, 1); }), kInputEntries);
  EXPECT_EQ(menuShownBy([&] { rightClick("Grid2", 2, 2); }), kInputEntries);
  clickCell("Grid1", 2, 1);
  EXPECT_EQ(menuShownBy([&] { press(Qt::Key_Menu); }), kInputEntries);
  EXPECT_EQ(menuShownBy([&] { press(Qt::Key_F10, Qt::ShiftModifier); }), kInputEntries);
  EXPECT_FALSE(control("Text1")->isVisible());  // the keys open no cell editor

  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  // The exact values come a moment later; then "Копировать точно" is enabled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !grid("Grid3")->item(1, 1)->toolTip().isEmpty(); }, 10000));
  // The result cannot be edited, so its menu has no undo, paste, open or clear; it offers the
  // steps and the exact copy instead.
  EXPECT_EQ(menuShownBy([&] { rightClick("Grid3", 1, 1); }),
            (QStringList{"Копировать", "Сохранить как…", "Ход решения…\tF9", "Копировать точно"}));
}

// The result grid and the determinant panel offer the steps of the press; the panel's copy is Ctrl+C's.
TEST_F(GridFilesTest, TheResultsMenusOpenTheStepsAndThePanelsCopyIsItsCtrlC) {
  // Searched for anew at each use, because the step window is expected to exist after its entry
  // has been chosen.
  const auto view = [this] { return window()->findChild<steps::StepWindow*>(); };
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  pressEquals();
  menuShownBy([&] { rightClick("Grid3", 1, 1); }, "Ход решения…");
  ASSERT_NE(view(), nullptr);
  EXPECT_TRUE(view()->isVisible());
  // Closed so that the later check of its visibility can be met only by the panel's menu opening
  // it again.
  view()->close();

  chooseMode(4);
  fillMatrix("Grid1", {{"2", "3"}, {"1", "4"}});
  pressEquals();
  QWidget* panel = control("FrameDet");
  // The panel is not a table, so rightClick cannot aim at a cell of it. The menu event goes
  // straight to the panel, at the middle of its width and 10 pixels from the top.
  const auto rightClickPanel = [&] {
    const QPoint at(panel->width() / 2, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, panel->mapToGlobal(at));
    QApplication::sendEvent(panel, &event);
  };
  // Replaces whatever was on the clipboard, so the "5" expected below must come from the menu's
  // copy.
  QApplication::clipboard()->setText("stale");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !label("LabelDet")->toolTip().isEmpty(); }, 10000));
  EXPECT_EQ(menuShownBy(rightClickPanel, "Копировать"),
            (QStringList{"Копировать", "Ход решения…\tF9", "Копировать точно"}));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5"));
  menuShownBy([&] { press(Qt::Key_F10, Qt::ShiftModifier); }, "Ход решения…");
  ASSERT_TRUE(view()->isVisible());
  // The document is read after the model has become idle, with 5 seconds at most; before that the
  // steps could still be incomplete.
  ASSERT_TRUE(view()->model()->wait_idle(5000));
  // For {2, 3}, {1, 4} the products are 2 · 4 = 8 and 3 · 1 = 3, and the difference is 5, the
  // value the panel's copy gave above.
  EXPECT_TRUE(export_text(view()->document(), QLocale()).contains(QStringLiteral("det A = 8 − 3 = 5")))
      << export_text(view()->document(), QLocale()).toStdString();
}

TEST_F(GridFilesTest, MenuCopyPasteAndClearDoWhatTheirKeysDo) {
  fillMatrix("Grid1", {{"1", "-2"}, {"3", "4"}});
  clickCell("Grid1", 1, 1);
  QApplication::clipboard()->setText("stale");
  // The copy takes the whole matrix though one cell was clicked: tabs between the columns and a
  // line break between the rows.
  menuShownBy([&] { rightClick("Grid1", 1, 1); }, "Копировать");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t-2\n3\t4"));

  QApplication::clipboard()->setText("7\t8");
  // The paste starts at the clicked cell. Row 2, column 1 puts 7 and 8 in the second row and
  // leaves the first row at zeros.
  menuShownBy([&] { rightClick("Grid2", 2, 1); }, "Вставить");
  EXPECT_EQ(matrix("Grid2"), (Table{{"0", "0"}, {"7", "8"}}));
  QApplication::clipboard()->setText("x");
  // The menu's paste refuses as Ctrl+V does, naming the value, its place and the range.
  expectMessage([&] { menuShownBy([&] { rightClick("Grid2", 1, 1); }, "Вставить"); },
                "Введите число! Строка 1, столбец 1: «x» — элементы от -32768 до 32767.");
  // A refused paste leaves the values of the paste before it in place.
  EXPECT_EQ(matrix("Grid2"), (Table{{"0", "0"}, {"7", "8"}}));

  menuShownBy([&] { rightClick("Grid1", 1, 1); }, "Очистить");
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0"}, {"0", "0"}}));
}

TEST_F(GridFilesTest, AnOpenEditorIsCommittedBeforeTheMenuAndARefusalShowsNoMenu) {
  clickCell("Grid1", 1, 2);
  typeText("9");
  QStringList afterCommit = kInputEntries;
  afterCommit[0] = "Отменить: ввод элемента матрицы A\tCtrl+Z";  // the commit is the step to undo
  EXPECT_EQ(menuShownBy([&] { rightClick("Grid1", 2, 2); }), afterCommit);
  EXPECT_EQ(matrix("Grid1")[0][1], "9");
  EXPECT_FALSE(control("Text1")->isVisible());

  clickCell("Grid1", 1, 1);
  typeText("x");
  // Assigned inside the action that expectMessage runs, so it can be checked afterwards. The
  // refusal must give both the message and an empty list.
  QStringList shown;
  expectMessage([&] { shown = menuShownBy([&] { rightClick("Grid2", 1, 1); }); }, "Введите число!");
  EXPECT_TRUE(shown.isEmpty());
  // After the refusal the editor is still open with the wrong text in it, ready to be corrected,
  // and the cell below keeps its old 0.
  EXPECT_TRUE(control("Text1")->isVisible());
  EXPECT_EQ(box("Text1")->text(), "x");
  EXPECT_EQ(matrix("Grid1")[0][0], "0");

  // A size field being left is taken first too.
  box("Text1")->setText("1");
  press(Qt::Key_Return);
  // The 0 is left in the field without being taken; the right click is what makes the window check
  // it. The refused number must not reach the state, so na stays 2.
  enterText("TextN", "0");
  expectMessage([&] { shown = menuShownBy([&] { rightClick("Grid1", 1, 1); }); }, "Введите число, большее нуля!");
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(state().na, 2);
}

// The order is checked in two halves: with "x" in the editor the dialog is not reached, and with 6
// it is. The 6 is not seen at the end because the 1 x 3 file replaces the whole 2 x 2 matrix.
TEST_F(GridFilesTest, CtrlOInTheCellEditorCommitsItThenOpens) {
  openPath_ = writeFile("m.csv", "1,2,3\n");
  clickCell("Grid1", 2, 2);
  typeText("x");
  expectMessage([&] { press(Qt::Key_O, Qt::ControlModifier); }, "Введите число!");
  EXPECT_EQ(dialogsShown_, 0);
  box("Text1")->setText("6");
  press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogsShown_, 1);
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "3"}}));
}

// One file opened into one grid, with the sizes and the cells expected afterwards. The sizes of
// the other matrix are listed too, since some operations tie the two together.
struct OpenCase {
  const char* name;
  int mode;  // Option1..Option6
  const char* grid;
  QByteArray file;
  std::vector<std::int16_t> sizes;  // na, ma, nb, mb after opening
  Table matrix;
};
// The test framework finds this by the argument's type and prints the case's name; otherwise it
// would print the bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Halves round to the even neighbour: 2,5 becomes 2 and -1.5 becomes -2. In a sum a 2 x 3 file for
// A makes B 2 x 3 as well. In a product a 3 x 2 A leaves B at 2 x 2, whose 2 rows still match A's
// 2 columns. The coordinate file declares 3 rows, 1 column and 2 entries; row 2 is not listed and
// reads as 0.
const OpenCase kOpens[] = {
    {"SpreadsheetCsvIntoASetsBothSizes",
     1,
     "Grid1",
     "1;2,5;3\r\n4;5;-6\r\n",
     {2, 3, 2, 3},
     {{"1", "2", "3"}, {"4", "5", "-6"}}},
    {"BlankSeparatedIntoAOfAProduct",
     3,
     "Grid1",
     "# numpy\n1.0 2.0\n3.0 4.0\n5.0 6.0\n",
     {3, 2, 2, 2},
     {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
    {"MatrixMarketIntoBOfAnExpression",
     6,
     "Grid2",
     "%%MatrixMarket matrix coordinate real general\n3 1 2\n1 1 7\n3 1 -1.5\n",
     {2, 2, 3, 1},
     {{"7"}, {"0"}, {"-2"}}},
    {"BOfAProductTakesItsColumns", 3, "Grid2", "1\t2\t3\n4\t5\t6\n", {2, 2, 2, 3}, {{"1", "2", "3"}, {"4", "5", "6"}}},
    {"SquareAOfADeterminant",
     4,
     "Grid1",
     "1,2,3\n4,5,6\n7,8,9\n",
     {3, 3, 2, 2},
     {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}},
};

// The parameter comes from a separate interface because GridFilesTest is already a test fixture,
// and the framework's combined class would bring in a second one.
class OpenTest : public GridFilesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, SetsTheSizeThenTheCells) {
  const OpenCase& c = GetParam();
  if (c.mode != 1) chooseMode(c.mode);
  // Each case is written as "m.txt", so the name gives no hint of the format or the separator
  // inside.
  openInto(c.grid, writeFile("m.txt", c.file));
  EXPECT_EQ(sizes(), c.sizes);
  EXPECT_EQ(matrix(c.grid), c.matrix);
  // The size field must follow the file along with the state. A's rows are shown in TextN and B's
  // in TextN2, and the expected table has one entry for each row.
  const QString rowsBox = QString::fromLatin1(c.grid) == "Grid1" ? "TextN" : "TextN2";
  EXPECT_EQ(box(rowsBox)->text(), QString::number(c.matrix.size()));
}

// Each test is named after its case, so the names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(GridFiles, OpenTest, ::testing::ValuesIn(kOpens),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty message stands for a file that reads well but has the wrong size; the test then asks
// the file module for the text.
struct RefusedOpen {
  const char* name;
  int mode;
  const char* grid;
  QByteArray file;
  QString message;
};
void PrintTo(const RefusedOpen& c, std::ostream* os) { *os << c.name; }

// The first file fails at reading. The others are sound matrices that do not fit: a 2 x 3 B beside
// a 2 x 2 A in a sum, a B with 3 rows for an A with 2 columns, and a 2 x 3 matrix to be inverted.
const RefusedOpen kRefusedOpens[] = {
    {"NoNumber", 1, "Grid1", "1;2\n3;abc\n", "Строка 2, столбец 2: «abc» — не число."},
    {"BOfASumOfAnotherSize", 1, "Grid2", "1 2 3\n4 5 6\n", ""},
    {"BOfAProductWithOtherRows", 3, "Grid2", "1 2\n3 4\n5 6\n", ""},
    {"NonSquareAOfAnInverse", 5, "Grid1", "1 2 3\n4 5 6\n", ""},
};

class RefusedOpenTest : public GridFilesTest, public ::testing::WithParamInterface<RefusedOpen> {};

TEST_P(RefusedOpenTest, ShowsTheMessageAndChangesNothing) {
  const RefusedOpen& c = GetParam();
  if (c.mode != 1) chooseMode(c.mode);
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  const QString path = writeFile("bad.txt", c.file);
  // Taken after the matrix has been filled, so the comparison at the end would show a change to
  // either matrix or to any size.
  const auto before = sizes();
  const Table a = cells("Grid1"), b = cells("Grid2");
  // The message is the file module's own, which names the place or the sizes.
  QString message = c.message;
  if (message.isEmpty()) {
    const files::MatrixFileReading reading = files::read_matrix_file(path);
    ASSERT_TRUE(reading.ok());
    const bool product = c.mode == 3;
    // A 0 leaves that dimension free. For the inverse the columns must equal the file's own rows:
    // a 2 x 3 file is checked against 2 columns and has 3. For a sum both dimensions must be 2.
    const auto misfit = c.mode == 5 ? files::check_matrix_size(*reading.matrix, 0, reading.matrix->rows)
                                    : files::check_matrix_size(*reading.matrix, product ? 0 : 2, product ? 0 : 2);
    ASSERT_TRUE(misfit.has_value() || product);
    // In a product the check above demanded nothing and gives no misfit. What B must meet there is
    // A's 2 columns, so the 3 rows of the file are checked against 2 and the columns are left
    // free.
    message = misfit ? texts::matrix_file_message(*misfit)
                     : texts::matrix_file_message(*files::check_matrix_size(*reading.matrix, 2, 0));
  }
  expectMessage([&] { openInto(c.grid, path); }, message);
  EXPECT_EQ(sizes(), before);
  EXPECT_EQ(cells("Grid1"), a);
  EXPECT_EQ(cells("Grid2"), b);
}

INSTANTIATE_TEST_SUITE_P(GridFiles, RefusedOpenTest, ::testing::ValuesIn(kRefusedOpens),
                         [](const auto& info) { return std::string(info.param.name); });

// What a file that opened left out is said over its grid for a while, with no box to answer, and
// screen readers hear it as an alert.
std::vector<std::pair<QAccessible::Event, QString>>& alerts() {
  // Static because the accessibility handler is a plain function pointer: the function given to it
  // can capture nothing and so cannot reach a test's locals.
  static std::vector<std::pair<QAccessible::Event, QString>> seen;
  return seen;
}

TEST_F(GridFilesTest, WhatAFileLeftOutIsNoticedOverItsGrid) {
  // The list outlives a single test, so what an earlier run left in it is dropped.
  alerts().clear();
#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  ASSERT_NE(platform, nullptr);
  // Accessibility is switched on by hand, as no screen reader does it here. This needs Qt's
  // private headers; a build without them skips the comparison of the alerts but still checks the
  // notice itself.
  platform->setActive(true);
#endif
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::Alert && event->accessibleInterface() != nullptr) {
      // The name is copied at once, because the event exists just for the length of this call.
      alerts().emplace_back(event->type(), event->accessibleInterface()->text(QAccessible::Name));
    }
  });
  const QString header_and_names =
      QStringLiteral("Первая строка — заголовок, первый столбец — имена строк: пропущены.");
  openInto("Grid1", writeFile("r.csv", "\"\",\"V1\",\"V2\"\n\"1\",1,2\n\"2\",3,4\n"));
  // Removed right after the opening and before the checks, so a fatal check that leaves the test
  // early cannot leave the handler installed.
  QAccessible::installUpdateHandler(nullptr);
#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE
  platform->setActive(false);
  EXPECT_EQ(alerts(), (std::vector<std::pair<QAccessible::Event, QString>>{{QAccessible::Alert, header_and_names}}));
#endif
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  // The notice must come in place of a message box, not along with one.
  EXPECT_TRUE(seenMessages().empty());
  QWidget* notice = shown_file_notice(*window());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(qobject_cast<QLabel*>(notice)->text(), header_and_names);
  // Over the grid, inside the window's layout, and out of the way of the focus.
  EXPECT_TRUE(grid("Grid1")->geometry().contains(notice->geometry())) << notice->geometry().x();
  EXPECT_EQ(notice->focusPolicy(), Qt::NoFocus);

  // A file that leaves nothing out takes the notice away.
  openInto("Grid1", writeFile("plain.csv", "5,6\n7,8\n"));
  EXPECT_EQ(shown_file_notice(*window()), nullptr);
}

TEST_F(GridFilesTest, AFileDroppedOntoAGridOpensThere) {
  const QString path = writeFile("drop.csv", "5,6\n7,8\n9,10\n");
  // The events below keep a pointer to this object, so it has to outlive them.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QWidget* viewport = grid("Grid2")->viewport();
  // In this mode B has a size of its own, so a file of 3 rows fits beside a 2 x 2 A.
  chooseMode(6);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(matrix("Grid2"), (Table{{"5", "6"}, {"7", "8"}, {"9", "10"}}));
  EXPECT_EQ(state().nb, 3);

  // Several files at once: which one was meant is not guessed.
  const QString other = writeFile("other.csv", "1\n");
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(other)});
  QDragEnterEvent enterTwo(QPoint(5, 5), Qt::CopyAction, &two, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enterTwo);
  // The drag is accepted even with two files. A refused drag would bring no drop, and the user
  // would get no message saying why nothing opened.
  EXPECT_TRUE(enterTwo.isAccepted());
  expectMessage(
      [&] {
        QDropEvent dropTwo(QPointF(5, 5), Qt::CopyAction, &two, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropTwo);
      },
      texts::one_file_at_a_time());
  EXPECT_EQ(matrix("Grid2"), (Table{{"5", "6"}, {"7", "8"}, {"9", "10"}}));

  // The result grid takes no files.
  QDragEnterEvent onResult(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  // Set to ignored beforehand, so that an accepted event could only be the grid's doing.
  onResult.ignore();
  QApplication::sendEvent(grid("Grid3")->viewport(), &onResult);
  EXPECT_FALSE(onResult.isAccepted());
}

// The numbers of a saved file, whatever its format.
std::vector<float> numbersOf(const QString& path, MatrixFileFormat format) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(file.readAll());
  // The first two lines hold no elements; without this cut the sizes would be read as numbers of
  // the matrix.
  if (format == MatrixFileFormat::matrix_market) text = text.section(u'\n', 2);  // header and sizes
  // In this format the comma is the decimal sign and fields are parted by semicolons. It must
  // become a point before the split below, which takes a comma as a separator: "0,35" would
  // otherwise give 0 and 35.
  if (format == MatrixFileFormat::spreadsheet_csv) text.replace(u',', u'.');
  std::vector<float> numbers;
  for (const QString& field : text.split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts))
    numbers.push_back(std::strtof(field.toLatin1().constData(), nullptr));
  return numbers;
}

class SaveTest : public GridFilesTest, public ::testing::WithParamInterface<MatrixFileFormat> {};

TEST_P(SaveTest, ResultsKeepEveryFloatAndInputsReadBackAsTyped) {
  const MatrixFileFormat format = GetParam();
  chooseMode(5);
  // The determinant is 3 · 7 − 1 · 1 = 20, so the inverse holds 0.35, -0.05, -0.05 and 0.15. None
  // of these is exact in binary, so a file with too few digits would read back as different
  // floats.
  fillMatrix("Grid1", {{"3", "1"}, {"1", "7"}});  // an inverse with thirds and twentieths
  pressEquals();
  const QString result = dir_.filePath("result");
  saveFrom("Grid3", result, format);
  std::vector<float> expected = form().last_press().result.values;
  // This format lists a matrix column by column, while the result is kept row by row: for rows
  // {v0, v1} and {v2, v3} the file has v0, v2, v1, v3.
  if (format == MatrixFileFormat::matrix_market) expected = {expected[0], expected[2], expected[1], expected[3]};
  EXPECT_EQ(numbersOf(result, format), expected);

  chooseMode(1);
  // The two ends of the 16-bit range, and a half that the calculation takes as an integer: -2,5
  // rounds to the even -2, which is what must come back from the file.
  fillMatrix("Grid1", {{"1", "-2,5"}, {"32767", "-32768"}});
  const QString a = dir_.filePath("a");
  saveFrom("Grid1", a, format);
  const files::MatrixFileReading back = files::read_matrix_file(a);
  ASSERT_TRUE(back.ok()) << texts::matrix_file_message(back.error).toStdString();
  EXPECT_EQ(back.matrix->elements, (std::vector<std::int16_t>{1, -2, 32767, -32768}));
  // The file is also opened through the window, not just by the reader. It is 2 x 2, as a sum with
  // the present A requires of B.
  openInto("Grid2", a);
  EXPECT_EQ(matrix("Grid2"), (Table{{"1", "-2"}, {"32767", "-32768"}}));
  // Both the save and the open were in the temporary folder, so that is the one remembered.
  EXPECT_EQ(GridMenus::last_folder(), QFileInfo(dir_.path()).absoluteFilePath());
}

INSTANTIATE_TEST_SUITE_P(GridFiles, SaveTest,
                         ::testing::Values(MatrixFileFormat::csv, MatrixFileFormat::spreadsheet_csv,
                                           MatrixFileFormat::tab_separated, MatrixFileFormat::matrix_market));

TEST_F(GridFilesTest, TheLastFolderIsKeptInTheSettingsOfThisTestProcessOnly) {
  // Test processes run side by side: each keeps its settings in a folder of its own, never the user's.
  const QString own = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(own.isEmpty());
  // The slash is part of the comparison, so a folder whose name merely begins the same way would
  // not pass.
  EXPECT_TRUE(settings().fileName().startsWith(own + u'/')) << settings().fileName().toStdString();
  openInto("Grid1", writeFile("a.csv", "1;2\n"));
  // The stored value is read through a second settings object on the same file, by its key and not
  // through the program's own accessor.
  QSettings stored(settings().fileName(), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("files/lastFolder")).toString(), QFileInfo(dir_.path()).absoluteFilePath());
}

TEST_F(GridFilesTest, AFailedSaveSaysWhyAndKeepsTheOldFile) {
  const QString folder = dir_.filePath("folder");
  ASSERT_TRUE(QDir().mkdir(folder));
  // A folder stands where the file should go, so saving there must fail. The same failure is
  // provoked directly to learn the text the window has to show.
  const QString message = texts::matrix_file_message(*files::save_matrix_file(folder, "x"));
  expectMessage([&] { saveFrom("Grid1", folder, MatrixFileFormat::csv); }, message);
  EXPECT_TRUE(QFileInfo(folder).isDir());

#ifndef _WIN32
  // A save that cannot write every byte (the disk fills up): the old file stays exactly as it was.
  const QByteArray old_bytes = "OLD,CONTENT\r\n1,2\r\n";
  const QString old_path = writeFile("old.csv", old_bytes);
  // Each row is 13 characters with its separator, far more than the 8 bytes allowed below, so the
  // save must run into the limit.
  fillMatrix("Grid1", {{"-32768", "-32768"}, {"-32768", "-32768"}});
  // The expected error is put together by hand: the path, and the system's text for a write beyond
  // the file size limit.
  files::MatrixFileError too_large;
  too_large.fault = files::MatrixFileFault::write_failed;
  too_large.text = old_path;
  too_large.detail = QString::fromLocal8Bit(std::strerror(EFBIG));
  {
    // The limit holds for the whole process, so it is kept to this block. The old file, 18 bytes
    // long, is written before it, and the checks run after it is lifted.
    const FileSizeLimit limit(8);
    ASSERT_TRUE(limit.set());
    expectMessage([&] { saveFrom("Grid1", old_path, MatrixFileFormat::csv); }, texts::matrix_file_message(too_large));
  }
  QFile old_file(old_path);
  ASSERT_TRUE(old_file.open(QIODevice::ReadOnly));
  EXPECT_EQ(old_file.readAll(), old_bytes);
  // Hidden files are listed too, so a temporary file left behind by the failed save would be
  // found.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.csv")});
#endif

  // No result on screen: the result's save asks nothing.
  const int before = dialogsShown_;
  // A usable answer is ready, so a dialog shown by mistake would be counted and a file written by
  // mistake would be found.
  savePath_ = dir_.filePath("r.csv");
  form().menus().save(MatrixId::result);
  EXPECT_EQ(dialogsShown_, before);
  EXPECT_FALSE(QFileInfo::exists(savePath_));
}

#ifndef _WIN32
// The step view's exports are written completely or not at all, as matrices are.
TEST(StepExportSave, AnExportThatCannotWriteEveryByteKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("steps.txt"));
  // An empty return means success; a failure returns the reason as text. This first save provides
  // the old file that must survive.
  ASSERT_FALSE(steps::save_export(path, QStringLiteral("прежний ход решения")).has_value());
  std::optional<QString> why;
  {
    const FileSizeLimit limit(16);
    ASSERT_TRUE(limit.set());
    // 2000 characters against a limit of 16 bytes. The reason is kept outside the block so that it
    // is checked once the limit is gone.
    why = steps::save_export(path, QString(2000, u'x'));
  }
  ASSERT_TRUE(why.has_value());
  EXPECT_FALSE(why->isEmpty());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("прежний ход решения"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("steps.txt")});
}
#endif

TEST_F(GridFilesTest, CancelledDialogsChangeNothing) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  openInto("Grid1", QString());
  saveFrom("Grid1", QString(), MatrixFileFormat::csv);
  // Both dialogs must have been shown; otherwise the unchanged matrix could just mean that the
  // keys did nothing.
  EXPECT_EQ(dialogsShown_, 2);
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
}

// ---- Screen readers' actions on the buttons ----------------------------------------------------

class AccessibleActionTest : public WindowFixture {
 protected:
  // Asks the control for its actions as a screen reader would, with no mouse or key involved. A
  // fatal check here leaves this function but not the calling test. Events posted by the action
  // are run before returning, so the caller sees the finished state.
  void act(const QString& name, const QString& action) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control(name));
    ASSERT_NE(iface, nullptr);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(",").toStdString();
    actions->doAction(action);
    QApplication::processEvents();
  }
  // The cast is unchecked, so the name must be that of a radio button.
  bool checked(const QString& name) { return static_cast<QRadioButton*>(control(name))->isChecked(); }
};

TEST_F(AccessibleActionTest, ToggleAndPressSwitchTheOperationAsAClickDoes) {
  act("Option3", QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(state().operation, Operation::multiplication);
  EXPECT_TRUE(checked("Option3"));
  EXPECT_EQ(label("Label2")->text(), "x");
  // In a product B has columns of its own, so their field can be edited.
  EXPECT_TRUE(control("TextM2")->isEnabled());

  act("Option4", QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(state().operation, Operation::determinant);
  EXPECT_FALSE(control("Grid2")->isVisible());

  QAccessibleInterface* option = QAccessible::queryAccessibleInterface(control("Option4"));
  EXPECT_EQ(option->role(), QAccessible::RadioButton);
  EXPECT_EQ(option->text(QAccessible::Name), "Определитель");
  EXPECT_TRUE(option->state().checked);

  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  act("Command1", QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form().last_press().shown, PressRecord::Shown::determinant);
  // 1 · 4 − 2 · 3 = -2, a whole number that a float holds exactly, so plain equality is enough.
  EXPECT_EQ(form().last_press().determinant, -2.0f);
}

TEST_F(AccessibleActionTest, AnOpenEditorOrSizeFieldIsValidatedFirstAndARefusalChangesNothing) {
  clickCell("Grid1", 1, 1);
  typeText("x");
  expectMessage([&] { act("Option3", QAccessibleActionInterface::toggleAction()); }, "Введите число!");
  EXPECT_EQ(state().operation, Operation::addition);
  // The choice must be back on the first button after the refusal, so that the buttons agree with
  // the operation still in force.
  EXPECT_TRUE(checked("Option1"));
  EXPECT_FALSE(checked("Option3"));
  EXPECT_EQ(label("Label2")->text(), "+");
  EXPECT_TRUE(control("Text1")->isVisible());

  box("Text1")->setText("5");
  act("Option3", QAccessibleActionInterface::toggleAction());
  // One action does both: it commits the corrected 5 and then switches the operation.
  EXPECT_EQ(matrix("Grid1")[0][0], "5");
  EXPECT_EQ(state().operation, Operation::multiplication);

  enterText("TextM", "0");
  expectMessage([&] { act("Command1", QAccessibleActionInterface::pressAction()); }, "Введите число, большее нуля!");
  // The refused press leaves no record, which shows that the size was checked before anything was
  // calculated.
  EXPECT_EQ(form().last_press().operation, Operation::none);
  EXPECT_FALSE(control("Grid3")->isVisible());

  enterText("TextM", "3");
  act("Command1", QAccessibleActionInterface::pressAction());
  EXPECT_EQ(state().ma, 3);
  EXPECT_EQ(form().last_press().shown, PressRecord::Shown::matrix);
}

TEST_F(AccessibleActionTest, SelectingACellMakesItCurrentAsAClickDoes) {
  QTableWidget* a = grid("Grid1");
  // Finds the cell through the table's accessible interface, with the headers as row 0 and column
  // 0, and toggles it. The 20 ms wait runs the event loop, so anything put off until after the
  // action is done before the checks.
  const auto toggleCell = [&](int row, int col) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(a);
    ASSERT_NE(table, nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, col);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTest::qWait(20);
  };
  clickCell("Grid1", 1, 1);
  toggleCell(2, 2);
  EXPECT_EQ(a->currentRow(), 2);
  EXPECT_EQ(a->currentColumn(), 2);
  // Typed without another click: the 4 lands in row 2, column 2 only if the toggled cell really
  // became the current one.
  typeText("4");
  press(Qt::Key_Return);
  EXPECT_EQ(matrix("Grid1"), (Table{{"0", "0"}, {"0", "4"}}));

  // A header cell is not chosen; an open editor with no number keeps the cell where it is.
  toggleCell(0, 1);
  EXPECT_EQ(a->currentRow(), 2);
  EXPECT_EQ(a->currentColumn(), 2);
  typeText("y");
  expectMessage([&] { toggleCell(1, 1); }, "Введите число!");
  EXPECT_EQ(a->currentRow(), 2);
  EXPECT_EQ(a->currentColumn(), 2);
  EXPECT_TRUE(control("Text1")->isVisible());
  // Toggling changes the selection itself, so after the refusal the selection too must be back on
  // the single current cell.
  EXPECT_EQ(a->selectionModel()->selectedIndexes(), QModelIndexList{a->currentIndex()});
}

}  // namespace
}  // namespace tolvane::testing
