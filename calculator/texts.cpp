/*
 * Builds the texts on demand: a caller asks for a text by its meaning and gets a QString
 * translated at the moment of the call. Nothing is cached, so a translator installed later shows
 * only in texts fetched after it. Texts with values fill numbered markers after the lookup, which
 * lets a translation reorder them, and the names of cells and undo steps are put together from
 * smaller texts. The Russian literals double as lookup keys, so editing one detaches its existing
 * translation until that is updated too.
 */
#include "texts.h"

#include <QCoreApplication>

#include "order_bounds.h"
#include "steps/step_texts.h"

namespace tolvane::texts {

namespace {

// The translation context "Tolvane" of the window's texts, in a form that lupdate reads.
class Tolvane {
  // Supplies the static tr() that the free functions below call, since they have no class of their
  // own to take a context from.
  Q_DECLARE_TR_FUNCTIONS(Tolvane)
};

}  // namespace

QString message_title() { return Tolvane::tr("Tolvane"); }
// The double space is part of the lookup key; collapsing it would lose the translation.
QString window_caption() { return Tolvane::tr("Операции  с матрицами"); }

QString not_positive() { return Tolvane::tr("Введите число, большее нуля!"); }
// The bounds are written into the text itself, so a change of the size limit has to be made here
// and in the translations as well.
QString out_of_range() { return Tolvane::tr("Введите число от 1 до 181!"); }
QString not_a_number() { return Tolvane::tr("Введите число!"); }
QString refused_paste(int row, int col, const QString& value, int lowest, int highest) {
  // A long value is cut so that the message stays a short box; one pass of arg() leaves a
  // "%1" inside the value as it is.
  constexpr qsizetype kLongest = 40;
  // A value of 40 UTF-16 units passes whole; one of 41 keeps its first 39 and gains the ellipsis,
  // which makes 40 again.
  const QString shown = value.size() > kLongest ? value.left(kLongest - 1) + u'…' : value;
  return Tolvane::tr("Введите число! Строка %1, столбец %2: «%3» — элементы от %4 до %5.")
      .arg(QString::number(row), QString::number(col), shown, QString::number(lowest), QString::number(highest));
}
// This text and the next two are taken from steps::wording, so their wording is changed there and
// not here.
QString bad_expression() { return steps::wording::bad_expression(); }
QString bad_dimensions() { return steps::wording::bad_dimensions(); }
QString overflow() { return steps::wording::overflow(); }
QString compute_failed() { return Tolvane::tr("Ошибка вычисления!"); }
// Every operation but inverse gets the determinant's text, so another operation with an order
// limit would need its own branch.
QString order_too_large(Operation operation) {
  if (operation == Operation::inverse)
    return Tolvane::tr("Порядок матрицы слишком велик! Обратная матрица вычисляется до порядка %1.")
        .arg(kMaxInverseOrder);
  return Tolvane::tr("Порядок матрицы слишком велик! Определитель вычисляется до порядка %1.")
      .arg(kMaxDeterminantOrder);
}
// Returned with %1 still in it: the caller has to fill in the failure's text with arg().
QString internal_error() { return Tolvane::tr("Внутренняя ошибка: %1"); }

QString copy_entry() { return Tolvane::tr("Копировать"); }
QString paste_entry() { return Tolvane::tr("Вставить"); }
QString open_entry() { return Tolvane::tr("Открыть…"); }
QString save_entry() { return Tolvane::tr("Сохранить как…"); }
QString clear_entry() { return Tolvane::tr("Очистить"); }
QString steps_entry() { return Tolvane::tr("Ход решения…"); }
QString open_title() { return Tolvane::tr("Открыть матрицу"); }
QString save_title() { return Tolvane::tr("Сохранить матрицу"); }
// Qt's file dialogs read the space-separated patterns in the parentheses, so a translation may
// change the words before them but must keep the patterns.
QString matrix_files_filter() { return Tolvane::tr("Матрицы (*.csv *.txt *.tsv *.tab *.dat *.mtx)"); }
QString all_files_filter() { return Tolvane::tr("Все файлы (*)"); }
QString csv_filter() { return Tolvane::tr("CSV, запятая и десятичная точка (*.csv)"); }
QString spreadsheet_csv_filter() { return Tolvane::tr("CSV для электронных таблиц (*.csv)"); }
QString tab_separated_filter() { return Tolvane::tr("Текст, разделённый табуляцией (*.txt *.tsv)"); }
QString matrix_market_filter() { return Tolvane::tr("Matrix Market (*.mtx)"); }
QString nothing_to_save() { return Tolvane::tr("В матрице есть ячейка без числа: введите число!"); }

namespace {
// Any value other than MatrixId::b gives "A".
QString letter(MatrixId which) { return which == MatrixId::b ? QStringLiteral("B") : QStringLiteral("A"); }
}  // namespace

QString undo_entry(const QString& step) { return Tolvane::tr("Отменить: %1").arg(step); }
QString redo_entry(const QString& step) { return Tolvane::tr("Повторить: %1").arg(step); }
QString undo_nothing() { return Tolvane::tr("Отменить"); }
QString redo_nothing() { return Tolvane::tr("Повторить"); }
// The step names start in lower case because undo_entry() and redo_entry() put them after a colon:
// "Отменить: ввод элемента матрицы A".
QString cell_step(MatrixId which) { return Tolvane::tr("ввод элемента матрицы %1").arg(letter(which)); }
QString paste_step(MatrixId which) { return Tolvane::tr("вставка в матрицу %1").arg(letter(which)); }
QString clear_step(MatrixId which) { return Tolvane::tr("очистка матрицы %1").arg(letter(which)); }
QString file_step(MatrixId which) { return Tolvane::tr("открытие файла в матрицу %1").arg(letter(which)); }
QString size_step(MatrixId which) { return Tolvane::tr("изменение размера матрицы %1").arg(letter(which)); }

QString operation_frame() { return Tolvane::tr("Операция"); }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added one. Operation::none leaves the switch and gives an empty name.
QString operation_name(Operation operation) {
  switch (operation) {
    case Operation::addition: return Tolvane::tr("Сложение");
    case Operation::subtraction: return Tolvane::tr("Вычитание");
    case Operation::multiplication: return Tolvane::tr("Умножение");
    case Operation::determinant: return Tolvane::tr("Определитель");
    case Operation::inverse: return Tolvane::tr("Обратная матрица");
    case Operation::expression: return Tolvane::tr("Выражение");
    case Operation::none: break;
  }
  return QString();
}

// Only the operations that stand between two matrices have a sign; here the default covers the
// rest, so a new binary operation stays without a sign until it is added.
QString operation_sign(Operation operation) {
  switch (operation) {
    case Operation::addition: return Tolvane::tr("+");
    case Operation::subtraction: return Tolvane::tr("-");
    case Operation::multiplication: return Tolvane::tr("x");
    default: return QString();
  }
}

QString sizes_caption() { return Tolvane::tr("Размерность матриц"); }
QString matrix_a_caption() { return Tolvane::tr("A:"); }
QString matrix_b_caption() { return Tolvane::tr("B:"); }
QString size_times() { return Tolvane::tr("X"); }
QString equals() { return Tolvane::tr("="); }
// Same source and context as the determinant's name in operation_name(), so both share one
// translation; the same holds for result_grid() and result_cells().
QString determinant_caption() { return Tolvane::tr("Определитель"); }
QString no_inverse() { return steps::wording::no_inverse(); }

QString expression_full(int longest) { return Tolvane::tr("Выражение заполнено: не более %1 символов.").arg(longest); }

QString rows_of_a() { return Tolvane::tr("Строк матрицы A"); }
QString columns_of_a() { return Tolvane::tr("Столбцов матрицы A"); }
QString rows_of_b() { return Tolvane::tr("Строк матрицы B"); }
QString columns_of_b() { return Tolvane::tr("Столбцов матрицы B"); }
QString expression() { return Tolvane::tr("Выражение"); }
QString element_of_a() { return Tolvane::tr("Элемент матрицы A"); }
QString element_of_b() { return Tolvane::tr("Элемент матрицы B"); }
QString grid_a() { return Tolvane::tr("Матрица A"); }
QString grid_b() { return Tolvane::tr("Матрица B"); }
QString result_grid() { return Tolvane::tr("Результат"); }
QString compute() { return Tolvane::tr("Вычислить"); }

QString matrix_a_cells() { return Tolvane::tr("A"); }
QString matrix_b_cells() { return Tolvane::tr("B"); }
QString result_cells() { return Tolvane::tr("Результат"); }

QString cell_name(const QString& matrix, int row, int col, const QString& text) {
  // The corner has to be tested first: with both indexes 0, the column test below would return
  // "строка 0".
  if (row == 0 && col == 0) return QString();
  QString row_name = Tolvane::tr("строка %1").arg(row);
  QString column_name = Tolvane::tr("столбец %1").arg(col);
  if (col == 0) return row_name;
  if (row == 0) return column_name;
  // All four values go in by one arg() call, so a "%1" typed into a cell is shown as it stands.
  // For matrix "A", row 2, column 3 and text "7" this gives "A, строка 2, столбец 3: 7".
  return Tolvane::tr("%1, %2, %3: %4").arg(matrix, row_name, column_name, text);
}

// Reuses the row and column texts of cell_name(), but has no case for headers: row 0 would be read
// out as "строка 0".
QString edited_cell(int row, int col) {
  return Tolvane::tr("%1, %2").arg(Tolvane::tr("строка %1").arg(row), Tolvane::tr("столбец %1").arg(col));
}

QString result_size(int rows, int cols) { return Tolvane::tr("Строк: %1, столбцов: %2.").arg(rows).arg(cols); }
// The leading space lets rows be appended straight after result_size(): "Строк: 2, столбцов: 2.
// Строка 1: 6; 8." The values go in last, so nothing inside them is taken for a marker.
QString result_row(int row, const QString& values) { return Tolvane::tr(" Строка %1: %2.").arg(row).arg(values); }

QString help_description() {
  // Adjacent literals join into a single lookup key; the space that ends the first one keeps the
  // words apart.
  return Tolvane::tr(
      "Матричный калькулятор: сумма, разность и произведение матриц A и B, определитель и обратная матрица A, "
      "выражения над A и B.");
}
QString language_option_help() {
  return Tolvane::tr("Язык окна: ru (русский) или en (английский); без этого параметра — язык рабочего стола.");
}
QString language_option_value() { return Tolvane::tr("язык"); }
QString bad_language(const QString& value) {
  return Tolvane::tr("--lang: языка «%1» нет; укажите ru или en (см. tolvane --help)").arg(value);
}
QString unexpected_argument(const QString& argument) {
  return Tolvane::tr("лишний аргумент «%1»: программа не принимает аргументов (см. tolvane --help)").arg(argument);
}
// The Russian line names the fault in English too: it is what a start without a display says wherever the
// environment names no language (the C locale).
QString no_display() {
  return Tolvane::tr(
      "не найден дисплей: задайте DISPLAY или WAYLAND_DISPLAY (или QT_QPA_PLATFORM=offscreen для невидимого окна) "
      "/ no display found: set DISPLAY or WAYLAND_DISPLAY (or QT_QPA_PLATFORM=offscreen for a window nobody sees)");
}

}  // namespace tolvane::texts
