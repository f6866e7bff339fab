#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace tolvane::platform {

// A font of the given family and point size. A family that this machine lacks
// (such as "MS Sans Serif") is drawn with a sans-serif face that has Cyrillic glyphs.
QFont make_font(const QString& family, double points, bool bold);

// Sets the colour in which the widget draws its text.
void set_text_color(QWidget& widget, const QColor& color);

// Narrows the widget's font, step by step, until fits() holds (or a limit is
// reached). Wide substitute faces would otherwise clip captions in the fixed boxes
// laid out for narrower ones; family, size and weight stay as asked.
void condense_to_fit(QWidget& widget, const std::function<bool()>& fits);

// The point size of a font, also for fonts that were given in pixels.
double point_size(const QFont& font);

}  // namespace tolvane::platform
