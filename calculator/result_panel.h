#pragma once

#include <QString>

class QTableWidget;

namespace tolvane {

namespace platform {
class FlexGrid;
class Frame;
class Label;
}  // namespace platform

struct PressRecord;

// The result area: the result grid, the determinant panel and the no-inverse panel, one of them
// shown after a press, and what screen readers are told of it.
class ResultPanel {
 public:
  ResultPanel(platform::FlexGrid& grid, platform::Frame& determinant_panel, platform::Label& determinant_value,
              platform::Frame& no_inverse_panel, platform::Label& no_inverse_text);

  // Shows the outcome of a press that was not refused; a press that shows nothing changes nothing.
  void show(const PressRecord& press);

 private:
  void show_matrix(const PressRecord& press);
  void show_determinant(float value);
  void show_no_inverse();

  platform::FlexGrid& grid_;
  platform::Frame& determinant_panel_;
  platform::Label& determinant_value_;
  platform::Frame& no_inverse_panel_;
  platform::Label& no_inverse_text_;
};

// The description of a result grid: its size and, for small results, its values
// row by row ("Строк: 2, столбцов: 2. Строка 1: 6; 8. Строка 2: 10; 12.").
QString result_description(const QTableWidget& grid);

}  // namespace tolvane
