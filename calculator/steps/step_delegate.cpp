#include "steps/step_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

#include "steps/step_texts.h"
#include "steps/step_tree_model.h"

namespace tolvane::steps {

QSize StepDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(text_option(option, index), index);
  if (const StepMatrix* m = matrix(index)) {
    const QFontMetrics fm(option.font);
    const int rows = std::min(m->rows, kShownRows) + (m->rows > kShownRows ? 1 : 0);
    size.setHeight(size.height() + rows * (fm.height() + 2) + 6);
    size.setWidth(std::max(size.width(), grid_width(*m, fm) + 24));
  }
  return size;
}

int StepDelegate::text_width(const QStyleOptionViewItem& option, const QModelIndex& index) {
  const auto* view = qobject_cast<const QTreeView*>(option.widget);
  if (!view) return 0;
  int depth = view->rootIsDecorated() ? 1 : 0;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++depth;
  // The inside of the view's frame less a vertical scroll bar, whether one is shown or not: the
  // wrapping must not change when one comes or goes, or the bar would come and go by itself.
  const int bar = view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                      ? 0
                      : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  const int width = view->contentsRect().width() - bar - depth * view->indentation();
  // At least some twenty letters wide. By the advance of one letter: a bitmap face can report an
  // average character width far beyond any of its letters.
  return std::max(width, 20 * QFontMetrics(option.font).horizontalAdvance(QLatin1Char('x')));
}

QStyleOptionViewItem StepDelegate::text_option(const QStyleOptionViewItem& option, const QModelIndex& index) {
  QStyleOptionViewItem opt = option;
  if (const int width = text_width(option, index); width > 0) {
    opt.features |= QStyleOptionViewItem::WrapText;
    opt.rect.setWidth(width);
    opt.rect.setHeight(std::max(opt.rect.height(), 1));
  }
  return opt;
}

void StepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const StepMatrix* m = matrix(index);
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (index.data(StepTreeModel::RefusalRole).toBool()) opt.palette.setColor(QPalette::Text, QColor(176, 0, 0));
  // A selected line: the palette's highlight under its highlighted-text colour, drawn here for every
  // style; some styles draw a light selection of their own under dark text, which the matrix cells,
  // drawn here, would not match.
  const bool selected = opt.state & QStyle::State_Selected;
  if (selected) {
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    opt.palette.setColor(group, QPalette::Text, opt.palette.color(group, QPalette::HighlightedText));
    opt.state &= ~QStyle::State_Selected;
  }
  // The background of the whole item first (with its focus frame), then the text, wrapped as the
  // size hint wrapped it, and under it the matrix.
  QStyleOptionViewItem back = opt;
  back.text.clear();
  const QWidget* widget = opt.widget;
  (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &back, painter, widget);
  QStyleOptionViewItem head = text_option(opt, index);
  head.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  head.backgroundBrush = Qt::NoBrush;
  const int text_height = QStyledItemDelegate::sizeHint(text_option(option, index), index).height();
  if (m) head.rect.setHeight(text_height);
  QStyledItemDelegate::paint(painter, head, index);
  if (!m) return;
  const QFontMetrics fm(opt.font);
  painter->save();
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QLocale locale;
  const int rows = std::min(m->rows, kShownRows), cols = std::min(m->cols, kShownCols);
  const std::vector<int> widths = column_widths(*m, fm);
  int y = opt.rect.top() + text_height + 2;
  const int x0 = opt.rect.left() + 16;
  const int line = fm.height() + 2;
  const int total = frame_width(widths);
  const QRect frame(x0, y, total, (rows + (m->rows > kShownRows ? 1 : 0)) * line + 2);
  painter->setPen(QPen(opt.palette.color(QPalette::Mid)));
  painter->drawLine(frame.topLeft(), frame.bottomLeft());
  painter->drawLine(frame.topLeft(), frame.topLeft() + QPoint(4, 0));
  painter->drawLine(frame.bottomLeft(), frame.bottomLeft() + QPoint(4, 0));
  painter->drawLine(frame.topRight(), frame.bottomRight());
  painter->drawLine(frame.topRight(), frame.topRight() - QPoint(4, 0));
  painter->drawLine(frame.bottomRight(), frame.bottomRight() - QPoint(4, 0));
  painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  for (int r = 0; r < rows; ++r) {
    int x = x0 + 8;
    for (int c = 0; c < cols; ++c) {
      painter->drawText(QRect(x, y + r * line, widths[c], line), Qt::AlignRight | Qt::AlignVCenter,
                        cell_text(m->at(r, c), locale));
      x += widths[c] + 12;
    }
    if (m->cols > kShownCols)
      painter->drawText(QRect(x, y + r * line, widths.back(), line), Qt::AlignLeft, QStringLiteral("\u2026"));
  }
  if (m->rows > kShownRows)
    painter->drawText(QRect(x0 + 8, y + rows * line, total, line), Qt::AlignLeft, wording::rows_shown(rows, m->rows));
  painter->restore();
}

const StepMatrix* StepDelegate::matrix(const QModelIndex& index) {
  return static_cast<const StepMatrix*>(index.data(StepTreeModel::MatrixRole).value<const void*>());
}

std::vector<int> StepDelegate::column_widths(const StepMatrix& m, const QFontMetrics& fm) {
  const QLocale locale;
  std::vector<int> widths(static_cast<std::size_t>(std::min(m.cols, kShownCols) + (m.cols > kShownCols ? 1 : 0)),
                          fm.horizontalAdvance(QStringLiteral("\u2026")));
  for (int c = 0; c < std::min(m.cols, kShownCols); ++c)
    for (int r = 0; r < std::min(m.rows, kShownRows); ++r)
      widths[c] = std::max(widths[c], fm.horizontalAdvance(cell_text(m.at(r, c), locale)));
  return widths;
}

int StepDelegate::frame_width(const std::vector<int>& widths) {
  int total = 8;
  for (int w : widths) total += w + 12;
  return total;
}

int StepDelegate::grid_width(const StepMatrix& m, const QFontMetrics& fm) {
  return frame_width(column_widths(m, fm)) + 16;
}

}  // namespace tolvane::steps
