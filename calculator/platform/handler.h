#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tolvane::platform {

// Reports a failure that escaped an event handler (see fire below): a warning on the console and a
// message box with the title and text that set_failure_texts gave ("%1" in the text stands for the
// failure's own text); until then the application's name and the failure's text alone.
void report_unhandled_failure(const std::exception& failure) noexcept;
void set_failure_texts(const QString& title, const QString& text);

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

// Connects the event handlers of one owner (a form) to its controls and ties them
// to the owner's lifetime: once the scope is gone, no handler it connected runs
// any more, although the controls (and copies of their events) may outlive it.
// Declared after the controls' owner in the form, the scope goes first, so that
// nothing the toolkit raises while the controls are destroyed reaches the form.
class HandlerScope {
 public:
  HandlerScope() = default;
  ~HandlerScope() { *alive_ = false; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

  // event = handler, for as long as this scope lives.
  template <typename Handler, typename... Params>
  void connect(std::function<void(Params...)>& event, Handler handler) {
    event = [alive = alive_, handler = std::move(handler)](Params... args) {
      if (*alive) handler(std::forward<Params>(args)...);
    };
  }

  // event = owner->method, for as long as this scope lives.
  template <typename Owner, typename... Params>
  void connect(std::function<void(Params...)>& event, Owner* owner, void (Owner::*method)(Params...)) {
    connect(event, [owner, method](Params... args) { (owner->*method)(std::forward<Params>(args)...); });
  }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tolvane::platform
