#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorril/quorril.h"

namespace {

using quorril::MatrClass;
using quorril::Status;

constexpr std::int16_t kUntouched = 99;  // result before the call; stays unless the status is ok

struct Outcome {
  Status status;
  std::int16_t result;
  std::u16string s;
  std::u16string res;
};

Outcome Translate(std::u16string s, std::u16string res = u"junk") {
  MatrClass m;
  std::int16_t result = kUntouched;
  const Status status = m.StrToPost(s, res, result);
  return {status, result, s, res};
}

struct Case {
  std::u16string input;
  std::u16string s;    // the rewritten text
  std::u16string res;  // the postfix string, or the tokens written before the error
};

TEST(StrToPost, TranslatesWellFormedExpressions) {
  const std::vector<Case> cases = {
      {u"A+B*A-B", u"(A+B*A-B)", u"ABA*+B-"},
      {u"A", u"(A)", u"A"},
      {u"((A))", u"(((A)))", u"A"},
      {u"a+b", u"(A+B)", u"AB+"},
      {u"a*(a+b)", u"(A*(A+B))", u"AAB+*"},
      {u"A-B-A", u"(A-B-A)", u"AB-A-"},
      {u"A*B*A", u"(A*B*A)", u"AB*A*"},
      {u"A+B*A", u"(A+B*A)", u"ABA*+"},
      {u"A*B+A", u"(A*B+A)", u"AB*A+"},
      {u"A-B+A", u"(A-B+A)", u"AB-A+"},
      {u"a*b-(a+b)*b", u"(A*B-(A+B)*B)", u"AB*AB+B*-"},
      {u"(A+B)*(A-B)", u"((A+B)*(A-B))", u"AB+AB-*"},
      {u"A*(B*(A+B))-A", u"(A*(B*(A+B))-A)", u"ABAB+**A-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
    const Outcome out = Translate(c.input);
    EXPECT_EQ(out.status, Status::ok);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.s, c.s);
    EXPECT_EQ(out.res, c.res);
  }
}

TEST(StrToPost, RejectsMalformedExpressionsAfterRewriting) {
  const std::vector<Case> cases = {
      {u"A+B)", u"(A+B))", u"AB+"},
      {u"A)", u"(A))", u"A"},
      {u"A + B", u"(A + B)", u"A"},
      {u"a b", u"(A B)", u"A"},
      {u"2*A", u"(2*A)", u""},
      {u"A+C", u"(A+C)", u"A"},
      {u"-A", u"(-A)", u""},
      {u"A--B", u"(A--B)", u"A"},
      {u"AB", u"(AB)", u"A"},
      {u"A(B)", u"(A(B))", u"A"},
      {u"(A)(B)", u"((A)(B))", u"A"},
      {u"A+", u"(A+)", u"A"},
      {u"(A+)", u"((A+))", u"A"},
      {u"()", u"(())", u""},
      {u"(A", u"((A)", u"A"},
      {u"A+(B", u"(A+(B)", u"AB"},
      {u"A*B+(A", u"(A*B+(A)", u"AB*A"},
      // Look-alikes and characters that upper-case or read to something outside the
      // language: Cyrillic A and Ve, dotless i, long s, fullwidth a, a-umlaut, the
      // euro sign and a character the code page lacks (both read through the code
      // page as themselves or as "?"), a lone surrogate, a NUL.
      {u"\u0410+\u0412", u"(\u0410+\u0412)", u""},
      {u"A+\u0131", u"(A+I)", u"A"},
      {u"B*\u017f", u"(B*S)", u"B"},
      {u"\uff41", u"(\uff21)", u""},
      {u"A\u00e4", u"(A\u00c4)", u"A"},
      {u"A+\u20ac", u"(A+\u20ac)", u"A"},
      {u"A+\u4e00", u"(A+\u4e00)", u"A"},
      {u"A+?", u"(A+?)", u"A"},
      // Cyrillic Ve after a valid start: its code page byte 0xC2 is no operand, although its low
      // seven bits are "B".
      {u"A+\u0412", u"(A+\u0412)", u"A"},
      // Characters the code page lacks whose low byte is a character of the language: "Ł" (0x41
      // "A"), the asterism (0x42 "B"), "Ī" (0x2A "*"), and "ī", which upper-cases to "Ī".
      {u"\u0141", u"(\u0141)", u""},
      {u"A+\u2042", u"(A+\u2042)", u"A"},
      {u"A\u012aB", u"(A\u012aB)", u"A"},
      {u"B\u012bA", u"(B\u012aA)", u"B"},
      // ASCII letters other than a and b are upper-cased too, the last one included.
      {u"A+z", u"(A+Z)", u"A"},
      // The rewrite is the simple upper case of every code unit, whatever its script:
      // Cyrillic, Greek with iota subscript (one unit, not two), micro sign to Greek
      // Mu, y-diaeresis, circled and Roman-numeral letters; sharp s has none.
      {u"a+\u0430", u"(A+\u0410)", u"A"},
      {u"b*\u1f80", u"(B*\u1f88)", u"B"},
      {u"A+\u00b5", u"(A+\u039c)", u"A"},
      {u"\u00ff", u"(\u0178)", u""},
      {u"\u24d0+\u2170", u"(\u24b6+\u2160)", u""},
      {u"a\u00df", u"(A\u00df)", u"A"},
      {std::u16string(u"A+") + char16_t{0xD800}, std::u16string(u"(A+") + char16_t{0xD800} + u")", u"A"},
      {std::u16string(u"A\0+B", 4), std::u16string(u"(A\0+B)", 6), u"A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    const Outcome out = Translate(c.input);
    EXPECT_EQ(out.status, Status::ok);
    EXPECT_EQ(out.result, -1);
    EXPECT_EQ(out.s, c.s);
    EXPECT_EQ(out.res, c.res);
  }
}

TEST(StrToPost, EmptyTextYieldsZeroAndTouchesNothing) {
  const Outcome out = Translate(u"", u"kept");
  EXPECT_EQ(out.status, Status::ok);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.s, u"");
  EXPECT_EQ(out.res, u"kept");
}

// "A+A+...+A" of `length` characters (odd) and its postfix "AA+A+...".
std::u16string Chain(std::size_t length) {
  std::u16string s(u"A");
  while (s.size() < length) s += u"+A";
  return s;
}
std::u16string ChainPostfix(std::size_t length) {
  std::u16string s(u"A");
  for (std::size_t k = 1; k < length; k += 2) s += u"A+";
  return s;
}
// Texts joined by appending (GCC 12 at -O3 warns falsely on "literal" + string).
std::u16string Joined(std::initializer_list<std::u16string_view> parts) {
  std::u16string s;
  for (std::u16string_view part : parts) s += part;
  return s;
}

// The characters of the rewritten text (two more than the input) are counted with a
// 16-bit counter.
TEST(StrToPost, LongTextsAndTheSixteenBitCounter) {
  struct LongCase {
    std::size_t length;
    std::u16string input;
    Status status;
    std::optional<std::int16_t> result;  // nullopt: not written
    std::u16string res;
  };
  const std::vector<LongCase> cases = {
      {32763, Chain(32763), Status::ok, 1, ChainPostfix(32763)},
      {32764, Joined({u"(", Chain(32763)}), Status::ok, -1, ChainPostfix(32763)},  // handled in full, "(" left open
      {32765, Chain(32765), Status::overflow, std::nullopt, ChainPostfix(32765)},  // fails after the last ")"
      // A syntax error ends the scan before the counter steps past the end, also at the
      // last character.
      {32765, Joined({u"+", Chain(32763).substr(1), u"+A"}), Status::ok, -1, u""},
      {32765, Joined({Chain(32763), u")A"}), Status::ok, -1, ChainPostfix(32763)},
      {32765, Joined({u"(", Chain(32763), u"+"}), Status::ok, -1, ChainPostfix(32763)},
      // Longer texts fail before the scan, after s was rewritten and res emptied.
      {32766, Joined({Chain(32765), u"+"}), Status::overflow, std::nullopt, u""},
      {32766, Joined({u"+", Chain(32765)}), Status::overflow, std::nullopt, u""},
      {40000, Joined({u"(", Chain(39999)}), Status::overflow, std::nullopt, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases.data()) << ", " << c.length << " characters");
    ASSERT_EQ(c.input.size(), c.length);
    const Outcome out = Translate(c.input);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.result, c.result.value_or(kUntouched));
    EXPECT_EQ(out.s, Joined({u"(", c.input, u")"}));
    EXPECT_TRUE(out.res == c.res) << "res has " << out.res.size() << " characters, expected " << c.res.size();
  }
}

}  // namespace
