#pragma once

// What screen readers hear of the window's results. (The Russian names of its text
// boxes, grids and "=" button are given by Form1::name_controls.)

#include <QString>

class QLabel;
class QTableWidget;

namespace tolvane {

// The description of a result grid: its size and, for small results, its values
// row by row ("Строк: 2, столбцов: 2. Строка 1: 6; 8. Строка 2: 10; 12.").
QString result_description(const QTableWidget& grid);

// Announces a result matrix just shown in `grid`.
void announce_result(QTableWidget& grid);

// Announces the text of a label that has just been shown or written.
void announce_label(QLabel& label);

}  // namespace tolvane
