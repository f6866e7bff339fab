#pragma once

// How a line of the step view is drawn: its text and, under it, its matrix as a small grid of
// right-aligned cells, in bracket lines.

#include <QStyledItemDelegate>
#include <vector>

#include "steps/step_model.h"

namespace tolvane::steps {

// Matrices larger than this are drawn (and read to a screen reader) in part, with an ellipsis; the
// exports hold them whole.
inline constexpr int kShownRows = 10;
inline constexpr int kShownCols = 10;

class StepDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  static const StepMatrix* matrix(const QModelIndex& index);
  static std::vector<int> column_widths(const StepMatrix& m, const QFontMetrics& fm);
  // The bracketed grid of columns this wide: a margin, and each column with its gap.
  static int frame_width(const std::vector<int>& widths);
  static int grid_width(const StepMatrix& m, const QFontMetrics& fm);
};

}  // namespace tolvane::steps
