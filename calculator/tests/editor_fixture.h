#pragma once

// The fixture of the cell editor tests: a window with helpers that read a cell, the current cell,
// and check that an editor lies over its cell.

#include <QTableWidget>

#include <utility>

#include "window_fixture.h"

namespace tolvane::testing {

inline const char* const kNotANumber = "Введите число!";

class EditorFixture : public WindowFixture {
 public:
  using WindowFixture::WindowFixture;

  QString cell(const char* gridName, int row, int col) const {
    const Table all = cells(gridName);
    return all.at(std::size_t(row)).at(std::size_t(col));
  }
  std::pair<int, int> current(const char* gridName) const {
    QTableWidget* g = grid(gridName);
    return {g->currentRow(), g->currentColumn()};
  }
  // The editor lies over the cell, within the pixel lost to the twips conversion.
  void expectOver(const char* editorName, const char* gridName, int row, int col) const {
    const QRect editor = rectInWindow(control(editorName));
    const QRect target = cellRectInWindow(gridName, row, col);
    EXPECT_NEAR(editor.left(), target.left(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.top(), target.top(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.width(), target.width(), 1) << "editor " << editorName;
    EXPECT_NEAR(editor.height(), target.height(), 1) << "editor " << editorName;
    // Nothing else covers it where it lies.
    EXPECT_EQ(window()->childAt(editor.center()), control(editorName));
  }
};

}  // namespace tolvane::testing
