#pragma once

// Every text of the window that a user reads or hears: captions, messages, the titles, the names
// and descriptions screen readers say. Each goes through the translator (context "Tolvane") with
// the Russian text as its source, so that nothing changes without a translation installed.

#include <QString>

#include "rules/operation.h"

namespace tolvane::texts {

// Titles.
QString message_title();   // of every message box: "Tolvane"
QString window_caption();  // "Операции  с матрицами"

// Messages.
QString not_positive();  // a size of 0 or below, or no number
QString out_of_range();  // a size above 181
QString not_a_number();  // a cell text that is no 16-bit number
// A refused paste: the first value that is no element, its cell and the elements' range.
QString refused_paste(int row, int col, const QString& value, int lowest, int highest);
QString bad_expression();            // an expression that is no expression of A and B
QString bad_dimensions();            // an expression whose matrices do not fit together
QString overflow();                  // a sum, product or size beyond the 16-bit range
QString compute_failed();            // any other failure of the library
QString order_too_large(Operation);  // a determinant or inverse above its largest order, which it names
QString internal_error();            // the handler's safety net; %1 is the failure's own text

// Captions.
QString operation_frame();          // "Операция"
QString operation_name(Operation);  // the option button of the operation
QString operation_sign(Operation);  // between A and B: "+", "-", "x"; empty for the others
QString sizes_caption();            // "Размерность матриц"
QString matrix_a_caption();         // "A:"
QString matrix_b_caption();         // "B:"
QString size_times();               // "X", between the rows and columns fields
QString equals();                   // "="
QString determinant_caption();      // "Определитель"
QString no_inverse();               // "Обратная матрица не существует"

// The context menus of the grids, the file dialogs' titles and filters.
QString copy_entry();           // "Копировать"
QString paste_entry();          // "Вставить"
QString open_entry();           // "Открыть…"
QString save_entry();           // "Сохранить как…"
QString clear_entry();          // "Очистить"
QString steps_entry();          // "Ход решения…", the step view of the last press
QString open_title();           // the title of the open dialog
QString save_title();           // the title of the save dialog
QString matrix_files_filter();  // every file the open dialog offers first
QString all_files_filter();
QString csv_filter();
QString spreadsheet_csv_filter();
QString tab_separated_filter();
QString matrix_market_filter();
QString nothing_to_save();  // a cell of A or B that holds no number when it is saved

// Undo and redo on the input grids' menus: "Отменить: <step>", "Повторить: <step>", and the entries
// alone where there is nothing to undo or redo. The steps are named after what they did to A or B.
QString undo_entry(const QString& step);
QString redo_entry(const QString& step);
QString undo_nothing();        // "Отменить"
QString redo_nothing();        // "Повторить"
QString cell_step(MatrixId);   // "ввод элемента матрицы A"
QString paste_step(MatrixId);  // "вставка в матрицу A"
QString clear_step(MatrixId);  // "очистка матрицы A"
QString file_step(MatrixId);   // "открытие файла в матрицу A"
QString size_step(MatrixId);   // "изменение размера матрицы A"

// The tool tip and description of the full expression field; %1 is its largest length.
QString expression_full(int longest);

// Names screen readers say of the controls.
QString rows_of_a();
QString columns_of_a();
QString rows_of_b();
QString columns_of_b();
QString expression();
QString element_of_a();
QString element_of_b();
QString grid_a();
QString grid_b();
QString result_grid();
QString compute();

// The cell names of a grid: "строка r" in column 0, "столбец c" in row 0, nothing for the corner,
// "<matrix>, строка r, столбец c: <text>" elsewhere. `matrix` is "A", "B" or "Результат".
QString matrix_a_cells();
QString matrix_b_cells();
QString result_cells();
QString cell_name(const QString& matrix, int row, int col, const QString& text);
// The cell an editor opens on: "строка r, столбец c".
QString edited_cell(int row, int col);

// The description of a result: its size, then its values row by row.
QString result_size(int rows, int cols);             // "Строк: 2, столбцов: 2."
QString result_row(int row, const QString& values);  // " Строка 1: 6; 8."

// The command line: the description and the --lang option that --help shows, and its messages (without
// the program's name that starts each line).
QString help_description();
QString language_option_help();
QString language_option_value();             // the name of --lang's value in --help
QString bad_language(const QString& value);  // a --lang value that is no language
QString unexpected_argument(const QString& argument);
QString no_display();

}  // namespace tolvane::texts
