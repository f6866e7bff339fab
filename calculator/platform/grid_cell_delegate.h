#pragma once

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace tolvane::platform {

// Draws a grid's cells: the header cells (row 0 and column 0) like header sections,
// the current cell framed while its grid has the focus and shaded while it has not.
// Nothing is elided: the columns are as wide as their texts.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  explicit GridCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void paint_cell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  QAbstractItemView* view_;
};

}  // namespace tolvane::platform
