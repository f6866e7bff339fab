#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace tolvane::platform {

// A run-time failure of the toolkit: a conversion that cannot be made or a control
// that refuses a value. Only the handlers that check input catch it; every other
// handler lets it reach the event dispatch, which reports it (see handler.h).
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text as a 16-bit integer (the user's locale, halves to even); throws Failure
// for an empty or non-numeric text or a value outside -32768..32767.
std::int16_t integer_value(const QString& text);

// A 16-bit sum that throws Failure when the result leaves -32768..32767.
std::int16_t add16(std::int16_t a, std::int16_t b);

}  // namespace tolvane::platform
