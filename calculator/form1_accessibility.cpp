#include "form1_accessibility.h"

#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <utility>

#include "form1.h"
#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"

namespace tolvane {

namespace {

// Results up to this many elements are read out value by value; larger ones by size.
constexpr int kMaxSpokenElements = 25;

}  // namespace

// Labels and option buttons are left alone: their text already is their name.
void Form1::name_controls() {
  platform::install_accessible_roles();
  TextN->setAccessibleName(QStringLiteral("Строк матрицы A"));
  TextM->setAccessibleName(QStringLiteral("Столбцов матрицы A"));
  TextN2->setAccessibleName(QStringLiteral("Строк матрицы B"));
  TextM2->setAccessibleName(QStringLiteral("Столбцов матрицы B"));
  TextExpr->setAccessibleName(QStringLiteral("Выражение"));
  Text1->setAccessibleName(QStringLiteral("Элемент матрицы A"));
  Text2->setAccessibleName(QStringLiteral("Элемент матрицы B"));
  const std::pair<platform::FlexGrid*, std::pair<QString, QString>> grids[] = {
      {Grid1, {QStringLiteral("Матрица A"), QStringLiteral("A")}},
      {Grid2, {QStringLiteral("Матрица B"), QStringLiteral("B")}},
      {Grid3, {QStringLiteral("Результат"), QStringLiteral("Результат")}},
  };
  for (const auto& [grid, names] : grids) {
    grid->setAccessibleName(names.first);
    platform::name_grid_cells(*grid, names.second);
  }
  Command1->setAccessibleName(QStringLiteral("Вычислить"));
  // The determinant's value is read together with its caption "Определитель".
  Label3->setBuddy(LabelDet);
  platform::describe_edited_cell(*Text1, *Grid1);
  platform::describe_edited_cell(*Text2, *Grid2);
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
