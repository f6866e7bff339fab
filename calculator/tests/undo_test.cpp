// Undo and redo of A and B: every kind of step undone and redone (a table of action, undo, redo),
// the changes that make no step, the keys on both keyboard layouts, the menus' entries and the
// bound on the memory the steps take.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <ostream>

#include "grid_menus.h"
#include "undo_history.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

// Everything of A and B a user sees: the elements, the sizes and the size fields' texts.
struct Inputs {
  Table a, b;
  std::vector<std::int16_t> sizes;
  QStringList fields;
  friend bool operator==(const Inputs&, const Inputs&) = default;
};
void PrintTo(const Inputs& in, std::ostream* os) {
  *os << "A " << in.a.size() << "x" << (in.a.empty() ? 0 : in.a[0].size()) << ", B " << in.b.size() << "x"
      << (in.b.empty() ? 0 : in.b[0].size()) << ", fields " << in.fields.join(' ').toStdString();
}

// The Cyrillic letters on the Z and Y keys, which Qt reports as the key on the Russian layout.
constexpr auto kKeyYa = static_cast<Qt::Key>(0x042F);  // Я
constexpr auto kKeyEn = static_cast<Qt::Key>(0x041D);  // Н

Table filled(int rows, int cols, const QString& text) {
  return Table(std::size_t(rows), std::vector<QString>(std::size_t(cols), text));
}

// Distinct texts, as typed: "r,c" with the Russian decimal comma.
Table numbered(int rows, int cols) {
  Table t = filled(rows, cols, QString());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t[std::size_t(r)][std::size_t(c)] = QStringLiteral("%1,%2").arg(r + 1).arg(c + 1);
  return t;
}

class UndoFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    GridMenus::Dialogs dialogs;
    dialogs.open_path = [this](QWidget&, const QString&) { return openPath_; };
    form().menus().set_dialogs(dialogs);
  }

  Inputs inputs() const {
    return {matrix("Grid1"),
            matrix("Grid2"),
            {state().na, state().ma, state().nb, state().mb},
            {box("TextN")->text(), box("TextM")->text(), box("TextN2")->text(), box("TextM2")->text()}};
  }
  UndoHistory& history() { return form().history(); }

  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // A size of both matrices, set through the fields (B follows A in the sum).
  void sizeBoth(int rows, int cols) {
    setSize("TextN", QString::number(rows));
    setSize("TextM", QString::number(cols));
  }
  // Runs the entry of the grid's menu as a click on it does.
  void runEntry(MatrixId which, const QString& text) {
    QMenu menu;
    form().menus().fill_menu(which, menu);
    for (QAction* action : menu.actions()) {
      if (action->text() == text) {
        action->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
  }
  QStringList undoEntries(MatrixId which) {
    QMenu menu;
    form().menus().fill_menu(which, menu);
    QStringList entries;
    for (QAction* action : menu.actions().mid(0, 2))
      entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return entries;
  }
  void drop(const QString& gridName, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QWidget* viewport = grid(gridName)->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void undoOn(const QString& gridName, Qt::Key key = Qt::Key_Z) {
    clickCell(gridName, 1, 1);
    press(key, Qt::ControlModifier);
  }
  void redoOn(const QString& gridName, Qt::Key key = Qt::Key_Y, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    clickCell(gridName, 1, 1);
    press(key, modifiers);
  }

  QTemporaryDir dir_;
  QString openPath_;
};

class UndoStepTest;

struct StepCase {
  const char* name;
  std::function<void(UndoStepTest&)> setUp;   // what was typed before
  std::function<void(UndoStepTest&)> change;  // the step
  const char* grid;                           // where Ctrl+Z and Ctrl+Y are pressed
  const char* undoEntry;                      // A's menu entry after the step
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class UndoStepTest : public UndoFixture, public ::testing::WithParamInterface<StepCase> {
 public:
  using UndoFixture::sizeBoth;
  // What the table's steps do.
  void typed(const QString& gridName, const Table& values) { fillMatrix(gridName, values); }
  void size(const QString& boxName, int size) { setSize(boxName, QString::number(size)); }
  void mode(int operation) { chooseMode(operation); }
  void edit(const QString& gridName, int row, int col, const QString& text) { editCell(gridName, row, col, text); }
  void clear(MatrixId which) { runEntry(which, QStringLiteral("Очистить")); }
  void open(const QString& gridName, const QByteArray& file) {
    openPath_ = writeFile(QStringLiteral("opened.csv"), file);
    clickCell(gridName, 1, 1);
    press(Qt::Key_O, Qt::ControlModifier);
  }
  void dropped(const QString& gridName, const QByteArray& file) {
    drop(gridName, writeFile(QStringLiteral("dropped.csv"), file));
  }
  void paste(const QString& gridName, int row, int col, const QString& text) {
    QApplication::clipboard()->setText(text);
    clickCell(gridName, row, col);
    press(Qt::Key_V, Qt::ControlModifier);
  }
  // A and B of 6 x 6, typed.
  void sixBySix() {
    sizeBoth(6, 6);
    typed("Grid1", numbered(6, 6));
    typed("Grid2", filled(6, 6, "-3"));
  }
};

const StepCase kSteps[] = {
    {"CellFromTheEditor", [](UndoStepTest&) {}, [](UndoStepTest& t) { t.edit("Grid1", 2, 1, "2,5"); }, "Grid1",
     "Отменить: ввод элемента матрицы A"},
    {"Paste",
     [](UndoStepTest& t) {
       t.typed("Grid2", {{"1", "2"}, {"3", "4"}});
     },
     [](UndoStepTest& t) { t.paste("Grid2", 1, 2, "7\n8,5"); }, "Grid2", "Отменить: вставка в матрицу B"},
    {"Clear", [](UndoStepTest& t) { t.sixBySix(); }, [](UndoStepTest& t) { t.clear(MatrixId::a); }, "Grid1",
     "Отменить: очистка матрицы A"},
    {"FileOpenedOverTypedValuesWithTheTiedB", [](UndoStepTest& t) { t.sixBySix(); },
     [](UndoStepTest& t) { t.open("Grid1", "1,2,3\n4,5,6\n"); }, "Grid1", "Отменить: открытие файла в матрицу A"},
    {"FileDropped", [](UndoStepTest& t) { t.sixBySix(); }, [](UndoStepTest& t) { t.dropped("Grid1", "9,8\n7,6\n"); },
     "Grid1", "Отменить: открытие файла в матрицу A"},
    {"RowsShrunkFromSixToThreeWithTheTiedB", [](UndoStepTest& t) { t.sixBySix(); },
     [](UndoStepTest& t) { t.size("TextN", 3); }, "Grid1", "Отменить: изменение размера матрицы A"},
    {"ColumnsOfBInTheProduct",
     [](UndoStepTest& t) {
       t.mode(3);
       t.size("TextM2", 4);
       t.typed("Grid2", numbered(2, 4));
     },
     [](UndoStepTest& t) { t.size("TextM2", 1); }, "Grid2", "Отменить: изменение размера матрицы B"},
    {"A181By181ShrunkToThree",
     [](UndoStepTest& t) {
       t.sizeBoth(181, 181);
       t.typed("Grid1", numbered(181, 181));
     },
     [](UndoStepTest& t) { t.size("TextN", 3); }, "Grid1", "Отменить: изменение размера матрицы A"},
    {"AGrownTo181By181",
     [](UndoStepTest& t) {
       t.typed("Grid1", {{"1", "2"}, {"3", "4"}});
     },
     [](UndoStepTest& t) { t.size("TextN", 181); }, "Grid1", "Отменить: изменение размера матрицы A"},
};

TEST_P(UndoStepTest, UndoBringsBackWhatWasThereAndRedoDoesTheStepAgain) {
  const StepCase& c = GetParam();
  c.setUp(*this);
  const Inputs before = inputs();
  const int steps = history().count();
  c.change(*this);
  const Inputs after = inputs();
  ASSERT_NE(after, before);
  EXPECT_EQ(history().count(), steps + 1);
  EXPECT_EQ(undoEntries(MatrixId::a), (QStringList{c.undoEntry, "Повторить (off)"}));

  undoOn(c.grid);
  EXPECT_EQ(inputs(), before);
  redoOn(c.grid);
  EXPECT_EQ(inputs(), after);
  // Ctrl+Shift+Z redoes as well, and a second undo after a redo still finds the step.
  undoOn(c.grid);
  EXPECT_EQ(inputs(), before);
  redoOn(c.grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(inputs(), after);
}

INSTANTIATE_TEST_SUITE_P(Steps, UndoStepTest, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

using UndoTest = UndoFixture;

TEST_F(UndoTest, RefusedChangesAndThoseOutsideTheMatricesMakeNoStep) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  // A paste with a value that is no element.
  QApplication::clipboard()->setText("5\tx");
  clickCell("Grid1", 1, 1);
  expectMessage([&] { press(Qt::Key_V, Qt::ControlModifier); },
                QStringLiteral("Введите число! Строка 1, столбец 2: «x» — элементы от -32768 до 32767."));
  // A file that does not fit B, which the sum ties to A.
  openPath_ = writeFile("wide.csv", "1,2,3\n4,5,6\n");
  clickCell("Grid2", 1, 1);
  expectMessage([&] { press(Qt::Key_O, Qt::ControlModifier); },
                QStringLiteral("В матрице из файла столбцов 3, а здесь нужно 2."));
  // A refused size, the same size again, an editor left with Escape, the operation, the expression, "=".
  expectMessage([&] { setSize("TextN", "0"); }, QStringLiteral("Введите число, большее нуля!"));
  setSize("TextN", "2");
  setSize("TextN", "2");
  clickCell("Grid1", 1, 1);
  typeText("9");
  press(Qt::Key_Escape);
  chooseMode(6);
  enterText("TextExpr", "A-B");
  pressEquals();
  EXPECT_EQ(history().count(), 0);
  EXPECT_EQ(undoEntries(MatrixId::b), (QStringList{"Отменить (off)", "Повторить (off)"}));
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
}

TEST_F(UndoTest, TheRussianLayoutsKeysWorkAndTheCellEditorKeepsItsOwnUndo) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  fillMatrix("Grid2", {{"10", "20"}, {"30", "40"}});
  editCell("Grid1", 1, 1, "5");
  const auto ctrl = [&](Qt::Key key, Qt::KeyboardModifiers extra = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, focused(), key, QString(), Qt::ControlModifier | extra);
  };
  clickCell("Grid1", 2, 2);
  ctrl(kKeyYa);
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"3", "4"}}));
  ctrl(kKeyEn);
  EXPECT_EQ(matrix("Grid1"), (Table{{"5", "2"}, {"3", "4"}}));
  ctrl(kKeyYa);
  ctrl(kKeyYa, Qt::ShiftModifier);
  EXPECT_EQ(matrix("Grid1"), (Table{{"5", "2"}, {"3", "4"}}));

  // In the open editor the keys undo its typing; the grid's steps stay as they are.
  clickCell("Grid1", 2, 1);
  typeText("7");
  press(Qt::Key_Z, Qt::ControlModifier);
  ctrl(kKeyYa);
  EXPECT_TRUE(control("Text1")->isVisible());
  EXPECT_EQ(matrix("Grid1"), (Table{{"5", "2"}, {"3", "4"}}));
  EXPECT_EQ(history().count(), 1);
  press(Qt::Key_Escape);

  // "=" computes from what an undo shows.
  undoOn("Grid1");
  pressEquals();
  EXPECT_EQ(matrix("Grid3"), (Table{{"11", "22"}, {"33", "44"}}));
}

// The steps together stay within their bound, the oldest going first, and those that stay still
// undo and redo.
TEST(UndoHistoryTest, DropsTheOldestStepsBeyondItsBoundInBytes) {
  std::vector<std::pair<QString, bool>> restored;
  UndoHistory history([&](const UndoStep& step, bool before) { restored.emplace_back(step.name, before); }, 20000);
  for (int i = 0; i < 30; ++i) {
    UndoStep step;
    step.name = QString::number(i);
    step.cells.emplace_back(MatrixId::a);
    for (int c = 1; c <= 100; ++c) step.cells.back().add(1, c, QStringLiteral("0"), QString::number(i));
    history.push(std::move(step));
    EXPECT_LE(history.bytes(), 20000u) << i;
  }
  const int kept = history.count();
  EXPECT_GT(kept, 1);
  EXPECT_LT(kept, 30);
  EXPECT_EQ(history.undo_name(), "29");
  // Undone steps can be redone until a new step comes.
  history.undo();
  history.undo();
  EXPECT_EQ(history.redo_name(), "28");
  UndoStep small;
  small.name = QStringLiteral("small");
  small.before.na = 1;
  history.push(std::move(small));
  EXPECT_EQ(history.redo_name(), QString());  // a new step drops what could be redone
  EXPECT_EQ(history.undo_name(), "small");
  for (int i = 0; i < 40; ++i) history.undo();
  ASSERT_FALSE(restored.empty());
  EXPECT_EQ(restored.back().first, QString::number(30 - kept));
  EXPECT_TRUE(restored.back().second);
  // A step that changes nothing is no step.
  const int count = history.count();
  history.push(UndoStep{});
  EXPECT_EQ(history.count(), count);
}

}  // namespace
}  // namespace tolvane::testing
