/*
 * Lays one reused label per window over the lower edge of a grid and hides it again by timer. No
 * pointer to it is kept: both functions find it by object name among the window's descendants, so
 * notices for two grids of one window replace each other.
 */
#include "file_notice.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace tolvane {

namespace {

const QString kNoticeName = QStringLiteral("fileNotice");

QLabel* notice_of(const QWidget& window) { return window.findChild<QLabel*>(kNoticeName); }

}  // namespace

void show_file_notice(QWidget& grid, const QString& text) {
  QWidget* window = grid.window();
  QLabel* label = notice_of(*window);
  if (text.isEmpty()) {
    if (label) label->hide();
    return;
  }
  if (label == nullptr) {
    label = new QLabel(window);
    label->setObjectName(kNoticeName);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setForegroundRole(QPalette::ToolTipText);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    label->setMargin(4);
    // Owned by the label, so it is deleted with it and findChild below gets it back.
    auto* timer = new QTimer(label);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
  }
  label->setText(text);
  // Over the grid's lower edge, as wide as the grid (a little inside it), as high as its text needs.
  constexpr int kInset = 4;
  const int width = std::max(grid.width() - 2 * kInset, 1);
  // Needs the new text and word wrap already set, since both decide the height.
  const int height = label->heightForWidth(width);
  const QPoint bottom_left = grid.mapTo(window, QPoint(kInset, grid.height() - kInset - height));
  // A notice taller than the grid starts at the grid's top and runs past its lower edge.
  label->setGeometry(bottom_left.x(), std::max(bottom_left.y(), grid.mapTo(window, QPoint(0, 0)).y()), width, height);
  label->raise();
  label->show();
  // Restarts a running countdown, so a replacing text stays its full time.
  label->findChild<QTimer*>()->start(kFileNoticeMilliseconds);
  if (QAccessible::isActive()) {
    QAccessibleEvent event(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
  }
}

QWidget* shown_file_notice(const QWidget& window) {
  QLabel* label = notice_of(window);
  return label && label->isVisible() ? label : nullptr;
}

}  // namespace tolvane
