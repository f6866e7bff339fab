#include "texts.h"

#include <QCoreApplication>

#include "order_bounds.h"

namespace tolvane::texts {

namespace {

QString tr(const char* source) { return QCoreApplication::translate("Tolvane", source); }

}  // namespace

QString message_title() { return tr("Tolvane"); }
QString window_caption() { return tr("Операции  с матрицами"); }

QString not_positive() { return tr("Введите число, большее нуля!"); }
QString out_of_range() { return tr("Введите число от 1 до 181!"); }
QString not_a_number() { return tr("Введите число!"); }
QString refused_paste(int row, int col, const QString& value, int lowest, int highest) {
  // A long value is cut so that the message stays a short box; one pass of arg() leaves a
  // "%1" inside the value as it is.
  constexpr qsizetype kLongest = 40;
  const QString shown = value.size() > kLongest ? value.left(kLongest - 1) + u'…' : value;
  return tr("Введите число! Строка %1, столбец %2: «%3» — элементы от %4 до %5.")
      .arg(QString::number(row), QString::number(col), shown, QString::number(lowest), QString::number(highest));
}
QString bad_expression() { return tr("Ошибка в выражении!"); }
QString bad_dimensions() { return tr("Ошибка размерности!"); }
QString overflow() { return tr("Переполнение!"); }
QString compute_failed() { return tr("Ошибка вычисления!"); }
QString order_too_large(Operation operation) {
  if (operation == Operation::inverse)
    return tr("Порядок матрицы слишком велик! Обратная матрица вычисляется до порядка %1.").arg(kMaxInverseOrder);
  return tr("Порядок матрицы слишком велик! Определитель вычисляется до порядка %1.").arg(kMaxDeterminantOrder);
}
QString internal_error() { return tr("Внутренняя ошибка: %1"); }

QString copy_entry() { return tr("Копировать"); }
QString paste_entry() { return tr("Вставить"); }
QString open_entry() { return tr("Открыть…"); }
QString save_entry() { return tr("Сохранить как…"); }
QString clear_entry() { return tr("Очистить"); }
QString steps_entry() { return tr("Ход решения…"); }
QString open_title() { return tr("Открыть матрицу"); }
QString save_title() { return tr("Сохранить матрицу"); }
QString matrix_files_filter() { return tr("Матрицы (*.csv *.txt *.tsv *.tab *.dat *.mtx)"); }
QString all_files_filter() { return tr("Все файлы (*)"); }
QString csv_filter() { return tr("CSV, запятая и десятичная точка (*.csv)"); }
QString spreadsheet_csv_filter() { return tr("CSV для электронных таблиц (*.csv)"); }
QString tab_separated_filter() { return tr("Текст, разделённый табуляцией (*.txt *.tsv)"); }
QString matrix_market_filter() { return tr("Matrix Market (*.mtx)"); }
QString nothing_to_save() { return tr("В матрице есть ячейка без числа: введите число!"); }

QString operation_frame() { return tr("Операция"); }

QString operation_name(Operation operation) {
  switch (operation) {
    case Operation::addition: return tr("Сложение");
    case Operation::subtraction: return tr("Вычитание");
    case Operation::multiplication: return tr("Умножение");
    case Operation::determinant: return tr("Определитель");
    case Operation::inverse: return tr("Обратная матрица");
    case Operation::expression: return tr("Выражение");
    case Operation::none: break;
  }
  return QString();
}

QString operation_sign(Operation operation) {
  switch (operation) {
    case Operation::addition: return tr("+");
    case Operation::subtraction: return tr("-");
    case Operation::multiplication: return tr("x");
    default: return QString();
  }
}

QString sizes_caption() { return tr("Размерность матриц"); }
QString matrix_a_caption() { return tr("A:"); }
QString matrix_b_caption() { return tr("B:"); }
QString size_times() { return tr("X"); }
QString equals() { return tr("="); }
QString determinant_caption() { return tr("Определитель"); }
QString no_inverse() { return tr("Обратная матрица не существует"); }

QString expression_full(int longest) { return tr("Выражение заполнено: не более %1 символов.").arg(longest); }

QString rows_of_a() { return tr("Строк матрицы A"); }
QString columns_of_a() { return tr("Столбцов матрицы A"); }
QString rows_of_b() { return tr("Строк матрицы B"); }
QString columns_of_b() { return tr("Столбцов матрицы B"); }
QString expression() { return tr("Выражение"); }
QString element_of_a() { return tr("Элемент матрицы A"); }
QString element_of_b() { return tr("Элемент матрицы B"); }
QString grid_a() { return tr("Матрица A"); }
QString grid_b() { return tr("Матрица B"); }
QString result_grid() { return tr("Результат"); }
QString compute() { return tr("Вычислить"); }

QString matrix_a_cells() { return tr("A"); }
QString matrix_b_cells() { return tr("B"); }
QString result_cells() { return tr("Результат"); }

QString cell_name(const QString& matrix, int row, int col, const QString& text) {
  if (row == 0 && col == 0) return QString();
  QString row_name = tr("строка %1").arg(row);
  QString column_name = tr("столбец %1").arg(col);
  if (col == 0) return row_name;
  if (row == 0) return column_name;
  return tr("%1, %2, %3: %4").arg(matrix, row_name, column_name, text);
}

QString edited_cell(int row, int col) { return tr("%1, %2").arg(tr("строка %1").arg(row), tr("столбец %1").arg(col)); }

QString result_size(int rows, int cols) { return tr("Строк: %1, столбцов: %2.").arg(rows).arg(cols); }
QString result_row(int row, const QString& values) { return tr(" Строка %1: %2.").arg(row).arg(values); }

}  // namespace tolvane::texts
