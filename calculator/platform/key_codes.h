#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace tolvane::platform {

// Classic key codes that the handlers compare with.
inline constexpr std::int16_t kKeyReturn = 13;
inline constexpr std::int16_t kKeyEscape = 27;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyDown = 40;
inline constexpr std::int16_t kKeyF2 = 113;

// Modifier mask bits of KeyDown's Shift argument.
inline constexpr std::int16_t kShiftMask = 1;
inline constexpr std::int16_t kCtrlMask = 2;
inline constexpr std::int16_t kAltMask = 4;

// The classic key code of a key event: Return and keypad Enter are 13, Escape 27,
// the arrows 37 to 40, letters and digits their upper-case ASCII codes.
std::int16_t key_code(const QKeyEvent& event);

// The modifier mask of a key event (Shift 1, Ctrl 2, Alt 4).
std::int16_t shift_mask(const QKeyEvent& event);

// The character that a key event types, as a 16-bit code (one UTF-16 code unit),
// or nothing for keys that type no character. Control characters count only for
// Backspace, Return and Escape; Delete ("\x7f" on X) and Ctrl or Alt combinations
// type nothing.
std::optional<std::int16_t> typed_character(const QKeyEvent& event);

}  // namespace tolvane::platform
