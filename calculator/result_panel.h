#pragma once

#include <QString>
#include <memory>

class QTableWidget;

namespace tolvane {

namespace platform {
class FlexGrid;
class Frame;
class Label;
}  // namespace platform

struct PressRecord;
struct ExactOutcome;
class ExactWorker;

// The result area: the result grid, the determinant panel and the no-inverse panel, one of them
// shown after a press, and what screen readers are told of it. The exact values of a shown matrix
// or determinant follow a moment later, computed off the user-interface thread: in the tool tips of
// the cells and of the determinant panel, in the descriptions screen readers read, and for
// "Копировать точно".
class ResultPanel {
 public:
  ResultPanel(platform::FlexGrid& grid, platform::Frame& determinant_panel, platform::Label& determinant_value,
              platform::Frame& no_inverse_panel, platform::Label& no_inverse_text);
  ~ResultPanel();

  // Shows the outcome of a press that was not refused; a press that shows nothing changes nothing.
  void show(const PressRecord& press);

  // Whether the exact values of the shown matrix, or of the shown determinant, are ready.
  bool exact_matrix_ready() const;
  bool exact_determinant_ready() const;
  // What "Копировать точно" copies (empty until they are ready).
  QString exact_text() const;

 private:
  void show_matrix(const PressRecord& press);
  void show_determinant(float value);
  void show_no_inverse();
  void show_exact(const ExactOutcome& outcome);

  platform::FlexGrid& grid_;
  platform::Frame& determinant_panel_;
  platform::Label& determinant_value_;
  platform::Frame& no_inverse_panel_;
  platform::Label& no_inverse_text_;
  std::unique_ptr<ExactWorker> exact_;
};

// The exact values' tool tips and descriptions on the cells of a result grid that shows the
// outcome's matrix (the user-interface thread's part of the exact values).
void show_exact_cells(platform::FlexGrid& grid, const ExactOutcome& outcome);

// The description of a result grid: its size and, for small results, its values
// row by row ("Строк: 2, столбцов: 2. Строка 1: 6; 8. Строка 2: 10; 12.").
QString result_description(const QTableWidget& grid);

}  // namespace tolvane
