/*
 * Translates Qt key events into the classic 16-bit key codes, modifier masks and typed characters
 * that the handlers compare with. The three functions are independent and keep no state:
 * key_code() looks at the key, typed_character() at the text the event carries.
 */
#include "key_codes.h"

namespace tolvane::platform {

std::int16_t key_code(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  // Keypad digits have codes of their own: 5 on the keypad gives 96 + 5 = 101, while 5 in the
  // upper row gives 53 further down.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::int16_t>(96 + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the code stays 9 and shift_mask() tells the two apart.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 56;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Equal: return 187;
    // The keypad's decimal key may arrive as a comma or a period, so both give 110 there.
    case Qt::Key_Comma: return keypad ? 110 : 188;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 191;
    default: break;
  }
  // F2 gives 112 + 1 = 113, which is kKeyF2.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return static_cast<std::int16_t>(key);
  // Other characters (Cyrillic letters among them) keep their Unicode code when it fits.
  if (key > 0 && key < 0x8000) return static_cast<std::int16_t>(key);
  // Qt numbers its special keys from 0x01000000 up, so those not listed above end here as 0.
  return 0;
}

std::int16_t shift_mask(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  std::int16_t mask = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) mask |= kShiftMask;
  if (modifiers.testFlag(Qt::ControlModifier)) mask |= kCtrlMask;
  if (modifiers.testFlag(Qt::AltModifier)) mask |= kAltMask;
  return mask;
}

std::optional<std::int16_t> typed_character(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  const char16_t unit = text.at(0).unicode();
  if (unit == 0x7f) return std::nullopt;
  if (unit < 0x20) {
    if (unit != u'\b' && unit != u'\r' && unit != 0x1b) return std::nullopt;
  }
  // Only the first UTF-16 unit counts; one above 0x7FFF comes out as a negative number.
  return static_cast<std::int16_t>(unit);
}

}  // namespace tolvane::platform
