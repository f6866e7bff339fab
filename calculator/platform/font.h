#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace tolvane::platform {

// A font of the given family and point size. A family that this machine lacks
// (such as "MS Sans Serif") is drawn with a sans-serif face that has Cyrillic glyphs.
QFont make_font(const QString& family, double points, bool bold);

// Sets the colour in which the widget draws its text.
void set_text_color(QWidget& widget, const QColor& color);

// The point size of a font, also for fonts that were given in pixels.
double point_size(const QFont& font);

}  // namespace tolvane::platform
