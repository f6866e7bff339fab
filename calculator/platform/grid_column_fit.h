#pragma once

#include <QString>
#include <QTableWidget>
#include <array>
#include <vector>

namespace tolvane::platform {

// The column widths of a grid. For each column the width set (its minimum) and the
// width of its widest text, in pixels, kept up to date on every write; a column whose
// widest text was overwritten or dropped is measured again. A column is as wide as set
// or as its widest text needs, whichever is more. Changes are gathered and applied to
// the grid's columns by fit(), so that a batch of writes resizes each column once.
class GridColumnFit {
 public:
  explicit GridColumnFit(QTableWidget& grid) : grid_(grid) {}

  // The grid has this many columns now; new ones take the width set for every column.
  void set_count(int cols);
  void set_minimum(int col, int pixels);
  void set_every_minimum(int pixels);
  // A cell of the column changes from the old text to the new one.
  void note_write(int col, const QString& old_text, const QString& new_text);
  // Every column's widest text may have gone (rows were cut) or changed its width (a new font).
  void remeasure_all();
  void font_changed();
  // Resizes the columns that need it to the width they take.
  void fit();

 private:
  // What a column waits for: a new width, a new measurement of its widest text, or both.
  enum Refit : unsigned char { refit_width = 1, refit_measure = 2 };
  struct Column {
    int minimum = 0;
    int widest = 0;
    unsigned char refit = 0;  // Refit bits, none when the column is as it should be
  };
  int text_width(const QString& text);
  void mark(int col, Refit what);
  void mark_all(Refit what);
  int fitted_width(const Column& column) const;

  QTableWidget& grid_;
  std::vector<Column> columns_;
  bool any_marked_ = false;
  int default_minimum_ = 0;
  std::array<float, 128> advances_{};  // of the ASCII characters in the grid's font
  bool advances_known_ = false;
};

}  // namespace tolvane::platform
