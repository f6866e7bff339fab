#include "accessibility.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>
#include <utility>

#include "platform/accessibility.h"

namespace tolvane {

namespace {

// Results up to this many elements are read out value by value; larger ones by size.
constexpr int kMaxSpokenElements = 25;

// Describes the cell that a cell editor opens on ("строка 2, столбец 1"), so that a
// reader says which element is being typed. The grid's current cell is the cell the
// editor takes over when it receives the focus.
class EditorDescription : public QObject {
 public:
  EditorDescription(QLineEdit& editor, QTableWidget& grid) : QObject(&editor), grid_(grid) {
    editor.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      static_cast<QWidget*>(watched)->setAccessibleDescription(
          QStringLiteral("строка %1, столбец %2").arg(grid_.currentRow()).arg(grid_.currentColumn()));
    }
    return false;
  }

 private:
  QTableWidget& grid_;
};

template <class W>
W* find(QWidget& form, const char* name) {
  return form.findChild<W*>(QString::fromLatin1(name));
}

}  // namespace

void name_controls(QWidget& form) {
  platform::install_accessible_roles();
  const std::pair<const char*, QString> boxes[] = {
      {"TextN", QStringLiteral("Строк матрицы A")},   {"TextM", QStringLiteral("Столбцов матрицы A")},
      {"TextN2", QStringLiteral("Строк матрицы B")},  {"TextM2", QStringLiteral("Столбцов матрицы B")},
      {"TextExpr", QStringLiteral("Выражение")},      {"Text1", QStringLiteral("Элемент матрицы A")},
      {"Text2", QStringLiteral("Элемент матрицы B")},
  };
  for (const auto& [name, accessible] : boxes) {
    if (auto* box = find<QLineEdit>(form, name)) box->setAccessibleName(accessible);
  }
  const std::pair<const char*, std::pair<QString, QString>> grids[] = {
      {"Grid1", {QStringLiteral("Матрица A"), QStringLiteral("A")}},
      {"Grid2", {QStringLiteral("Матрица B"), QStringLiteral("B")}},
      {"Grid3", {QStringLiteral("Результат"), QStringLiteral("Результат")}},
  };
  for (const auto& [name, names] : grids) {
    if (auto* grid = find<QTableWidget>(form, name)) {
      grid->setAccessibleName(names.first);
      platform::name_grid_cells(*grid, names.second);
    }
  }
  if (auto* equals = find<QPushButton>(form, "Command1")) equals->setAccessibleName(QStringLiteral("Вычислить"));
  // The determinant's value is read together with its caption "Определитель".
  auto* caption = find<QLabel>(form, "Label3");
  if (auto* value = find<QLabel>(form, "LabelDet"); caption && value) caption->setBuddy(value);

  auto* text1 = find<QLineEdit>(form, "Text1");
  auto* grid1 = find<QTableWidget>(form, "Grid1");
  if (text1 && grid1) new EditorDescription(*text1, *grid1);
  auto* text2 = find<QLineEdit>(form, "Text2");
  auto* grid2 = find<QTableWidget>(form, "Grid2");
  if (text2 && grid2) new EditorDescription(*text2, *grid2);
}

QString result_description(const QTableWidget& grid) {
  const int rows = grid.rowCount() - 1;
  const int cols = grid.columnCount() - 1;
  if (rows < 1 || cols < 1) return QString();
  QString text = QStringLiteral("Строк: %1, столбцов: %2.").arg(rows).arg(cols);
  if (static_cast<long>(rows) * cols > kMaxSpokenElements) return text;
  for (int r = 1; r <= rows; ++r) {
    QStringList values;
    for (int c = 1; c <= cols; ++c) {
      const QTableWidgetItem* cell = grid.item(r, c);
      values << (cell ? cell->text() : QString());
    }
    // Values are separated by semicolons: a comma may be the decimal separator.
    text += QStringLiteral(" Строка %1: %2.").arg(r).arg(values.join(QStringLiteral("; ")));
  }
  return text;
}

void announce_result(QTableWidget& grid) {
  platform::notify_cells_changed(grid);
  grid.setAccessibleDescription(result_description(grid));  // raises DescriptionChanged
  platform::notify_name_changed(grid);
}

void announce_label(QLabel& label) { platform::notify_name_changed(label); }

}  // namespace tolvane
