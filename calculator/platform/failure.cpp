/*
 * Turns text and sums into 16-bit integers, throwing Failure when the text gives no such number or
 * the sum does not fit.
 */
#include "failure.h"

#include <limits>

#include "conversions.h"

namespace tolvane::platform {

namespace {

std::int16_t narrow16(long value) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw Failure("16-bit overflow");
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t integer_value(const QString& text) {
  const std::optional<std::int16_t> value = text_to_integer(text);
  if (!value) throw Failure("not a 16-bit number");
  return *value;
}

// Adding in long lets 32767 + 1 reach narrow16 as 32768, which throws instead of wrapping.
std::int16_t add16(std::int16_t a, std::int16_t b) { return narrow16(long{a} + long{b}); }

}  // namespace tolvane::platform
