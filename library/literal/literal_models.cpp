/*
 * Works out matrix sums, products, minors, determinants and inverses, and translates and evaluates
 * postfix expressions, one element or character at a time. Failures travel as a thrown Failed: the
 * checked helpers raise it, run turns it into the returned Status, and nested raises a callee's
 * bad status again in its caller. The inverse calls the determinant, which cuts minors and calls
 * itself on them; the evaluator calls the sum, difference and product. The two translators use no
 * Status: one follows a recursive grammar, the other a state table.
 */
#include "literal_models.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace literal {
namespace {

struct Failed {
  Status status;
};

[[noreturn]] void fail(Status status) { throw Failed{status}; }

// A long holds the sum, difference or product of two 16-bit values without overflow, so the range
// test sees the exact result: 181 * 181 = 32761 passes, 182 * 182 = 33124 fails.
std::int16_t narrow(long value) {
  if (value < -32768 || value > 32767) fail(Status::overflow);
  return static_cast<std::int16_t>(value);
}
std::int16_t add(std::int16_t x, std::int16_t y) { return narrow(long{x} + y); }
std::int16_t sub(std::int16_t x, std::int16_t y) { return narrow(long{x} - y); }
std::int16_t mul(std::int16_t x, std::int16_t y) { return narrow(long{x} * y); }

float& element(FlatMatrix& m, long index) {
  if (!m.allocated() || index < 0 || static_cast<unsigned long>(index) >= m.size()) fail(Status::index_out_of_range);
  return m[static_cast<std::size_t>(index)];
}

// The test comes after the rounding, because a finite double can still leave the float range: 3e38
// + 3e38 becomes infinity here. The target then keeps the non-finite value while the failure is
// thrown.
void store(float& target, double value) {
  target = static_cast<float>(value);
  if (!std::isfinite(target)) fail(Status::overflow);
}

void nested(Status status) {
  if (status != Status::ok) fail(status);
}

// Only Failed is caught; an exception such as a failed allocation passes through to the caller.
// What the body wrote before it failed stays written.
template <class Body>
Status run(Body body) {
  try {
    body();
    return Status::ok;
  } catch (const Failed& failed) {
    return failed.status;
  }
}

// Both operands are read before the element is stored, so c may be a or b. A count of 0 makes last
// -1 and touches nothing.
Status elementwise(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m, double sign) {
  return run([&] {
    const std::int16_t last = sub(mul(n, m), 1);
    for (long i = 0; i <= last; ++i) {
      const double x = element(a, i);
      const double y = element(b, i);
      float& target = element(c, i);
      store(target, x + sign * y);
    }
  });
}

// The operand stack of the postfix evaluation: 31 slots of d + 1 elements each (none when
// d < 0), every access tested.
struct Slots {
  explicit Slots(std::int16_t d) : width(d >= 0 ? d + 1 : 0) {
    for (auto& slot : elements) slot.assign(static_cast<std::size_t>(width), 0.0f);
  }
  float& at(long slot, long index) {
    if (slot < 0 || slot > 30 || index < 0 || index >= width) fail(Status::index_out_of_range);
    return elements[static_cast<std::size_t>(slot)][static_cast<std::size_t>(index)];
  }
  // An operator that finds fewer than two operands asks for a negative slot and fails here or in
  // cols_of.
  std::int16_t& rows_of(long slot) {
    if (slot < 0 || slot > 30) fail(Status::index_out_of_range);
    return rows[static_cast<std::size_t>(slot)];
  }
  std::int16_t& cols_of(long slot) {
    if (slot < 0 || slot > 30) fail(Status::index_out_of_range);
    return cols[static_cast<std::size_t>(slot)];
  }

  long width;
  std::array<std::vector<float>, 31> elements;
  std::array<std::int16_t, 31> rows{};
  std::array<std::int16_t, 31> cols{};
};

// Elements 0 to count - 1, each read from its source before it is written to its target.
template <class Source, class Target>
void copy(std::int16_t count, Source source, Target target) {
  // Counts below 1 copy nothing, except -32768, which has no 16-bit predecessor and fails with
  // overflow.
  const std::int16_t last = sub(count, 1);
  for (long i = 0; i <= last; ++i) {
    const float value = source(i);
    target(i) = value;
  }
}

}  // namespace

Status sum_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m) {
  return elementwise(a, b, c, n, m, 1.0);
}

Status razn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t n, std::int16_t m) {
  return elementwise(a, b, c, n, m, -1.0);
}

Status umn_matr(FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma, std::int16_t mb) {
  return run([&] {
    // A last index is at most 32766, so the 16-bit counter can step past it without wrapping.
    const std::int16_t rows_last = sub(na, 1);
    for (std::int16_t i = 0; i <= rows_last; ++i) {
      const std::int16_t cols_last = sub(mb, 1);
      for (std::int16_t j = 0; j <= cols_last; ++j) {
        float s = 0.0f;
        const std::int16_t terms_last = sub(ma, 1);
        for (std::int16_t k = 0; k <= terms_last; ++k) {
          const double x = element(a, add(mul(i, ma), k));
          const double y = element(b, add(mul(k, mb), j));
          // The sum is rounded to 32 bits after every term, so the order of terms shows in the
          // bits: adding 1 twice to 16777216 leaves 16777216, where a double sum would reach
          // 16777218.
          store(s, x * y + s);
        }
        // With c sharing an array with a or b, later sums would read elements already replaced
        // here. When ma is 0 no term runs and the element becomes 0.
        element(c, add(mul(i, mb), j)) = s;
      }
    }
  });
}

Status zn(std::int16_t x, std::int16_t y, std::int16_t& result) {
  std::int16_t sign = 0;
  // Comparing the remainder with 0 also suits negative sums, whose odd remainder is -1. The sum
  // itself can overflow, as for 32767 and 1.
  const Status status = run([&] { sign = add(x, y) % 2 == 0 ? 1 : -1; });
  if (status == Status::ok) result = sign;
  return status;
}

Status Mij(std::int16_t i, std::int16_t j, FlatMatrix& m1, FlatMatrix& m2, std::int16_t n) {
  return run([&] {
    const std::int16_t last = sub(n, 1);
    for (std::int16_t k = 0; k <= last; ++k) {
      for (std::int16_t l = 0; l <= last; ++l) {
        if (k == i || l == j) continue;
        // Rows and columns past the removed ones move up by one. For n = 3, i = 0, j = 1, element
        // 8 (k = 2, l = 2) gets r = 1, c = 1 and lands at 2 * 1 + 1 = 3.
        const std::int16_t r = k > i ? sub(k, 1) : k;
        const std::int16_t c = l > j ? sub(l, 1) : l;
        const float& from = element(m1, add(mul(k, n), l));
        float& to = element(m2, add(mul(last, r), c));
        // Copies the bits as they are, without the finiteness test of store.
        std::memcpy(&to, &from, sizeof to);
      }
    }
  });
}

Status det_matr(FlatMatrix& a, std::int16_t n, float& result) {
  float s = 0.0f;
  const Status status = run([&] {
    if (n == 1) {
      s = element(a, 0);
      return;
    }
    // Squaring the order of the minor limits n: 182 gives 32761 and passes, 183 gives 33124 and
    // fails before any minor is cut. Order 0 gets through, runs no term and yields 0.
    const std::int16_t upper = mul(sub(n, 1), sub(n, 1));
    FlatMatrix t(static_cast<std::size_t>(upper) + 1);
    const std::int16_t last = sub(n, 1);
    for (std::int16_t i = 0; i <= last; ++i) {
      nested(Mij(i, 0, a, t, n));
      std::int16_t z = 0;
      nested(zn(i, 0, z));
      float d = 0.0f;
      // The minor is evaluated even when its element is 0, so an overflow inside it still fails
      // the whole call.
      nested(det_matr(t, sub(n, 1), d));
      // The product of two floats is exact in double, so rounding happens only in the sum and its
      // store. For {2, 1, 0, 1, 3, 1, 0, 1, 4} the minors are 11, 4 and 1, and s runs 22, 18, 18.
      const double term = double{element(a, long{n} * i)} * static_cast<float>(z) * d;
      store(s, term + s);
    }
  });
  if (status == Status::ok) result = s;
  return status;
}

Status obrat_matr(FlatMatrix& a, FlatMatrix& b, std::int16_t n, std::int16_t& result) {
  std::int16_t outcome = 0;
  const Status status = run([&] {
    const std::int16_t upper = mul(sub(n, 1), sub(n, 1));
    FlatMatrix t(static_cast<std::size_t>(upper) + 1);
    float d = 0.0f;
    nested(det_matr(a, n, d));
    // A zero determinant ends the body normally, so the status is ok and result becomes -1 before
    // b is touched.
    if (d == 0.0f) {
      outcome = -1;
      return;
    }
    for (std::int16_t i = 0; i <= sub(n, 1); ++i) {
      for (std::int16_t j = 0; j <= sub(n, 1); ++j) {
        nested(Mij(i, j, a, t, n));
        // The minor of an order 1 matrix is empty and counts as 1; det_matr would give 0 for order
        // 0.
        float m = 1.0f;
        if (n != 1) nested(det_matr(t, sub(n, 1), m));
        std::int16_t z = 0;
        nested(zn(i, j, z));
        // The indices are swapped, since the inverse takes the transposed cofactors. For {4, 7, 2,
        // 6}, d = 10 and the minor at i = 0, j = 1 is 2, so b[2] = -0.2. Later minors are still
        // cut from a, so b must not share its array.
        float& target = element(b, long{n} * j + i);
        store(target, double{static_cast<float>(z)} * m / d);
      }
    }
    outcome = 1;
  });
  if (status == Status::ok) result = outcome;
  return status;
}

Status CalcPost(const std::u16string& s, FlatMatrix& a, FlatMatrix& b, FlatMatrix& c, std::int16_t na, std::int16_t ma,
                std::int16_t nb, std::int16_t mb, std::int16_t& nc, std::int16_t& mc, std::int16_t& result) {
  std::int16_t outcome = 0;
  const Status status = run([&] {
    const std::int16_t d = mul(nc, mc);
    Slots stack(d);
    const std::size_t scratch = d >= 0 ? static_cast<std::size_t>(d) + 1 : 0;
    FlatMatrix left(scratch), right(scratch), combined(scratch);
    // h is the next free slot. In "AB+", A fills slot 0 and B slot 1; the operator leaves its
    // result in slot 0 and h at 1.
    std::int16_t h = 0;

    if (s.size() > 32767) fail(Status::overflow);
    for (const char16_t token : s) {
      if (token == u'A' || token == u'B') {
        FlatMatrix& m = token == u'A' ? a : b;
        const std::int16_t rows = token == u'A' ? na : nb;
        const std::int16_t cols = token == u'A' ? ma : mb;
        copy(
            mul(rows, cols), [&](long i) { return element(m, i); }, [&](long i) -> float& { return stack.at(h, i); });
        stack.rows_of(h) = rows;
        stack.cols_of(h) = cols;
        h = add(h, 1);
      } else if (token == u'+' || token == u'-' || token == u'*') {
        const std::int16_t l = sub(h, 2);
        const std::int16_t r = sub(h, 1);
        const bool fits = token == u'*' ? stack.cols_of(l) == stack.rows_of(r)
                                        : stack.rows_of(l) == stack.rows_of(r) && stack.cols_of(l) == stack.cols_of(r);
        if (!fits) {
          // Unfitting sizes are an outcome, not a failure: the status stays ok, and c, nc and mc
          // keep their values.
          outcome = -1;
          return;
        }
        const auto to_scratch = [&](FlatMatrix& target, std::int16_t slot) {
          copy(
              mul(stack.rows_of(slot), stack.cols_of(slot)), [&](long i) { return stack.at(slot, i); },
              [&](long i) -> float& { return element(target, i); });
        };
        to_scratch(left, l);
        to_scratch(right, r);
        std::int16_t count = 0;
        if (token == u'*') {
          nested(umn_matr(left, right, combined, stack.rows_of(l), stack.cols_of(l), stack.cols_of(r)));
          count = mul(stack.rows_of(l), stack.cols_of(r));
        } else {
          const std::int16_t rows = stack.rows_of(r);
          const std::int16_t cols = stack.cols_of(r);
          nested(token == u'+' ? sum_matr(left, right, combined, rows, cols)
                               : razn_matr(left, right, combined, rows, cols));
          count = mul(rows, cols);
        }
        copy(
            count, [&](long i) { return element(combined, i); }, [&](long i) -> float& { return stack.at(l, i); });
        // A product has the rows of the left operand, already in place, and the columns of the
        // right. This must follow the multiplication, which still needs the left operand's own
        // column count.
        if (token == u'*') stack.cols_of(l) = stack.cols_of(r);
        h = sub(h, 1);
      }
    }
    // The 16-bit character counter steps past the last character of a 32767-character string.
    if (s.size() == 32767) fail(Status::overflow);

    // With no operand on the stack, as for an empty string, top is -1 and the next line fails with
    // index_out_of_range.
    const std::int16_t top = sub(h, 1);
    const std::int16_t rows = stack.rows_of(top);
    const std::int16_t cols = stack.cols_of(top);
    nc = rows;
    mc = cols;
    copy(
        mul(rows, cols), [&](long i) { return stack.at(top, i); }, [&](long i) -> float& { return element(c, i); });
    outcome = 1;
  });
  if (status == Status::ok) result = outcome;
  return status;
}

namespace {

// A sum is made of products, a product of atoms, and an atom is a letter or a sum in parentheses,
// which makes "*" bind tighter. Operators are written after their right operand: A*(A+B) gives
// AAB+*, and A-B-A gives AB-A-. A method that returns false may leave partial output.
struct Descent {
  const std::u16string& text;
  std::u16string& out;
  std::size_t pos = 0;

  // False at the end of the text, so the parsing methods need no end test of their own.
  bool at(char16_t c) const { return pos < text.size() && text[pos] == c; }

  bool atom() {
    if (at(u'A') || at(u'B')) {
      out += text[pos++];
      return true;
    }
    if (!at(u'(')) return false;
    ++pos;
    if (!sum() || !at(u')')) return false;
    ++pos;
    return true;
  }
  bool product() {
    if (!atom()) return false;
    while (at(u'*')) {
      ++pos;
      if (!atom()) return false;
      out += u'*';
    }
    return true;
  }
  bool sum() {
    if (!product()) return false;
    while (at(u'+') || at(u'-')) {
      // The operator is kept aside because product moves pos on before it can be written.
      const char16_t op = text[pos++];
      if (!product()) return false;
      out += op;
    }
    return true;
  }
};

}  // namespace

// The two strings must be different objects, since postfix is cleared first. The position test
// rejects leftovers: in "A)" the sum succeeds but stops at 1 of 2 characters.
bool postfix_by_grammar(const std::u16string& text, std::u16string& postfix) {
  postfix.clear();
  Descent descent{text, postfix};
  return descent.sum() && descent.pos == text.size();
}

namespace {

// The classes of the scanned characters and the scanner's moves, as the transition
// table of the expression language lists them (rows: the states 0 to 4).
enum Class { kOpen, kClose, kOperand, kOperator, kOther };
// The trailing underscores keep these names apart from those of Class, as both enums put their
// names in the same scope.
enum Move { kError, kPush, kClose_, kAppend, kOperator_ };

Class class_of(char16_t c) {
  switch (c) {
    case u'(': return kOpen;
    case u')': return kClose;
    case u'A':
    case u'B': return kOperand;
    case u'+':
    case u'-':
    case u'*': return kOperator;
    default: return kOther;
  }
}

struct Transition {
  Move move;
  int next;
};

// The columns follow the order of Class, whose values index them directly.
constexpr Transition kTable[5][5] = {
    // "("          ")"              "A"/"B"          operator             other
    {{kPush, 1}, {kError, 0}, {kAppend, 3}, {kError, 0}, {kError, 0}},       // 0: start
    {{kPush, 1}, {kError, 0}, {kAppend, 3}, {kError, 0}, {kError, 0}},       // 1: after "("
    {{kError, 0}, {kClose_, 2}, {kError, 0}, {kOperator_, 4}, {kError, 0}},  // 2: after ")"
    {{kError, 0}, {kClose_, 2}, {kError, 0}, {kOperator_, 4}, {kError, 0}},  // 3: after an operand
    {{kPush, 1}, {kError, 0}, {kAppend, 3}, {kError, 0}, {kError, 0}},       // 4: after an operator
};

// How tightly an operator binds: a pending operator leaves the stack for an
// incoming one that binds no tighter than it ("*" above "+" and "-").
int binding(char16_t op) { return op == u'*' ? 2 : 1; }

}  // namespace

// Expects upper-case text wrapped in parentheses, because only a ")" or a later operator moves
// operators to the output. "(A+B)" gives AB+ and 1, while a bare "A+B" leaves "+" on the stack and
// returns -1.
std::int16_t postfix_by_scan(const std::u16string& rewritten, std::u16string& res) {
  std::u16string stack;
  res.clear();
  int state = 0;
  for (const char16_t c : rewritten) {
    const Transition t = kTable[state][class_of(c)];
    switch (t.move) {
      case kError: return -1;
      case kPush: stack.push_back(c); break;
      case kAppend: res.push_back(c); break;
      case kClose_:
        // the operators down to the nearest "(" go to the output, top first; a ")"
        // that finds no "(" under them is an error
        for (; !stack.empty() && stack.back() != u'('; stack.pop_back()) res.push_back(stack.back());
        if (stack.empty()) return -1;
        stack.pop_back();
        break;
      case kOperator_:
        // Equal binding also pops, which groups from the left: "(A-B-A)" gives AB-A-. In "(A+B*A)"
        // the "+" stays below the "*", giving ABA*+.
        while (!stack.empty() && stack.back() != u'(' && binding(stack.back()) >= binding(c)) {
          res.push_back(stack.back());
          stack.pop_back();
        }
        stack.push_back(c);
        break;
    }
    state = t.next;
  }
  // The state needs no test: a text that ends after "(" or an operator still has that character on
  // the stack.
  return stack.empty() ? 1 : -1;
}

// Counts the det_matr calls for one determinant of order n: one for itself and k times those of
// order k - 1, so orders 1 to 4 take 1, 3, 10 and 41. The count grows factorially, hence the
// double.
double expansion_calls(int n) {
  double calls = 1;
  for (int k = 2; k <= n; ++k) calls = 1 + k * calls;
  return calls;
}

}  // namespace literal
