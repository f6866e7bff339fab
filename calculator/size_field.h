#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tolvane {

namespace platform {
class HandlerScope;
class TextBox;
}  // namespace platform

// A size field of A or B: a typed size takes effect on Enter and when the field is left. A refused
// text stays in the field and the size keeps its value; a field being left keeps the focus.
class SizeField {
 public:
  // `apply` takes a new size into the window (and throws Failure, changing nothing, when it cannot);
  // `show_message` shows a refusal.
  SizeField(platform::TextBox& box, std::function<void(std::int16_t)> apply,
            std::function<void(const QString&)> show_message);

  // Puts the field's events on this field, for as long as `handlers` lives.
  void connect(platform::HandlerScope& handlers);

  // The one rule for Enter and for leaving: takes the field's text as the size, or refuses it;
  // `refocus` gives the field the focus again before a refusal is shown.
  void take(bool refocus);
  // Puts the size in the field and takes it as Enter does (a matrix read from a file sets its size
  // this way).
  void set(std::int16_t size);

 private:
  // The field's events (TextN_KeyDown, TextN_LostFocus, ... of the window).
  void key_down(std::int16_t& KeyCode, std::int16_t Shift);
  void lost_focus();

  platform::TextBox& box_;
  std::function<void(std::int16_t)> apply_;
  std::function<void(const QString&)> show_message_;
};

}  // namespace tolvane
