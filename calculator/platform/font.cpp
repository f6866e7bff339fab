/*
 * Builds fonts with fallback faces, colours a widget's text and narrows its font until the
 * caller's test passes.
 */
#include "font.h"

#include <QFontInfo>
#include <QPalette>
#include <QStringList>

namespace tolvane::platform {

namespace {

// Faces tried in this order when a requested family is missing; the first ones
// have Cyrillic glyphs at every size.
void ensure_substitutes(const QString& family) {
  // A family that already has substitutes keeps them, so repeated calls do not lengthen its list.
  if (!QFont::substitutes(family).isEmpty()) return;
  QFont::insertSubstitutions(family, {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")});
}

}  // namespace

QFont make_font(const QString& family, double points, bool bold) {
  ensure_substitutes(family);
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void set_text_color(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    // The Disabled group is left alone, so a disabled widget keeps its own text colour.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget.setPalette(palette);
}

void condense_to_fit(QWidget& widget, const std::function<bool()>& fits) {
  QFont font = widget.font();
  // Drops an earlier narrowing first, so a shorter caption can get its full width back.
  if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) {
    font.setStretch(QFont::AnyStretch);
    widget.setFont(font);
  }
  // fits() must measure the widget's current font: it runs before each step (95, 90, down to 60),
  // but not after 60.
  for (int stretch = 95; stretch >= 60 && !fits(); stretch -= 5) {
    font.setStretch(stretch);
    widget.setFont(font);
  }
}

double point_size(const QFont& font) {
  // A font set in pixels reports -1 here.
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return QFontInfo(font).pointSizeF();
}

}  // namespace tolvane::platform
