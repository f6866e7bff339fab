#pragma once

// How a line of the step view is drawn: its text, wrapped at the width the view shows, and under it
// its matrix as a small grid of right-aligned cells, in bracket lines.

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
  // The width a line's text wraps at in a tree view (0 elsewhere: no wrapping), and the option that
  // lays the text out so; the size hint and the painting both use it, so that they agree.
  static int text_width(const QStyleOptionViewItem& option, const QModelIndex& index);
  static QStyleOptionViewItem text_option(const QStyleOptionViewItem& option, const QModelIndex& index);
  static const StepMatrix* matrix(const QModelIndex& index);
  static std::vector<int> column_widths(const StepMatrix& m, const QFontMetrics& fm);
  // The bracketed grid of columns this wide: a margin, and each column with its gap.
  static int frame_width(const std::vector<int>& widths);
  static int grid_width(const StepMatrix& m, const QFontMetrics& fm);
};

}  // namespace tolvane::steps
