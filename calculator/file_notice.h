#pragma once

// A short notice over a grid that goes by itself: what a file that opened left out ("Первая строка —
// заголовок: пропущена."). The file opened fine, so this is no modal box, and it is no part of the
// window's fixed layout: a label laid over the lower edge of the grid for a few seconds, which does
// not take the focus or the mouse, and which screen readers are told of as an alert.

#include <QString>
#include <QWidget>

namespace tolvane {

// How long a notice stays.
inline constexpr int kFileNoticeMilliseconds = 6000;

// Shows `text` over `grid` (replacing a notice shown before it); an empty text hides the notice.
void show_file_notice(QWidget& grid, const QString& text);

// The notice's label while it is shown, for tests; nothing otherwise.
QWidget* shown_file_notice(const QWidget& window);

}  // namespace tolvane
