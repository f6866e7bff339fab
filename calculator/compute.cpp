// The "=" command: reads A and B from the grids, calls the library for the current
// operation and shows its outcome.
#include <QString>
#include <algorithm>
#include <optional>
#include <quorril/quorril.h>
#include <string>

#include "form1.h"
#include "form1_accessibility.h"
#include "messages.h"
#include "order_bounds.h"
#include "platform/checked16.h"
#include "platform/controls.h"
#include "platform/conversions.h"
#include "platform/flex_grid.h"
#include "platform/message_box.h"
#include "platform/text_box.h"

namespace tolvane {

using namespace messages;

namespace {

using quorril::FlatMatrix;
using quorril::Status;

constexpr std::int16_t kResultWidth = 1000;  // twips

// An array for a matrix of `elements` elements with the one spare element.
FlatMatrix allocate(std::int16_t elements) { return FlatMatrix(static_cast<std::size_t>(std::max(0, int{elements})) + 1); }

// Reads the n x m matrix of the grid's cells (1.., 1..) into a. False when a cell
// does not hold a 16-bit number, which the cell editor never lets in.
bool read_matrix(const platform::FlexGrid& grid, std::int16_t n, std::int16_t m, FlatMatrix& a) {
  if (grid.Rows() <= n || grid.Cols() <= m) return false;
  std::size_t k = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const std::optional<std::int16_t> value = platform::text_to_integer(grid.TextMatrix(i + 1, j + 1));
      if (!value) return false;
      a[k++] = static_cast<float>(*value);
    }
  }
  return true;
}

std::u16string to_u16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

void Form1::show_message(const QString& text) { platform::message_box(form_.get(), kTitle, text); }

// The matrices of one press: A and B as read from the grids, and room for the result.
struct Form1::Operands {
  FlatMatrix a, b, c;
};

// What the library gave for one press.
struct Form1::Outcome {
  Status status = Status::ok;
  float det = 0;
  std::int16_t inverse_result = 0;  // obrat_matr: -1 without inverse
  std::int16_t parse_result = 0;    // StrToPost: 1, 0 (empty) or -1 (malformed)
  std::int16_t eval_result = 0;     // CalcPost: 1 or -1 (sizes that do not fit)
};

void Form1::Command1_Click() {
  Operands m;
  if (!read_operands(m)) return;
  const std::optional<Outcome> outcome = call_library(m);
  if (outcome) show_outcome(*outcome, m.c);
}

bool Form1::read_operands(Operands& m) {
  const std::int16_t op = st_.operation;
  if (op == Expression) {
    st_.nc = std::max(st_.na, st_.nb);
    st_.mc = std::max(st_.ma, st_.mb);
  }
  if ((op == Determinant && st_.na > kMaxDeterminantOrder) || (op == Inverse && st_.na > kMaxInverseOrder)) {
    show_message(kOrderTooLarge);
    return false;
  }
  std::int16_t size_a = 0, size_b = 0, size_c = 0;
  try {
    size_a = platform::mul16(st_.na, st_.ma);
    size_b = platform::mul16(st_.nb, st_.mb);
    size_c = platform::mul16(st_.nc, st_.mc);
  } catch (const platform::Failure&) {
    show_message(kOverflow);
    return false;
  }
  m.a = allocate(size_a);
  m.b = allocate(size_b);
  m.c = allocate(size_c);
  if (!read_matrix(*Grid1, st_.na, st_.ma, m.a) || !read_matrix(*Grid2, st_.nb, st_.mb, m.b)) {
    show_message(kNotANumber);
    return false;
  }
  return true;
}

std::optional<Form1::Outcome> Form1::call_library(Operands& m) {
  quorril::MatrClass lib;
  Outcome out;
  switch (st_.operation) {
    case Addition: out.status = lib.sum_matr(m.a, m.b, m.c, st_.na, st_.ma); break;
    case Subtraction: out.status = lib.razn_matr(m.a, m.b, m.c, st_.na, st_.ma); break;
    case Multiplication: out.status = lib.umn_matr(m.a, m.b, m.c, st_.na, st_.ma, st_.mb); break;
    case Determinant: out.status = lib.det_matr(m.a, st_.na, out.det); break;
    case Inverse: out.status = lib.obrat_matr(m.a, m.c, st_.na, out.inverse_result); break;
    case Expression: {
      // The library gets a copy, so nothing it does to its argument reaches the box.
      std::u16string text = to_u16(TextExpr->Text());
      std::u16string postfix;
      out.status = lib.StrToPost(text, postfix, out.parse_result);
      if (out.status == Status::ok && out.parse_result > 0)
        out.status = lib.CalcPost(postfix, m.a, m.b, m.c, st_.na, st_.ma, st_.nb, st_.mb, st_.nc, st_.mc,
                                  out.eval_result);
      break;
    }
    default: return std::nullopt;  // no operation chosen
  }
  return out;
}

void Form1::show_outcome(const Outcome& out, const FlatMatrix& c) {
  const std::int16_t op = st_.operation;
  if (out.status != Status::ok) {
    show_message(out.status == Status::overflow ? kOverflow : kComputeFailed);
    return;
  }
  if (op == Expression && (out.parse_result <= 0 || out.eval_result <= 0)) {
    show_message(out.parse_result > 0 ? kBadDimensions : kBadExpression);
    return;
  }
  if (op == Determinant) {
    // A determinant beyond the 16-bit range is shown in the float form instead.
    const std::optional<std::int16_t> shown = platform::float_to_integer(out.det);
    LabelDet->SetCaption(shown ? platform::integer_to_text(*shown) : platform::float_to_text(out.det));
    Grid3->SetVisible(false);
    FrameDet->SetVisible(true);
    FrameObrat->SetVisible(false);
    announce_label(*LabelDet);
    return;
  }
  if (op == Inverse && out.inverse_result < 0) {
    Grid3->SetVisible(false);
    FrameDet->SetVisible(false);
    FrameObrat->SetVisible(true);
    announce_label(*Label5);
    return;
  }

  platform::FlexGrid::Batch batch(*Grid3);
  Range(*Grid3, st_.nc, st_.mc, kResultWidth);
  std::size_t k = 0;
  for (int i = 0; i < st_.nc; ++i) {
    for (int j = 0; j < st_.mc && k < c.size(); ++j)
      Grid3->SetTextMatrix(i + 1, j + 1, platform::float_to_text(c[k++]));
  }
  Grid3->SetVisible(true);
  announce_result(*Grid3);
}

}  // namespace tolvane
