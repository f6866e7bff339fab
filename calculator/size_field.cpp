#include "size_field.h"

#include <optional>
#include <utility>

#include "platform/conversions.h"
#include "platform/failure.h"
#include "platform/handler.h"
#include "platform/key_codes.h"
#include "platform/text_box.h"
#include "texts.h"

namespace tolvane {

namespace {

// Every matrix of the window has at most 181 x 181 = 32761 elements, which the
// library's 16-bit counts carry.
constexpr std::int16_t kMaxSize = 181;

// Why a size is refused, or nothing when it is accepted.
std::optional<QString> refusal(std::int16_t v) {
  if (v <= 0) return texts::not_positive();
  if (v > kMaxSize) return texts::out_of_range();
  return std::nullopt;
}

// The message for a size text that could not be read or applied: a number above the
// 16-bit range is as much too large as 182 is.
QString failure_message(const QString& text) {
  return platform::text_is_number_above_integers(text) ? texts::out_of_range() : texts::not_positive();
}

}  // namespace

SizeField::SizeField(platform::TextBox& box, std::int16_t& size, std::function<void()> apply,
                     std::function<void(const QString&)> show_message)
    : box_(box), size_(size), apply_(std::move(apply)), show_message_(std::move(show_message)) {}

void SizeField::connect(platform::HandlerScope& handlers) {
  handlers.connect(box_.KeyDown, this, &SizeField::key_down);
  handlers.connect(box_.LostFocus, this, &SizeField::lost_focus);
}

void SizeField::take(bool refocus) {
  const std::int16_t previous = size_;
  try {
    const std::int16_t v = platform::integer_value(box_.Text());
    if (const std::optional<QString> why = refusal(v)) {
      if (refocus) box_.SetFocus();
      show_message_(*why);
      return;
    }
    size_ = v;
    apply_();
  } catch (const platform::Failure&) {
    size_ = previous;  // a failed application leaves the earlier size
    if (refocus) box_.SetFocus();
    show_message_(failure_message(box_.Text()));
  }
}

void SizeField::set(std::int16_t size) {
  box_.SetText(platform::integer_to_text(size));
  take(false);
}

void SizeField::key_down(std::int16_t& KeyCode, std::int16_t) {
  if (KeyCode == platform::kKeyReturn) take(false);
}

void SizeField::lost_focus() { take(true); }

}  // namespace tolvane
