#pragma once

// Undo and redo of the input matrices: every change of A's or B's elements or size is one step on
// a QUndoStack. A step keeps only the cells it changed, each with its text before and after, and
// the sizes before and after, so that a shrink undone brings back the cut values exactly as typed.
// A cell that a shape does not have counts as "0", which is what a grid shows in a cell it grows,
// so the cells a grow adds and the zeros a shrink cuts cost nothing.

#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rules/operation.h"
#include "rules/operation_rules.h"

namespace tolvane {

namespace platform {
class FlexGrid;
}

// The texts of an input grid's matrix cells (rows and columns from 1), row by row: a snapshot
// taken around a change.
struct GridTexts {
  int rows = 0, cols = 0;  // of the matrix, headers not counted
  std::vector<QString> texts;
  static GridTexts of(const platform::FlexGrid& grid);
  // The text of element (row, col), from 1; "0" outside the matrix.
  QString at(int row, int col) const;
  // What a cell that a shape does not have counts as: "0", which a grid shows in a cell it grows.
  static const QString& absent();
};

// The cells of one grid that a step changed, packed: their places and their texts one after another.
class CellChanges {
 public:
  CellChanges() = default;
  explicit CellChanges(MatrixId which) : which_(which) {}
  // Every cell whose text differs between the two snapshots.
  static CellChanges between(MatrixId which, const GridTexts& before, const GridTexts& after);

  void add(int row, int col, const QString& before, const QString& after);
  void squeeze();  // gives back what the adds reserved beyond their need
  MatrixId which() const { return which_; }
  std::size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  int row(std::size_t i) const { return static_cast<int>(cells_[i] >> 16); }
  int col(std::size_t i) const { return static_cast<int>(cells_[i] & 0xFFFFu); }
  QString text(std::size_t i, bool before) const;
  std::size_t bytes() const;

 private:
  MatrixId which_ = MatrixId::a;
  std::vector<std::uint32_t> cells_;  // row << 16 | column
  QString before_, after_;
  std::vector<std::uint32_t> before_ends_, after_ends_;
};

// One step: its name (what the menus say after "Отменить: "), the sizes before and after it and
// the cells it changed.
struct UndoStep {
  QString name;
  InputSizes before, after;
  std::vector<CellChanges> cells;
  bool changes_anything() const;
  std::size_t bytes() const;
};

// The window's history of steps: a QUndoStack bounded by the memory its steps take, the oldest
// going first. Undoing or redoing a step hands it to `restore` with the side to restore.
class UndoHistory {
 public:
  using Restore = std::function<void(const UndoStep& step, bool before)>;
  // The most the steps may take together, in bytes.
  static constexpr std::size_t kByteBound = std::size_t{64} << 20;

  explicit UndoHistory(Restore restore, std::size_t byte_bound = kByteBound);
  ~UndoHistory();
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  // Adds a step that has already been carried out (a step that changes nothing is dropped).
  void push(UndoStep step);
  void undo();
  void redo();
  // The names of the step an undo and a redo would restore; empty when there is none.
  QString undo_name() const;
  QString redo_name() const;
  int count() const;
  std::size_t bytes() const { return bytes_; }
  // True while a step is being undone or redone: the changes it makes are no steps of their own.
  bool restoring() const { return restoring_; }

 private:
  class Command;
  void drop_oldest();

  QUndoStack stack_;
  Restore restore_;
  std::size_t byte_bound_;
  std::size_t bytes_ = 0;
  bool restoring_ = false;
  bool replaying_ = false;  // the stack is being rebuilt: commands do nothing
};

}  // namespace tolvane
