#pragma once

#include <exception>
#include <stdexcept>
#include <functional>
#include <utility>

namespace tolvane::platform {

// Reports a failure that escaped an event handler (see fire below).
void report_unhandled_failure(const std::exception& failure) noexcept;

// Runs an event handler of the program, if one is set. Qt's event dispatch must
// never be unwound by an exception, so a failure that no handler caught ends the
// handler here and is reported to the user instead of ending the program.
template <typename... Params, typename... Args>
void fire(const std::function<void(Params...)>& handler, Args&&... args) noexcept {
  if (!handler) return;
  try {
    handler(std::forward<Args>(args)...);
  } catch (const std::exception& failure) {
    report_unhandled_failure(failure);
  } catch (...) {
    report_unhandled_failure(std::runtime_error("unknown failure"));
  }
}

}  // namespace tolvane::platform
