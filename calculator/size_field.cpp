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

SizeField::SizeField(platform::TextBox& box, std::function<void(std::int16_t)> apply,
                     std::function<void(const QString&)> show_message)
    : box_(box), apply_(std::move(apply)), show_message_(std::move(show_message)) {}

void SizeField::connect(platform::HandlerScope& handlers) {
  handlers.connect(box_.KeyDown, this, &SizeField::key_down);
  handlers.connect(box_.LostFocus, this, &SizeField::lost_focus);
}

void SizeField::take(bool refocus) {
  const std::optional<std::int16_t> v = platform::text_to_integer(box_.Text());
  const std::optional<QString> why = v ? refusal(*v) : std::optional<QString>(failure_message(box_.Text()));
  if (!why) {
    try {
      apply_(*v);
      return;
    } catch (const platform::Failure&) {
      // A size the window cannot take leaves it as it was.
    }
  }
  if (refocus) box_.SetFocus();
  show_message_(why.value_or(failure_message(box_.Text())));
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
