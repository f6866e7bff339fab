// What screen readers see of the window: names of the controls, the named grid cells, and the
// events sent when a result, a determinant or a message appears.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

#include "grid_menus.h"
#include "window_fixture.h"

namespace tolvane::testing {
namespace {

QString nameOf(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QAccessibleTableInterface* tableOf(QTableWidget* grid) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
  return iface ? iface->tableInterface() : nullptr;
}

QString cellName(QTableWidget* grid, int row, int col) {
  QAccessibleTableInterface* table = tableOf(grid);
  QAccessibleInterface* cell = table ? table->cellAt(row, col) : nullptr;
  return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

// The name of the column header that a reader announces with the cell.
QString columnHeaderOf(QTableWidget* grid, int row, int col) {
  QAccessibleTableInterface* table = tableOf(grid);
  QAccessibleInterface* cell = table ? table->cellAt(row, col) : nullptr;
  QAccessibleTableCellInterface* ci = cell ? cell->tableCellInterface() : nullptr;
  if (ci == nullptr) return QStringLiteral("<no cell>");
  const QList<QAccessibleInterface*> headers = ci->columnHeaderCells();
  // Qt hands out header cells that nobody owns yet; a screen-reader bridge registers
  // what it is given, and so does this, so that the cache frees them.
  for (QAccessibleInterface* header : headers) QAccessible::uniqueId(header);
  return headers.isEmpty() ? QString() : headers.front()->text(QAccessible::Name);
}

class AccessibilityFixture : public WindowFixture {};

TEST_F(AccessibilityFixture, ControlsHaveRussianNamesAndLabelsKeepTheirText) {
  const std::pair<const char*, const char*> names[] = {
      {"TextN", "Строк матрицы A"},     {"TextM", "Столбцов матрицы A"}, {"TextN2", "Строк матрицы B"},
      {"TextM2", "Столбцов матрицы B"}, {"TextExpr", "Выражение"},       {"Text1", "Элемент матрицы A"},
      {"Text2", "Элемент матрицы B"},   {"Grid1", "Матрица A"},          {"Grid2", "Матрица B"},
      {"Grid3", "Результат"},           {"Command1", "Вычислить"},       {"Option5", "Обратная матрица"},
      {"Label1", "Размерность матриц"}, {"Label3", "Определитель"},
  };
  for (const auto& [control_name, expected] : names)
    EXPECT_EQ(nameOf(control(control_name)), QString::fromUtf8(expected)) << control_name;
  // A label read by a name of its own would hide its text (the determinant would be read without
  // its value); an option button is read by its caption.
  for (QLabel* l : window()->findChildren<QLabel*>())
    EXPECT_TRUE(l->accessibleName().isEmpty()) << l->objectName().toStdString();
  for (QRadioButton* b : window()->findChildren<QRadioButton*>())
    EXPECT_TRUE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
}

// Desktop tools find the program's window by its window role; the borderless panels and the
// rectangle outlines inside it are plain panes, not windows of their own.
TEST_F(AccessibilityFixture, TheWindowIsAWindowAndItsPanelsArePanes) {
  const std::pair<const char*, QAccessible::Role> roles[] = {{"FrameDet", QAccessible::Pane},
                                                             {"FrameObrat", QAccessible::Pane},
                                                             {"Shape1", QAccessible::Pane},
                                                             {"Shape2", QAccessible::Pane},
                                                             {"Frame1", QAccessible::Grouping}};
  QAccessibleInterface* form = QAccessible::queryAccessibleInterface(window());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->role(), QAccessible::Window);
  EXPECT_EQ(form->text(QAccessible::Name), QStringLiteral("Операции  с матрицами"));
  for (const auto& [name, role] : roles) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control(name));
    ASSERT_NE(iface, nullptr) << name;
    EXPECT_EQ(iface->role(), role) << name;
  }
  // The determinant's value is labelled by its caption.
  QAccessibleInterface* value = QAccessible::queryAccessibleInterface(control("LabelDet"));
  ASSERT_NE(value, nullptr);
  bool labelled = false;
  for (const auto& [other, relation] : value->relations(QAccessible::Label))
    labelled = labelled || other->text(QAccessible::Name) == QStringLiteral("Определитель");
  EXPECT_TRUE(labelled);
}

TEST_F(AccessibilityFixture, CellsSayTheirMatrixRowColumnAndValue) {
  setSize("TextN", "3");
  fillMatrix("Grid1", {{"1", "2"}, {"7", "-2,5"}, {"5", "6"}});
  fillMatrix("Grid2", {{"9", "8"}, {"7", "6"}, {"5", "4"}});
  pressEquals();
  struct Case {
    const char* grid;
    int row, col;
    const char* name;
  };
  const Case cases[] = {
      {"Grid1", 2, 1, "A, строка 2, столбец 1: 7"},
      {"Grid1", 2, 2, "A, строка 2, столбец 2: -2,5"},
      {"Grid2", 3, 2, "B, строка 3, столбец 2: 4"},  // a row that the new size added
      {"Grid3", 1, 1, "Результат, строка 1, столбец 1: 10"},
      {"Grid1", 0, 2, "столбец 2"},
      {"Grid1", 3, 0, "строка 3"},
      {"Grid1", 0, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cellName(grid(c.grid), c.row, c.col), QString::fromUtf8(c.name))
        << c.grid << " " << c.row << "," << c.col;
  // The column header a reader announces is the cell's own column, also for grown grids.
  EXPECT_EQ(columnHeaderOf(grid("Grid1"), 2, 1), QStringLiteral("столбец 1"));
  EXPECT_EQ(columnHeaderOf(grid("Grid2"), 3, 2), QStringLiteral("столбец 2"));
  EXPECT_EQ(columnHeaderOf(grid("Grid1"), 1, 0), QString());
}

TEST_F(AccessibilityFixture, TheResultGridDescribesItsSizeAndSmallResultsValueByValue) {
  chooseMode(5);
  fillMatrix("Grid1", {{"4", "7"}, {"2", "6"}});
  pressEquals();
  EXPECT_EQ(grid("Grid3")->accessibleDescription(),
            QStringLiteral("Строк: 2, столбцов: 2. Строка 1: 0,6; -0,7. Строка 2: -0,2; 0,4."));
  chooseMode(3);
  setSize("TextN", "6");
  setSize("TextM2", "6");
  pressEquals();
  EXPECT_EQ(grid("Grid3")->accessibleDescription(), QStringLiteral("Строк: 6, столбцов: 6."));
  // Twenty-five elements are the most that are spoken value by value.
  setSize("TextN", "5");
  setSize("TextM2", "5");
  pressEquals();
  QString spoken = QStringLiteral("Строк: 5, столбцов: 5.");
  for (int row = 1; row <= 5; ++row) spoken += QStringLiteral(" Строка %1: 0; 0; 0; 0; 0.").arg(row);
  EXPECT_EQ(grid("Grid3")->accessibleDescription(), spoken);
  setSize("TextN", "2");
  setSize("TextM2", "13");
  pressEquals();
  EXPECT_EQ(grid("Grid3")->accessibleDescription(), QStringLiteral("Строк: 2, столбцов: 13."));
}

TEST_F(AccessibilityFixture, TheEditorSaysWhichElementItEdits) {
  clickCell("Grid2", 2, 1);
  typeText("7");
  EXPECT_EQ(control("Text2")->accessibleDescription(), QStringLiteral("строка 2, столбец 1"));
  press(Qt::Key_Return);
}

// Runs the named accessible action of the control, as a screen reader does over the bus.
void doAction(QWidget* control, const QString& action) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  ASSERT_NE(iface, nullptr);
  QAccessibleActionInterface* actions = iface->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(action)) << actions->actionNames().join(",").toStdString();
  actions->doAction(action);
}

// A screen reader waits for its action only a short while: the action returns at once, and the
// refusal of an entry left on the way is shown after it, as it is after a click.
TEST_F(AccessibilityFixture, AnActionReturnsAtOnceAndARefusalFollowsIt) {
  clickCell("Grid1", 1, 1);
  typeText("abc");
  const std::pair<const char*, QString> actions[] = {{"Option3", QAccessibleActionInterface::toggleAction()},
                                                     {"Command1", QAccessibleActionInterface::pressAction()},
                                                     {"Option4", QAccessibleActionInterface::setFocusAction()}};
  for (const auto& named : actions) {
    const char* name = named.first;
    SCOPED_TRACE(name);
    expectMessage(
        [&] {
          const std::size_t before = seenMessages().size();
          doAction(control(name), named.second);
          EXPECT_EQ(seenMessages().size(), before) << "the action returned only once its message box was closed";
        },
        QStringLiteral("Введите число!"));
    EXPECT_EQ(state().operation, Operation::addition);
    EXPECT_TRUE(control("Text1")->isVisible());
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("abc"));
  }
  EXPECT_FALSE(control("Grid3")->isVisible());
}

#ifdef TOLVANE_HAVE_QT_GUI_PRIVATE

// Events as an installed update handler sees them, with the texts read at the time.
struct Seen {
  QAccessible::Event type;
  QString object;
  QString name, description;
};
std::vector<Seen>& seen() {
  static std::vector<Seen> events;
  return events;
}
void record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  seen().push_back({event->type(), event->object() ? event->object()->objectName() : QString(),
                    iface ? iface->text(QAccessible::Name) : QString(),
                    iface ? iface->text(QAccessible::Description) : QString()});
}

// Switches accessibility on as an assistive technology does, and records its events.
class EventFixture : public AccessibilityFixture {
 protected:
  void SetUp() override {
    AccessibilityFixture::SetUp();
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    QAccessible::installUpdateHandler(record);
    seen().clear();
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    AccessibilityFixture::TearDown();
  }
  bool sawEvent(QAccessible::Event type, const QString& object, const QString& name = QString()) const {
    for (const Seen& s : seen()) {
      if (s.type == type && s.object == object && (name.isEmpty() || s.name == name)) return true;
    }
    return false;
  }
};

TEST_F(EventFixture, EachResultIsAnnouncedAlsoWhenItRepeats) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  for (int press = 0; press < 2; ++press) {
    seen().clear();
    pressEquals();
    EXPECT_TRUE(sawEvent(QAccessible::NameChanged, "Grid3", QStringLiteral("Результат"))) << press;
    EXPECT_TRUE(sawEvent(QAccessible::DescriptionChanged, "Grid3") || press > 0) << press;
    EXPECT_TRUE(sawEvent(QAccessible::TableModelChanged, "Grid3")) << press;
  }
  chooseMode(4);
  for (int press = 0; press < 2; ++press) {
    seen().clear();
    pressEquals();
    EXPECT_TRUE(sawEvent(QAccessible::NameChanged, "LabelDet", QStringLiteral("-2"))) << press;
  }
  chooseMode(5);
  fillMatrix("Grid1", {{"1", "2"}, {"2", "4"}});
  seen().clear();
  pressEquals();
  EXPECT_TRUE(sawEvent(QAccessible::NameChanged, "Label5", QStringLiteral("Обратная матрица не существует")));
}

TEST_F(EventFixture, AMessageBoxIsAnAlertThatCarriesItsText) {
  chooseMode(6);
  enterText("TextExpr", "");
  expectMessage([&] { pressEquals(); }, QStringLiteral("Ошибка в выражении!"));
  bool alerted = false;
  for (const Seen& s : seen()) {
    if (s.type == QAccessible::Alert && s.name == QStringLiteral("Tolvane"))
      alerted = alerted || s.description == QStringLiteral("Ошибка в выражении!");
  }
  EXPECT_TRUE(alerted);
}

TEST_F(EventFixture, APasteTellsThatTheCellsChanged) {
  clickCell("Grid1", 1, 1);
  QApplication::clipboard()->setText("5 6");
  seen().clear();
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(sawEvent(QAccessible::TableModelChanged, "Grid1"));
  EXPECT_EQ(cellName(grid("Grid1"), 1, 2), QStringLiteral("A, строка 1, столбец 2: 6"));
}

TEST_F(EventFixture, AnUndoTellsThatTheCellsItRestoredChanged) {
  fillMatrix("Grid1", {{"1", "2"}, {"3", "4"}});
  QMenu menu;
  form().menus().fill_menu(MatrixId::a, menu);
  for (QAction* action : menu.actions())
    if (action->text() == QStringLiteral("Очистить")) action->trigger();
  ASSERT_EQ(cellName(grid("Grid1"), 1, 2), QStringLiteral("A, строка 1, столбец 2: 0"));
  clickCell("Grid1", 1, 1);
  seen().clear();
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(sawEvent(QAccessible::TableModelChanged, "Grid1"));
  EXPECT_EQ(cellName(grid("Grid1"), 1, 2), QStringLiteral("A, строка 1, столбец 2: 2"));
}

// The cell a reader is on hears its new value by itself (over AT-SPI, Qt's table events
// are not passed on), and stays the same accessible object: a reader holding it would
// otherwise be left on a dead cell that never changes.
TEST_F(EventFixture, AWrittenCellTellsItsNewValueAndStaysTheSameObject) {
  auto cellId = [&](const char* name, int row, int col) {
    QAccessibleTableInterface* table = tableOf(grid(name));
    QAccessibleInterface* cell = table ? table->cellAt(row, col) : nullptr;
    return cell ? QAccessible::uniqueId(cell) : QAccessible::Id{0};
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* grid;
    int row, col;
    const char* name;
  };
  const Case cases[] = {
      {"typed",
       [&] {
         typeText("7");
         press(Qt::Key_Return);
       },
       "Grid1", 2, 1, "A, строка 2, столбец 1: 7"},
      {"pasted",
       [&] {
         QApplication::clipboard()->setText("5");
         press(Qt::Key_V, Qt::ControlModifier);
       },
       "Grid1", 2, 1, "A, строка 2, столбец 1: 5"},
      {"computed", [&] { pressEquals(); }, "Grid3", 1, 1, "Результат, строка 1, столбец 1: 0"},
  };
  clickCell("Grid1", 2, 1);
  for (const Case& c : cases) {
    const QAccessible::Id before = cellId(c.grid, c.row, c.col);
    seen().clear();
    c.act();
    // A cell is no QObject: its events carry no object, only the cell's name.
    EXPECT_TRUE(sawEvent(QAccessible::NameChanged, QString(), QString::fromUtf8(c.name))) << c.what;
    EXPECT_EQ(cellId(c.grid, c.row, c.col), before) << c.what;
  }
}

// A reader coming back to a grid hears which cell is current, also when the cell did not move
// (the editor closing with Enter gives the focus back to the grid on the same cell).
TEST_F(EventFixture, TheGridTellsItsCurrentCellWhenItTakesTheFocus) {
  clickCell("Grid1", 2, 1);
  typeText("7");
  seen().clear();
  press(Qt::Key_Return);
  QCoreApplication::processEvents();  // the cell is told right after the grid's own focus event
  EXPECT_TRUE(sawEvent(QAccessible::Focus, QString(), QStringLiteral("A, строка 2, столбец 1: 7")));
}

// Cutting rows and columns while a reader has read the cells keeps the texts of the cells that
// stay, the current cell and the cells' names.
TEST_F(EventFixture, ShrinkingAReadGridKeepsItsCellsAndItsCurrentCell) {
  setSize("TextN", "3");
  setSize("TextM", "3");
  fillMatrix("Grid1", {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
  clickCell("Grid1", 2, 3);
  QTableWidget* a = grid("Grid1");
  for (int r = 0; r < a->rowCount(); ++r)
    for (int c = 0; c < a->columnCount(); ++c) ASSERT_NE(cellName(a, r, c), QStringLiteral("<no cell>"));

  setSize("TextN", "2");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2", "3"}, {"4", "5", "6"}}));
  EXPECT_EQ(cells("Grid1")[0], (std::vector<QString>{"", "1", "2", "3"}));
  EXPECT_EQ(a->currentRow(), 2);
  EXPECT_EQ(a->currentColumn(), 3);
  EXPECT_EQ(cellName(a, 2, 3), QStringLiteral("A, строка 2, столбец 3: 6"));
  EXPECT_EQ(cellName(a, 0, 3), QStringLiteral("столбец 3"));

  setSize("TextM", "2");  // the current column goes
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"4", "5"}}));
  EXPECT_EQ(a->currentRow(), 2);
  EXPECT_EQ(a->currentColumn(), 2);
  EXPECT_EQ(cellName(a, 2, 2), QStringLiteral("A, строка 2, столбец 2: 5"));
  setSize("TextN", "3");
  EXPECT_EQ(matrix("Grid1"), (Table{{"1", "2"}, {"4", "5"}, {"0", "0"}}));
  EXPECT_EQ(cellName(a, 3, 1), QStringLiteral("A, строка 3, столбец 1: 0"));
}

// A reader that runs before the window is built (it starts with the desktop) gets the same
// buttons as one that comes later: each option's "Toggle" switches the window exactly as a click
// on the option does, from every other operation.
class ReaderFromTheStart : public AccessibilityFixture {
 protected:
  void SetUp() override {
    QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform, nullptr);
    platform->setActive(true);
    AccessibilityFixture::SetUp();
  }
  void TearDown() override {
    AccessibilityFixture::TearDown();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
  }
  // What the operation shows and allows, as one text.
  QString look() {
    QString s = QStringLiteral("operation %1, checked").arg(static_cast<int>(state().operation));
    for (int k = 1; k <= 6; ++k)
      if (static_cast<QRadioButton*>(control(QStringLiteral("Option%1").arg(k)))->isChecked()) s += QString::number(k);
    s += QStringLiteral(", sign %1 \"%2\"").arg(control("Label2")->isVisible()).arg(label("Label2")->text());
    for (const char* name : {"Grid2", "TextN2", "TextM2", "LabelX2", "TextExpr"})
      s += QStringLiteral(", %1 %2").arg(QLatin1String(name)).arg(control(name)->isVisible() ? "shown" : "hidden");
    for (const char* name : {"TextM", "TextN2", "TextM2"})
      s += QStringLiteral(", %1 %2").arg(QLatin1String(name)).arg(control(name)->isEnabled() ? "on" : "off");
    return s;
  }
};

TEST_F(ReaderFromTheStart, ToggleOnEachOptionSwitchesAsAClickDoesFromEveryOther) {
  for (int from = 1; from <= 6; ++from) {
    for (int to = 1; to <= 6; ++to) {
      if (to == from) continue;
      SCOPED_TRACE(::testing::Message() << from << " -> " << to);
      chooseMode(from);
      chooseMode(to);
      const QString clicked = look();
      chooseMode(from);
      doAction(control(QStringLiteral("Option%1").arg(to)), QAccessibleActionInterface::toggleAction());
      QCoreApplication::processEvents();
      EXPECT_EQ(static_cast<int>(state().operation), to);
      EXPECT_EQ(look(), clicked);
    }
  }
}

#endif  // TOLVANE_HAVE_QT_GUI_PRIVATE

}  // namespace
}  // namespace tolvane::testing
