#include "grid_cell_delegate.h"

#include <QColor>
#include <QPainter>
#include <QStyle>

namespace tolvane::platform {

namespace {

// The frame around the current cell of the focused grid: black, 6:1 against the
// highlighted cell inside it and far more against the white cells around it.
const QColor kFocusFrame(0, 0, 0);
constexpr int kFocusFrameWidth = 2;
// The current cell of a grid without the focus: a pale shade with a grey outline
// (4.5:1 against white) and the normal text colour, unlike the focused one.
const QColor kUnfocusedCurrent(0xC8, 0xD8, 0xEA);
const QColor kUnfocusedOutline(0x76, 0x76, 0x76);

// Outlines the rectangle on its inside with lines `width` pixels thick.
void outline(QPainter& painter, const QRect& r, int width, const QColor& color) {
  painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
  painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
  painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
  painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
}

}  // namespace

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.row() != 0 && index.column() != 0) {
    paint_cell(painter, option, index);
    return;
  }
  painter->save();
  painter->fillRect(option.rect, option.palette.button());
  painter->setFont(option.font);
  painter->setPen(option.palette.color(QPalette::Active, QPalette::ButtonText));
  painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

void GridCellDelegate::paint_cell(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  const bool current = index == view_->currentIndex();
  const bool focused = current && view_->hasFocus();
  if (focused) {
    cell.state |= QStyle::State_Selected | QStyle::State_Active;
  } else if (current) {
    painter->fillRect(option.rect, kUnfocusedCurrent);
  }
  QStyledItemDelegate::paint(painter, cell, index);
  if (focused) outline(*painter, option.rect, kFocusFrameWidth, kFocusFrame);
  else if (current) outline(*painter, option.rect, 1, kUnfocusedOutline);
}

}  // namespace tolvane::platform
