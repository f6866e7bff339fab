// The four size fields: a typed size takes effect on Enter and when the field is
// left; a refused text stays in the field, which keeps or regains the focus.
#include "form1.h"
#include "messages.h"
#include "platform/conversions.h"
#include "platform/failure.h"
#include "platform/key_codes.h"
#include "platform/text_box.h"

namespace tolvane {

using namespace messages;

namespace {

// Every matrix of the window has at most 181 x 181 = 32761 elements, which the
// library's 16-bit counts carry.
constexpr std::int16_t kMaxSize = 181;

// Why a size is refused, or nothing when it is accepted.
const QString* refusal(std::int16_t v) {
  if (v <= 0) return &kNotPositive;
  if (v > kMaxSize) return &kOutOfRange;
  return nullptr;
}

// The message for a size text that could not be read or applied: a number above the
// 16-bit range is as much too large as 182 is.
const QString& failure_message(const QString& text) {
  return platform::text_is_number_above_integers(text) ? kOutOfRange : kNotPositive;
}

}  // namespace

void Form1::SizeKeyDown(platform::TextBox& t, std::int16_t& size, const std::int16_t& KeyCode) {
  if (KeyCode != platform::kKeyReturn) return;
  const std::int16_t previous = size;
  try {
    const std::int16_t v = platform::integer_value(t.Text());
    if (const QString* why = refusal(v)) {
      show_message(*why);
      return;
    }
    size = v;
    setoper(st_.operation);
  } catch (const platform::Failure&) {
    size = previous;  // a failed application leaves the earlier size
    show_message(failure_message(t.Text()));
  }
}

void Form1::SizeLostFocus(platform::TextBox& t, std::int16_t& size) {
  const std::int16_t previous = size;
  try {
    const std::int16_t v = platform::integer_value(t.Text());
    if (const QString* why = refusal(v)) {
      t.SetFocus();
      show_message(*why);
      return;
    }
    size = v;
    setoper(st_.operation);
  } catch (const platform::Failure&) {
    size = previous;
    t.SetFocus();
    show_message(failure_message(t.Text()));
  }
}

void Form1::TextN_KeyDown(std::int16_t& KeyCode, std::int16_t) { SizeKeyDown(*TextN, st_.na, KeyCode); }
void Form1::TextM_KeyDown(std::int16_t& KeyCode, std::int16_t) { SizeKeyDown(*TextM, st_.ma, KeyCode); }
void Form1::TextN2_KeyDown(std::int16_t& KeyCode, std::int16_t) { SizeKeyDown(*TextN2, st_.nb, KeyCode); }
void Form1::TextM2_KeyDown(std::int16_t& KeyCode, std::int16_t) { SizeKeyDown(*TextM2, st_.mb, KeyCode); }
void Form1::TextN_LostFocus() { SizeLostFocus(*TextN, st_.na); }
void Form1::TextM_LostFocus() { SizeLostFocus(*TextM, st_.ma); }
void Form1::TextN2_LostFocus() { SizeLostFocus(*TextN2, st_.nb); }
void Form1::TextM2_LostFocus() { SizeLostFocus(*TextM2, st_.mb); }

}  // namespace tolvane
