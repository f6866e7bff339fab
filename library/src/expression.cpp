// StrToPost: expression text to postfix string.
//
// One left-to-right pass joins a five-state syntax check with an operator stack
// (shunting-yard). The text is first rewritten as "(" + upper case + ")", so the last
// character is always ")" and flushes every pending operator.
//
// Each character is then read through the single-byte code page before it is
// classified. Upper case is the simple Unicode mapping of each code unit; of the
// mappings whose result is ASCII (a..z, U+0131 dotless i -> I, U+017F long s -> S)
// only a -> A and b -> B give a character of the language, and the code page turns
// every other non-ASCII character into itself or "?", so the operands are exactly a, b,
// A and B and the operators and parentheses are exactly themselves.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "checked.h"
#include "codepage.h"
#include "quorril/matr_class.h"
#include "upper_case.h"

namespace quorril {
namespace {

using detail::add16;
using detail::guarded;
using detail::read_through_cp1251;
using detail::simple_upper;
using detail::to16;

// What the last handled character was. Start, Open and Operator expect an operand or
// "("; Close and Operand expect an operator or ")".
enum class State { start, open, close, operand, op };

bool expects_operand(State state) { return state == State::start || state == State::open || state == State::op; }

bool is_operator(char16_t c) { return c == u'+' || c == u'-' || c == u'*'; }

char16_t pop(std::u16string& stack) {
  const char16_t top = stack.back();
  stack.pop_back();
  return top;
}

// ")": moves the pending operators down to the matching "(" and drops it. False when
// there is no "(" to match.
bool close(std::u16string& stack, std::u16string& res) {
  while (!stack.empty() && stack.back() != u'(') res += pop(stack);
  if (stack.empty()) return false;
  stack.pop_back();
  return true;
}

// An operator: an incoming "+" or "-" moves every pending operator down to the nearest
// "("; an incoming "*" moves only pending "*" operators.
void push_operator(char16_t c, std::u16string& stack, std::u16string& res) {
  while (!stack.empty() && stack.back() != u'(' && !(stack.back() != u'*' && c == u'*')) res += pop(stack);
  stack += c;
}

// Handles one character read through the code page; false on a syntax error.
bool step(char16_t c, State& state, std::u16string& stack, std::u16string& res) {
  if (expects_operand(state)) {
    if (c == u'(') {
      stack += c;
      state = State::open;
    } else if (c == u'A' || c == u'B') {
      res += c;
      state = State::operand;
    } else {
      return false;
    }
  } else {
    if (c == u')') {
      if (!close(stack, res)) return false;
      state = State::close;
    } else if (is_operator(c)) {
      push_operator(c, stack, res);
      state = State::op;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

Status MatrClass::StrToPost(std::u16string& s, std::u16string& res, std::int16_t& result) {
  return guarded([&] {
    if (s.empty()) {
      result = 0;
      return;
    }
    std::u16string rewritten;
    rewritten.reserve(s.size() + 2);
    rewritten += u'(';
    for (const char16_t c : s) rewritten += simple_upper(c);
    rewritten += u')';
    s = std::move(rewritten);
    res.clear();

    std::u16string stack;
    State state = State::start;
    // A 16-bit counter walks the rewritten text from 1 to its length: a length above
    // 32767 fails as the bound is formed, and a length of exactly 32767 fails when the
    // counter steps past the last character.
    const std::int16_t length = to16(static_cast<std::int32_t>(std::min<std::size_t>(s.size(), INT32_MAX)));
    for (std::int16_t i = 1; i <= length; i = add16(i, 1)) {
      const char16_t c = read_through_cp1251(s[static_cast<std::size_t>(i - 1)]);
      if (!step(c, state, stack, res)) {
        result = -1;
        return;
      }
    }
    result = stack.empty() ? 1 : -1;
  });
}

}  // namespace quorril
