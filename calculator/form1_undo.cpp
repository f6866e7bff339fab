// Undo and redo of the input matrices: which changes are steps, and how a step is put back.
#include <functional>
#include <tuple>

#include "form1.h"
#include "platform/accessibility.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"
#include "texts.h"
#include "undo_history.h"

namespace tolvane {

namespace {

// Runs `change`, then `record`: also when the change ends in a failure part of the way, since what it
// changed up to there is a step as well.
void run_then_record(const std::function<void()>& change, const std::function<void()>& record) {
  try {
    change();
  } catch (...) {
    record();
    throw;
  }
  record();
}

}  // namespace

void Form1::install_undo() {
  history_ = std::make_unique<UndoHistory>([this](const UndoStep& step, bool before) { restore_step(step, before); });
}

void Form1::as_step(const QString& name, bool of_a, bool of_b, const std::function<void()>& change) {
  if (!history_ || history_->restoring() || in_step_) {
    change();
    return;
  }
  in_step_ = true;
  UndoStep step;
  step.name = name;
  step.before = input_sizes();
  GridTexts a, b;
  if (of_a) a = GridTexts::of(*Grid1);
  if (of_b) b = GridTexts::of(*Grid2);
  const auto record = [&] {
    in_step_ = false;
    step.after = input_sizes();
    for (const auto& [taken, which, before] : {std::tuple{of_a, MatrixId::a, &a}, std::tuple{of_b, MatrixId::b, &b}}) {
      if (!taken) continue;
      CellChanges cells = CellChanges::between(which, *before, GridTexts::of(grid_of(which)));
      if (!cells.empty()) step.cells.push_back(std::move(cells));
    }
    history_->push(std::move(step));
  };
  run_then_record(change, record);
}

void Form1::as_size_step(const QString& name, const InputSizes& after, const std::function<void()>& change) {
  if (!history_ || history_->restoring() || in_step_) {
    change();
    return;
  }
  UndoStep step;
  step.name = name;
  step.before = input_sizes();
  // The cells the new size cuts, as they are now; the cells a grow adds show "0", which a step
  // need not keep.
  const std::tuple<MatrixId, int, int> shapes[] = {{MatrixId::a, after.na, after.ma},
                                                   {MatrixId::b, after.nb, after.mb}};
  for (const auto& [which, rows, cols] : shapes) {
    const platform::FlexGrid& grid = grid_of(which);
    CellChanges cut(which);
    for (int r = 1; r < grid.Rows(); ++r) {
      for (int c = r > rows ? 1 : cols + 1; c < grid.Cols(); ++c) {
        const QString text = grid.TextMatrix(r, c);
        if (text != GridTexts::absent()) cut.add(r, c, text, GridTexts::absent());
      }
    }
    cut.squeeze();
    if (!cut.empty()) step.cells.push_back(std::move(cut));
  }
  in_step_ = true;
  const auto record = [&] {
    in_step_ = false;
    step.after = input_sizes();
    history_->push(std::move(step));
  };
  run_then_record(change, record);
}

void Form1::write_cell(MatrixId which, int row, int col, const QString& text) {
  platform::FlexGrid& grid = grid_of(which);
  const QString before = grid.TextMatrix(row, col);
  grid.SetTextMatrix(row, col, text);
  if (before == text || !history_ || history_->restoring() || in_step_) return;
  UndoStep step;
  step.name = texts::cell_step(which);
  step.before = step.after = input_sizes();
  step.cells.emplace_back(which);
  step.cells.back().add(row, col, before, text);
  history_->push(std::move(step));
}

// Puts back one side of a step: the sizes through the size fields' own rules (the operation as it is
// now), then the cells. Screen readers are told of every grid that changed, as after a paste.
void Form1::restore_step(const UndoStep& step, bool before) {
  const InputSizes target = before ? step.before : step.after;
  const InputSizes now = input_sizes();
  const bool a_resized = target.na != now.na || target.ma != now.ma;
  const bool b_resized = target.nb != now.nb || target.mb != now.mb;
  if (a_resized || b_resized) {
    const std::pair<platform::TextBox*, std::int16_t> fields[] = {
        {TextN, target.na}, {TextM, target.ma}, {TextN2, target.nb}, {TextM2, target.mb}};
    const std::int16_t current[] = {now.na, now.ma, now.nb, now.mb};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
      if (fields[i].second != current[i]) fields[i].first->SetText(platform::integer_to_text(fields[i].second));
    }
    apply_rules(st_.operation, target);
  }
  bool a_changed = a_resized, b_changed = b_resized;
  for (const CellChanges& cells : step.cells) {
    platform::FlexGrid& grid = grid_of(cells.which());
    {
      platform::FlexGrid::Batch batch(grid);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = cells.row(i), col = cells.col(i);
        if (row < grid.Rows() && col < grid.Cols()) grid.SetTextMatrix(row, col, cells.text(i, before));
      }
    }
    (cells.which() == MatrixId::a ? a_changed : b_changed) = true;
  }
  if (a_changed) platform::notify_cells_changed(*Grid1);
  if (b_changed) platform::notify_cells_changed(*Grid2);
  inputs_changed();
}

}  // namespace tolvane
