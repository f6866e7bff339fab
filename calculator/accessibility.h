#pragma once

// What screen readers hear of the window: Russian names for the text boxes, grids
// and the "=" button, named grid cells, and announcements of each new result.

#include <QString>

class QLabel;
class QTableWidget;
class QWidget;

namespace tolvane {

// Names the controls of the window `form` (found by object name). Labels and
// option buttons are left alone: their text already is their name.
void name_controls(QWidget& form);

// The description of a result grid: its size and, for small results, its values
// row by row ("Строк: 2, столбцов: 2. Строка 1: 6; 8. Строка 2: 10; 12.").
QString result_description(const QTableWidget& grid);

// Announces a result matrix just shown in `grid`.
void announce_result(QTableWidget& grid);

// Announces the text of a label that has just been shown or written.
void announce_label(QLabel& label);

}  // namespace tolvane
