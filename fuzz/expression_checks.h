#pragma once

// The checks of StrToPost and CalcPost that both fuzz targets run: the library's answer
// against the slow models of literal_models.h and against the rules of the postfix format.

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <string>

#include "fuzz_check.h"
#include "literal_models.h"

namespace fuzz {

inline bool is_token(char16_t c) { return c == u'A' || c == u'B' || c == u'+' || c == u'-' || c == u'*'; }

// The simple upper case of one UTF-16 code unit, as the C library knows it (its C.UTF-8
// locale carries the same Unicode version's simple mappings). Surrogates and characters
// whose upper case lies outside the 16-bit range stay as they are.
inline char16_t expected_upper(char16_t c) {
  static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  FUZZ_CHECK(utf8);
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const std::wint_t upper = std::towupper(c);
  return upper > 0xFFFF ? c : static_cast<char16_t>(upper);
}

// A postfix string that evaluates to one matrix: operands minus operators at least 1 after
// every token and exactly 1 at the end, and nothing but the five tokens.
inline bool well_formed_postfix(const std::u16string& postfix) {
  int depth = 0;
  for (const char16_t c : postfix) {
    if (!is_token(c)) return false;
    depth += (c == u'A' || c == u'B') ? 1 : -1;
    if (depth < 1) return false;
  }
  return depth == 1;
}

// The most matrices the evaluation of a postfix string holds at once.
inline int stack_depth(const std::u16string& postfix) {
  int depth = 0;
  int most = 0;
  for (const char16_t c : postfix) {
    depth += (c == u'A' || c == u'B') ? 1 : (c == u'+' || c == u'-' || c == u'*') ? -1 : 0;
    if (depth > most) most = depth;
  }
  return most;
}

struct Translation {
  std::int16_t result = kUnsetOutput;
  std::u16string postfix;
};

// StrToPost on `text`: result 0 only for the empty text (nothing touched), otherwise s
// rewritten as "(" + upper case + ")" and result and res as both models give them.
inline Translation check_str_to_post(const std::u16string& text) {
  const std::u16string untouched = u"\uFFFF-untouched";
  std::u16string s = text;
  Translation got{kUnsetOutput, untouched};
  const quorril::Status status = quorril::MatrClass{}.StrToPost(s, got.postfix, got.result);
  FUZZ_CHECK(known_status(status));
  // Texts this short are always scanned to the end: the 16-bit counter cannot overflow.
  FUZZ_CHECK(text.size() > 32000 || status == quorril::Status::ok);
  if (status != quorril::Status::ok) {
    FUZZ_CHECK(got.result == kUnsetOutput);
    return got;
  }
  FUZZ_CHECK(got.result == 1 || got.result == -1 || got.result == 0);
  if (text.empty()) {
    FUZZ_CHECK(got.result == 0 && s.empty() && got.postfix == untouched);
    return got;
  }
  FUZZ_CHECK(got.result != 0);

  std::u16string upper;
  for (const char16_t c : text) upper += expected_upper(c);
  FUZZ_CHECK(s == u"(" + upper + u")");

  std::u16string scanned;
  FUZZ_CHECK(literal::postfix_by_scan(s, scanned) == got.result);
  FUZZ_CHECK(got.postfix == scanned);
  for (const char16_t c : got.postfix) FUZZ_CHECK(is_token(c));

  std::u16string parsed;
  FUZZ_CHECK(literal::postfix_by_grammar(upper, parsed) == (got.result == 1));
  if (got.result == 1) {
    FUZZ_CHECK(got.postfix == parsed);
    FUZZ_CHECK(well_formed_postfix(got.postfix));
  }
  return got;
}

struct Evaluation {
  std::u16string s;
  quorril::FlatMatrix a, b, c;
  std::int16_t na = 0, ma = 0, nb = 0, mb = 0, nc = 0, mc = 0;
};

// The elements of c that a result of nc x mc rows and columns occupies: the 16-bit product,
// when it is positive.
inline std::size_t result_elements(std::int16_t nc, std::int16_t mc) {
  const long count = long{nc} * mc;
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// CalcPost on a copy of `start`: the inputs stay as they were, a result of -1 leaves c, nc and
// mc alone, a result of 1 leaves the elements of c past the result alone, and status, result,
// nc, mc and every element of c are those of the model. Returns the status.
inline quorril::Status check_calc_post(const Evaluation& start) {
  Evaluation got = start;
  std::int16_t result = kUnsetOutput;
  const quorril::Status status =
      quorril::MatrClass{}.CalcPost(got.s, got.a, got.b, got.c, got.na, got.ma, got.nb, got.mb, got.nc, got.mc, result);
  FUZZ_CHECK(known_status(status));
  FUZZ_CHECK(got.s == start.s);
  FUZZ_CHECK(untouched_from(start.a, got.a, 0) && untouched_from(start.b, got.b, 0));
  FUZZ_CHECK(got.na == start.na && got.ma == start.ma && got.nb == start.nb && got.mb == start.mb);
  if (status == quorril::Status::ok) {
    FUZZ_CHECK(result == 1 || result == -1);
    if (result == -1) {
      FUZZ_CHECK(got.nc == start.nc && got.mc == start.mc);
      FUZZ_CHECK(untouched_from(start.c, got.c, 0));
    } else {
      FUZZ_CHECK(untouched_from(start.c, got.c, result_elements(got.nc, got.mc)));
    }
  } else {
    FUZZ_CHECK(result == kUnsetOutput);
  }

  Evaluation want = start;
  std::int16_t want_result = kUnsetOutput;
  const quorril::Status want_status = literal::CalcPost(want.s, want.a, want.b, want.c, want.na, want.ma, want.nb,
                                                        want.mb, want.nc, want.mc, want_result);
  FUZZ_CHECK(status == want_status);
  FUZZ_CHECK(result == want_result);
  FUZZ_CHECK(got.nc == want.nc && got.mc == want.mc);
  FUZZ_CHECK(same_array(got.c, want.c));
  return status;
}

}  // namespace fuzz
