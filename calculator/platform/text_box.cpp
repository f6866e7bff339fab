#include "text_box.h"

#include <QKeyEvent>

#include "font.h"
#include "handler.h"
#include "key_codes.h"
#include "twips.h"

namespace tolvane::platform {

TextBox::TextBox(QWidget* parent) : FocusEvents<QLineEdit>(parent) {}

void TextBox::SetText(const QString& text) {
  // No handler of the program listens to the edit signals, so this raises none.
  setText(text);
}

void TextBox::SetFontName(const QString& family) {
  QFont f = font();
  f.setFamily(family);
  setFont(f);
}

double TextBox::FontSize() const { return point_size(font()); }

void TextBox::SetFontSize(double points) {
  if (!(points > 0)) return;
  QFont f = font();
  f.setPointSizeF(points);
  setFont(f);
}

void TextBox::SetSelStart(int position) {
  deselect();
  setCursorPosition(position);
}

void TextBox::SetLeft(double twips) { move(twips_to_pixels(twips), y()); }
void TextBox::SetTop(double twips) { move(x(), twips_to_pixels(twips)); }
void TextBox::SetWidth(double twips) { resize(twips_to_pixels(twips), height()); }
void TextBox::SetHeight(double twips) { resize(width(), twips_to_pixels(twips)); }

void TextBox::keyPressEvent(QKeyEvent* event) {
  const std::int16_t original = key_code(*event);
  std::int16_t code = original;
  fire(KeyDown, code, shift_mask(*event));
  // A handler that cleared the key code, or moved the focus away, has taken the
  // key: it reaches neither KeyPress nor the text of this box.
  if ((code == 0 && original != 0) || !hasFocus()) {
    event->accept();
    return;
  }
  const std::optional<std::int16_t> typed = typed_character(*event);
  if (!typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  std::int16_t ascii = *typed;
  fire(KeyPress, ascii);
  if (!hasFocus()) {
    event->accept();
    return;
  }
  if (ascii == 0) {
    event->accept();
  } else if (ascii == *typed) {
    QLineEdit::keyPressEvent(event);
  } else if (static_cast<char16_t>(ascii) >= 0x20) {
    insert(QString(QChar(static_cast<char16_t>(ascii))));
    event->accept();
  } else {
    QKeyEvent changed(event->type(), Qt::Key_unknown, Qt::NoModifier, QString(QChar(static_cast<char16_t>(ascii))));
    QLineEdit::keyPressEvent(&changed);
    event->accept();
  }
}

}  // namespace tolvane::platform
