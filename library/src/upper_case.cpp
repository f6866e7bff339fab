/*
 * Shifts ASCII letters by 0x20 and looks up other code units by binary search in a table of pairs,
 * returning a unit unchanged when it has no entry.
 */
#include "upper_case.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorril::detail {
namespace {

constexpr std::pair<char16_t, char16_t> kUpper[] = {
#include "upper_case_table.inc"
};

// lower_bound needs ascending keys, so an unsorted table stops the build.
static_assert(std::ranges::is_sorted(kUpper, {}, &std::pair<char16_t, char16_t>::first));

}  // namespace

char16_t simple_upper(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  const auto* it = std::ranges::lower_bound(kUpper, c, {}, &std::pair<char16_t, char16_t>::first);
  return (it != std::end(kUpper) && it->first == c) ? it->second : c;
}

}  // namespace quorril::detail
