#pragma once

namespace quorril::detail {

// The simple (one-to-one) Unicode upper case of one UTF-16 code unit; code units
// without an upper-case form, surrogates included, come back unchanged.
char16_t simple_upper(char16_t c) noexcept;

}  // namespace quorril::detail
