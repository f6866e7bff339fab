#pragma once

// The single-byte reading step of the expression scanner. Text is UTF-16 and one
// character is one UTF-16 code unit; the single-byte character set is Windows-1251,
// with its exact mappings only (no best-fit substitutes).

namespace quorril::detail {

// The byte that represents c in Windows-1251, or '?' (0x3F) when the code page has
// no byte for c; a lone surrogate code unit has none.
unsigned char to_cp1251(char16_t c) noexcept;

// The character of a Windows-1251 byte; 0x98, the one byte without a character,
// reads as '?'.
char16_t from_cp1251(unsigned char byte) noexcept;

// Reads c through the code page: to its byte and back to a character. ASCII comes
// back unchanged; any other character comes back as itself or as '?'. So the only
// characters that read as one of the expression characters A, B, +, -, *, ( and )
// are those characters themselves.
char16_t read_through_cp1251(char16_t c) noexcept;

}  // namespace quorril::detail
