// The window's matrices in files and on the grids' context menus: open, save, clear, copy, paste.
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "clipboard.h"
#include "file_notice.h"
#include "file_texts.h"
#include "files/reading.h"
#include "files/writing.h"
#include "form1.h"
#include "grid_menus.h"
#include "platform/accessibility.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "platform/text_box.h"
#include "size_field.h"
#include "texts.h"
#include "undo_history.h"

namespace tolvane {

using files::FileMatrix;
using files::MatrixFileFormat;

// The actions capture this and look up history_, the grids and the state only when a menu entry or
// key runs them. Text1 and Text2 must exist by now, since they are dereferenced below to be
// watched as the editors of A and B.
void Form1::install_menus() {
  GridActions actions;
  actions.copy = [this](MatrixId which) { copy_matrix(which); };
  actions.paste = [this](MatrixId which) { paste_matrix(which, QGuiApplication::clipboard()->text()); };
  // A file opened or dropped is one step, with the sizes it set and what they tied.
  actions.open = [this](MatrixId which, const QString& path) {
    // as_step takes a change that returns nothing, so the outcome leaves through this local. The
    // step is made here because open_file opens none around its cell writes. Both matrices are
    // recorded, as a new size of one can change the other.
    bool opened = false;
    as_step(texts::file_step(which), true, true, [&] { opened = open_file(which, path); });
    return opened;
  };
  actions.save = [this](MatrixId which, const QString& path, MatrixFileFormat format) {
    return save_file(which, path, format);
  };
  actions.clear = [this](MatrixId which) { clear_matrix(which); };
  actions.result_shown = [this] { return shown_result() != nullptr && Grid3->isVisible(); };
  actions.undo = [this] { history_->undo(); };
  actions.redo = [this] { history_->redo(); };
  actions.undo_name = [this] { return history_->undo_name(); };
  actions.redo_name = [this] { return history_->redo_name(); };
  menus_ = new GridMenus(*form_, *Grid1, *Grid2, *Grid3, std::move(actions));
  menus_->watch_editor(*Text1, MatrixId::a);
  menus_->watch_editor(*Text2, MatrixId::b);
}

GridMenus& Form1::menus() { return *menus_; }

platform::FlexGrid& Form1::grid_of(MatrixId which) {
  switch (which) {
    case MatrixId::a: return *Grid1;
    case MatrixId::b: return *Grid2;
    case MatrixId::result: break;
  }
  // Reached for MatrixId::result. Without a default label in the switch, a compiler can still warn
  // about an enumerator that is not handled.
  return *Grid3;
}

void Form1::copy_matrix(MatrixId which) { QGuiApplication::clipboard()->setText(matrix_text(grid_of(which))); }

void Form1::paste_matrix(MatrixId which, const QString& text) {
  if (which == MatrixId::result) return;
  bool pasted = false;
  // Only the matrix pasted into is recorded in the step.
  as_step(texts::paste_step(which), which == MatrixId::a, which == MatrixId::b,
          [&] { pasted = paste_block(grid_of(which), text); });
  if (!pasted) {
    show_message(refused_paste_message(grid_of(which), text));
    return;
  }
  inputs_changed();
}

bool Form1::open_file(MatrixId which, const QString& path) {
  if (which == MatrixId::result) return false;
  const files::MatrixFileReading reading = files::read_matrix_file(path);
  if (!reading.ok()) {
    show_message(texts::matrix_file_message(reading.error));
    return false;
  }
  const FileMatrix& m = *reading.matrix;
  const Operation k = st_.operation;
  const auto n = static_cast<std::int16_t>(m.rows);
  const auto c = static_cast<std::int16_t>(m.columns);
  // The size the operation needs is worked out from the file's own row count and compared with the
  // file before any size field is touched, so a misfit returns with sizes and cells as they were.
  const NeededSize need = needed_size(k, input_sizes(), which, n);
  if (const auto misfit = files::check_matrix_size(m, need.rows, need.cols)) {
    show_message(texts::matrix_file_message(*misfit));
    return false;
  }

  // The size, through the size fields the operation leaves open; the others follow it.
  const OperationRules rules = operation_rules(k, input_sizes());
  // A dimension that already matches is skipped: a 2 by 3 file opened over a 2 by 2 A with open
  // columns sets only field 1, to 3. When the columns are closed, only the rows are set, and the
  // test below checks that st_.ma has followed.
  if (which == MatrixId::a) {
    if (st_.na != n) size_fields_[0]->set(n);
    if (rules.columns_of_a_open && st_.ma != c) size_fields_[1]->set(c);
    if (st_.na != n || st_.ma != c) return false;  // a size the window refused, with its message
  } else {
    if (rules.rows_of_b_open && st_.nb != n) size_fields_[2]->set(n);
    if (rules.columns_of_b_open && st_.mb != c) size_fields_[3]->set(c);
    if (st_.nb != n || st_.mb != c) return false;
  }

  platform::FlexGrid& grid = grid_of(which);
  {
    // The inner block ends the batch before screen readers are told of the new cells.
    platform::FlexGrid::Batch batch(grid);
    for (int r = 0; r < m.rows; ++r) {
      // Row 0 and column 0 of the grid are not matrix elements, so file element (0, 0) goes to
      // cell (1, 1).
      for (int col = 0; col < m.columns; ++col) grid.SetTextMatrix(r + 1, col + 1, m.text(r, col));
    }
  }
  platform::notify_cells_changed(grid);
  inputs_changed();
  show_file_notice(grid, texts::matrix_file_notice(reading.left_out));
  return true;
}

bool Form1::save_file(MatrixId which, const QString& path, MatrixFileFormat format) {
  QByteArray bytes;
  // Both branches finish the bytes before the file is written, so a refusal here leaves the disk
  // alone. The result comes from the press record, not from the text in Grid3.
  if (which == MatrixId::result) {
    const MatrixValues* shown = shown_result();
    if (shown == nullptr) return false;
    bytes = files::matrix_file_bytes(shown->rows, shown->cols, shown->values, format);
  } else {
    const platform::FlexGrid& grid = grid_of(which);
    FileMatrix m;
    m.rows = grid.Rows() - 1;
    m.columns = grid.Cols() - 1;
    m.elements.reserve(static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.columns));
    for (int r = 1; r <= m.rows; ++r) {
      for (int c = 1; c <= m.columns; ++c) {
        // One cell that does not convert to a 16-bit integer refuses the whole save. Elements are
        // appended row by row.
        const std::optional<std::int16_t> value = platform::text_to_integer(grid.TextMatrix(r, c));
        if (!value) {
          show_message(texts::nothing_to_save());
          return false;
        }
        m.elements.push_back(*value);
      }
    }
    bytes = files::matrix_file_bytes(m, format);
  }
  if (const auto error = files::save_matrix_file(path, bytes)) {
    show_message(texts::matrix_file_message(*error));
    return false;
  }
  return true;
}

void Form1::clear_matrix(MatrixId which) {
  if (which == MatrixId::result) return;
  platform::FlexGrid& grid = grid_of(which);
  const QString zero = platform::integer_to_text(0);
  // The batch lives inside the change, so it has ended before as_step takes the cells after it.
  // Rows() counts the heading row: for a 3 by 3 matrix it is 4, and r runs from 1 to 3.
  as_step(texts::clear_step(which), which == MatrixId::a, which == MatrixId::b, [&] {
    platform::FlexGrid::Batch batch(grid);
    for (int r = 1; r < grid.Rows(); ++r) {
      for (int c = 1; c < grid.Cols(); ++c) grid.SetTextMatrix(r, c, zero);
    }
  });
  platform::notify_cells_changed(grid);
  inputs_changed();
}

}  // namespace tolvane
