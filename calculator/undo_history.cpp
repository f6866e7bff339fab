/*
 * Records changes of the input grids as compact steps and replays them through the restore
 * callback. Two GridTexts snapshots are compared into CellChanges, which go into an UndoStep;
 * push() wraps that in a Command, and the QUndoStack later calls the command to restore one side.
 * Commands add their size to the history's byte total when built and take it off when destroyed,
 * so the total follows whatever the stack deletes. The restoring and replaying flags tell real
 * restores from a rebuild of the stack.
 */
#include "undo_history.h"

#include <QUndoCommand>
#include <algorithm>
#include <utility>

#include "platform/flex_grid.h"

namespace tolvane {

namespace {

// What a step costs besides its cells: the command, its name and its bookkeeping.
constexpr std::size_t kStepOverhead = 256;

}  // namespace

const QString& GridTexts::absent() {
  static const QString text = QStringLiteral("0");
  return text;
}

GridTexts GridTexts::of(const platform::FlexGrid& grid) {
  GridTexts g;
  // Row 0 and column 0 are headers; the lower bound of 0 covers a grid with no rows or columns at
  // all.
  g.rows = std::max(0, grid.Rows() - 1);
  g.cols = std::max(0, grid.Cols() - 1);
  g.texts.reserve(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.cols));
  for (int r = 1; r <= g.rows; ++r) {
    for (int c = 1; c <= g.cols; ++c) g.texts.push_back(grid.TextMatrix(r, c));
  }
  return g;
}

QString GridTexts::at(int row, int col) const {
  if (row < 1 || col < 1 || row > rows || col > cols) return absent();
  // Row-major from 1: in a 2 x 3 matrix, element (2, 1) is at index 1 * 3 + 0 = 3.
  return texts[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col - 1)];
}

CellChanges CellChanges::between(MatrixId which, const GridTexts& before, const GridTexts& after) {
  CellChanges changes(which);
  // Covers both shapes: after a shrink from 3 x 3 to 2 x 2, a "5" at (3, 3) is compared with "0"
  // and recorded.
  const int rows = std::max(before.rows, after.rows), cols = std::max(before.cols, after.cols);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const QString b = before.at(r, c), a = after.at(r, c);
      if (b != a) changes.add(r, c, b, a);
    }
  }
  changes.squeeze();
  return changes;
}

void CellChanges::add(int row, int col, const QString& before, const QString& after) {
  // Row 2, column 3 packs to 131075. The column must fit in 16 bits, or it would spill into the
  // row.
  cells_.push_back(static_cast<std::uint32_t>(row) << 16 | static_cast<std::uint32_t>(col));
  before_ += before;
  // Each end is the running length: texts "12" and "7" are stored as "127" with ends 2 and 3, so
  // text(1, true) takes one character from 2.
  before_ends_.push_back(static_cast<std::uint32_t>(before_.size()));
  after_ += after;
  after_ends_.push_back(static_cast<std::uint32_t>(after_.size()));
}

void CellChanges::squeeze() {
  cells_.shrink_to_fit();
  before_.squeeze();
  after_.squeeze();
  before_ends_.shrink_to_fit();
  after_ends_.shrink_to_fit();
}

QString CellChanges::text(std::size_t i, bool before) const {
  const QString& all = before ? before_ : after_;
  const std::vector<std::uint32_t>& ends = before ? before_ends_ : after_ends_;
  const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
  return all.mid(start, ends[i] - start);
}

std::size_t CellChanges::bytes() const {
  // Counts capacity, not size, so squeeze() has to come before the step is measured.
  return sizeof(CellChanges) + cells_.capacity() * sizeof(std::uint32_t) +
         (before_ends_.capacity() + after_ends_.capacity()) * sizeof(std::uint32_t) +
         static_cast<std::size_t>(before_.capacity() + after_.capacity()) * sizeof(QChar);
}

bool UndoStep::changes_anything() const {
  // A resize that cuts or adds only zeros has no changed cells but still counts, because the sizes
  // differ.
  return before != after || std::any_of(cells.begin(), cells.end(), [](const CellChanges& c) { return !c.empty(); });
}

std::size_t UndoStep::bytes() const {
  std::size_t total = kStepOverhead + static_cast<std::size_t>(name.size()) * sizeof(QChar);
  for (const CellChanges& c : cells) total += c.bytes();
  return total;
}

// A step on the stack. It is pushed once it has been carried out, so its first redo does nothing.
class UndoHistory::Command : public QUndoCommand {
 public:
  // The base reads the name before the pointer is moved, and bytes_ reads step_, so step_ must
  // stay declared before bytes_.
  Command(UndoHistory& history, std::shared_ptr<const UndoStep> step)
      : QUndoCommand(step->name), history_(history), step_(std::move(step)), bytes_(step_->bytes()) {
    history_.bytes_ += bytes_;
  }
  ~Command() override { history_.bytes_ -= bytes_; }

  void undo() override { run(true); }
  void redo() override {
    // QUndoStack::push() calls redo() at once, while the grids already hold the new values.
    if (std::exchange(first_, false)) return;
    run(false);
  }
  const std::shared_ptr<const UndoStep>& step() const { return step_; }

 private:
  void run(bool before) {
    if (history_.replaying_) return;
    history_.restoring_ = true;
    try {
      history_.restore_(*step_, before);
    } catch (...) {
      // Without this reset, a throwing restore would leave restoring() true for good.
      history_.restoring_ = false;
      throw;
    }
    history_.restoring_ = false;
  }

  UndoHistory& history_;
  std::shared_ptr<const UndoStep> step_;
  std::size_t bytes_;
  bool first_ = true;
};

UndoHistory::UndoHistory(Restore restore, std::size_t byte_bound)
    : restore_(std::move(restore)), byte_bound_(byte_bound) {}

// The commands' destructors write to bytes_, which is destroyed before stack_, so they must go
// while it is still alive.
UndoHistory::~UndoHistory() { stack_.clear(); }

void UndoHistory::push(UndoStep step) {
  if (!step.changes_anything()) return;
  // The stack owns the command and first deletes any undone steps, so the bound is checked after
  // their bytes are gone.
  stack_.push(new Command(*this, std::make_shared<const UndoStep>(std::move(step))));
  drop_oldest();
}

// QUndoStack drops its oldest commands only by count; for a bound in bytes the stack is built again
// from the steps that stay, without running them.
void UndoHistory::drop_oldest() {
  if (bytes_ <= byte_bound_ || stack_.count() < 2) return;
  std::size_t left = bytes_;
  int dropped = 0;
  // The newest step stays even if it alone exceeds the bound. With a bound of 100 and steps of 60,
  // 50 and 30, only the first goes, leaving 80.
  while (left > byte_bound_ && dropped < stack_.count() - 1) {
    left -= static_cast<const Command*>(stack_.command(dropped))->step()->bytes();
    ++dropped;
  }
  std::vector<std::shared_ptr<const UndoStep>> kept;
  for (int i = dropped; i < stack_.count(); ++i) kept.push_back(static_cast<const Command*>(stack_.command(i))->step());
  const int index = std::max(0, stack_.index() - dropped);
  // Moving the index back calls undo() on commands; the flag keeps those calls from touching the
  // grids.
  replaying_ = true;
  stack_.clear();
  for (auto& step : kept) stack_.push(new Command(*this, std::move(step)));
  stack_.setIndex(index);
  replaying_ = false;
}

void UndoHistory::undo() { stack_.undo(); }

void UndoHistory::redo() { stack_.redo(); }

QString UndoHistory::undo_name() const { return stack_.canUndo() ? stack_.undoText() : QString(); }

QString UndoHistory::redo_name() const { return stack_.canRedo() ? stack_.redoText() : QString(); }

int UndoHistory::count() const { return stack_.count(); }

}  // namespace tolvane
