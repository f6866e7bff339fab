#pragma once

#include <stdexcept>

namespace tolvane::platform {

// A run-time failure of the toolkit: a conversion that cannot be made or a control
// that refuses a value. Only the handlers that check input catch it; every other
// handler lets it reach the event dispatch, which reports it (see handler.h).
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tolvane::platform
