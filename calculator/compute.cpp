// The "=" command: reads A and B from the grids, calls the library for the current
// operation and shows its outcome.
#include <QString>
#include <algorithm>
#include <optional>
#include <quorril/quorril.h>
#include <string>

#include "form1_accessibility.h"
#include "form1.h"
#include "messages.h"
#include "order_bounds.h"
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

// The product of two sizes in 16-bit arithmetic, or nothing when it overflows.
std::optional<std::int16_t> product16(std::int16_t a, std::int16_t b) {
  const long p = long{a} * long{b};
  if (p < INT16_MIN || p > INT16_MAX) return std::nullopt;
  return static_cast<std::int16_t>(p);
}

// An array for a matrix of `elements` elements with the one spare element.
FlatMatrix allocate(std::int16_t elements) { return FlatMatrix(static_cast<std::size_t>(std::max(0, int{elements})) + 1); }

// A cell's text as a 16-bit integer. Plain integers such as "0" or "-12", which
// nearly every cell holds, are read directly; they read the same in every locale.
std::optional<std::int16_t> cell_value(const QString& text) {
  const qsizetype n = text.size();
  const qsizetype start = (n > 0 && text.at(0) == u'-') ? 1 : 0;
  if (n - start >= 1 && n - start <= 5) {
    long value = 0;
    bool digits = true;
    for (qsizetype i = start; i < n && digits; ++i) {
      const char16_t ch = text.at(i).unicode();
      digits = ch >= u'0' && ch <= u'9';
      value = value * 10 + (ch - u'0');
    }
    if (digits) {
      if (start == 1) value = -value;
      if (value >= INT16_MIN && value <= INT16_MAX) return static_cast<std::int16_t>(value);
      return std::nullopt;
    }
  }
  return platform::text_to_integer(text);
}

// An element of the result as text. Whole values below ten million are plain
// integers, which is what the general form gives for them.
QString element_text(float value) {
  if (value > -1e7f && value < 1e7f && value == static_cast<float>(static_cast<long>(value)))
    return QString::number(static_cast<long>(value));
  return platform::float_to_text(value);
}

// Reads the n x m matrix of the grid's cells (1.., 1..) into a. False when a cell
// does not hold a 16-bit number, which the cell editor never lets in.
bool read_matrix(const platform::FlexGrid& grid, std::int16_t n, std::int16_t m, FlatMatrix& a) {
  if (grid.Rows() <= n || grid.Cols() <= m) return false;
  std::size_t k = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const std::optional<std::int16_t> value = cell_value(grid.TextMatrix(i + 1, j + 1));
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

void Form1::Command1_Click() {
  const std::int16_t op = st_.operation;
  if (op == Expression) {
    st_.nc = std::max(st_.na, st_.nb);
    st_.mc = std::max(st_.ma, st_.mb);
  }
  if ((op == Determinant && st_.na > kMaxDeterminantOrder) || (op == Inverse && st_.na > kMaxInverseOrder)) {
    show_message(kOrderTooLarge);
    return;
  }

  const std::optional<std::int16_t> size_a = product16(st_.na, st_.ma);
  const std::optional<std::int16_t> size_b = product16(st_.nb, st_.mb);
  const std::optional<std::int16_t> size_c = product16(st_.nc, st_.mc);
  if (!size_a || !size_b || !size_c) {
    show_message(kOverflow);
    return;
  }
  FlatMatrix a = allocate(*size_a);
  FlatMatrix b = allocate(*size_b);
  FlatMatrix c = allocate(*size_c);
  if (!read_matrix(*Grid1, st_.na, st_.ma, a) || !read_matrix(*Grid2, st_.nb, st_.mb, b)) {
    show_message(kNotANumber);
    return;
  }

  quorril::MatrClass lib;
  Status status = Status::ok;
  float det = 0;
  std::int16_t inverse_result = 0;
  std::int16_t parse_result = 0;
  std::int16_t eval_result = 0;
  switch (op) {
    case Addition: status = lib.sum_matr(a, b, c, st_.na, st_.ma); break;
    case Subtraction: status = lib.razn_matr(a, b, c, st_.na, st_.ma); break;
    case Multiplication: status = lib.umn_matr(a, b, c, st_.na, st_.ma, st_.mb); break;
    case Determinant: status = lib.det_matr(a, st_.na, det); break;
    case Inverse: status = lib.obrat_matr(a, c, st_.na, inverse_result); break;
    case Expression: {
      // The library gets a copy, so nothing it does to its argument reaches the box.
      std::u16string text = to_u16(TextExpr->Text());
      std::u16string postfix;
      status = lib.StrToPost(text, postfix, parse_result);
      if (status == Status::ok && parse_result > 0)
        status = lib.CalcPost(postfix, a, b, c, st_.na, st_.ma, st_.nb, st_.mb, st_.nc, st_.mc, eval_result);
      break;
    }
    default: return;  // no operation chosen
  }
  if (status != Status::ok) {
    show_message(status == Status::overflow ? kOverflow : kComputeFailed);
    return;
  }

  if (op == Expression && (parse_result <= 0 || eval_result <= 0)) {
    show_message(parse_result > 0 ? kBadDimensions : kBadExpression);
    return;
  }
  if (op == Determinant) {
    // A determinant beyond the 16-bit range is shown in the float form instead.
    const std::optional<std::int16_t> shown = platform::float_to_integer(det);
    LabelDet->SetCaption(shown ? platform::integer_to_text(*shown) : platform::float_to_text(det));
    Grid3->SetVisible(false);
    FrameDet->SetVisible(true);
    FrameObrat->SetVisible(false);
    announce_label(*LabelDet);
    return;
  }
  if (op == Inverse && inverse_result < 0) {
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
    for (int j = 0; j < st_.mc && k < c.size(); ++j) Grid3->SetTextMatrix(i + 1, j + 1, element_text(c[k++]));
  }
  Grid3->SetVisible(true);
  announce_result(*Grid3);
}

}  // namespace tolvane
