/*
 * Carries out one matrix operation on the contents of two grids and packs the inputs, the outcome
 * or the reason for a refusal into a single PressRecord. record_press goes through fixed stages:
 * sizes, the cells of A, the cells of B, the library call, then the meaning of what the library
 * returned. The first stage that fails ends the press, so a refused record still holds whatever
 * was read before it. The grids and the window state are only read, and refusal_message later
 * words the record's refusal for the user.
 */
#include "press_record.h"

#include <algorithm>
#include <optional>
#include <quorril/quorril.h>
#include <string>

#include "order_bounds.h"
#include "platform/checked16.h"
#include "platform/conversions.h"
#include "platform/failure.h"
#include "platform/flex_grid.h"
#include "rules/operation_rules.h"
#include "texts.h"

namespace tolvane {

namespace {

using quorril::FlatMatrix;
using quorril::Status;
using Refusal = PressRecord::Refusal;
using Place = PressRecord::Place;
using Shown = PressRecord::Shown;

// An array for a matrix of `elements` elements with the one spare element.
FlatMatrix allocate(std::int16_t elements) {
  // The maximum keeps a negative count from turning into a huge unsigned size: 6 gives 7 elements,
  // -1 gives 1.
  return FlatMatrix(static_cast<std::size_t>(std::max(0, int{elements})) + 1);
}

// Reads the n x m matrix of the grid's cells (1.., 1..) into a. False when a cell
// does not hold a 16-bit number, which the cell editor never lets in.
bool read_matrix(const platform::FlexGrid& grid, std::int16_t n, std::int16_t m, FlatMatrix& a) {
  // Row 0 and column 0 lie outside the matrix, so n = 3 needs Rows() of at least 4. A grid that is
  // too small gives the same false as a bad cell.
  if (grid.Rows() <= n || grid.Cols() <= m) return false;
  std::size_t k = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      const std::optional<std::int16_t> value = platform::text_to_integer(grid.TextMatrix(i + 1, j + 1));
      if (!value) return false;
      // Elements are packed row by row without gaps: with m = 3, cell (2, 1) goes to a[3]. A float
      // holds each 16-bit integer exactly.
      a[k++] = static_cast<float>(*value);
    }
  }
  return true;
}

// The first rows x cols values of a.
MatrixValues values_of(const FlatMatrix& a, std::int16_t rows, std::int16_t cols) {
  MatrixValues out{rows, cols, {}};
  // Leaves out the spare element (a 2 x 3 matrix takes 6 of 7) and never reads past the array,
  // whatever sizes are passed.
  const std::size_t count = std::min(a.size(), static_cast<std::size_t>(std::max(0, rows * cols)));
  out.values.reserve(count);
  for (std::size_t k = 0; k < count; ++k) out.values.push_back(a[k]);
  return out;
}

std::u16string to_u16(const QString& text) {
  // The length is passed explicitly, so a null character inside the text does not cut the copy
  // short.
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

void refuse(PressRecord& press, Refusal why, Place where) {
  press.refusal = why;
  press.where = where;
}

// What the library gave for one press.
struct LibraryOutcome {
  Status status = Status::ok;
  float det = 0;
  std::int16_t inverse_result = 0;  // obrat_matr: -1 without inverse
  std::int16_t parse_result = 0;    // StrToPost: 1, 0 (empty) or -1 (malformed)
  std::int16_t eval_result = 0;     // CalcPost: 1 or -1 (sizes that do not fit)
};

// Runs the operation; nothing when no operation is chosen.
std::optional<LibraryOutcome> call_library(const WindowState& st, std::int16_t& nc, std::int16_t& mc, FlatMatrix& a,
                                           FlatMatrix& b, FlatMatrix& c, const QString& expression) {
  quorril::MatrClass lib;
  LibraryOutcome out;
  switch (st.operation) {
    case Operation::addition: out.status = lib.sum_matr(a, b, c, st.na, st.ma); break;
    case Operation::subtraction: out.status = lib.razn_matr(a, b, c, st.na, st.ma); break;
    case Operation::multiplication: out.status = lib.umn_matr(a, b, c, st.na, st.ma, st.mb); break;
    case Operation::determinant: out.status = lib.det_matr(a, st.na, out.det); break;
    case Operation::inverse: out.status = lib.obrat_matr(a, c, st.na, out.inverse_result); break;
    case Operation::expression: {
      // The library gets a copy, so nothing it does to its argument reaches the box.
      std::u16string text = to_u16(expression);
      std::u16string postfix;
      out.status = lib.StrToPost(text, postfix, out.parse_result);
      // Without a usable postfix form CalcPost is skipped and eval_result stays 0; the caller
      // therefore has to look at parse_result first.
      if (out.status == Status::ok && out.parse_result > 0) {
        // CalcPost takes every size by reference; it reads A's and B's and leaves the result's.
        std::int16_t na = st.na, ma = st.ma, nb = st.nb, mb = st.mb;
        out.status = lib.CalcPost(postfix, a, b, c, na, ma, nb, mb, nc, mc, out.eval_result);
      }
      break;
    }
    case Operation::none: return std::nullopt;
  }
  return out;
}

}  // namespace

PressRecord record_press(const WindowState& st, const platform::FlexGrid& grid_a, const platform::FlexGrid& grid_b,
                         const QString& expression) {
  PressRecord press;
  const Operation op = st.operation;
  press.operation = op;
  if (op == Operation::expression) press.expression = expression;
  const OperationRules rules = operation_rules(op, {st.na, st.ma, st.nb, st.mb});
  const bool sized_here = rules.result_sizing == ResultSizing::on_press;
  // The size comes either from the rules or from the window state; for an expression, CalcPost can
  // still change it through the references to press.nc and press.mc.
  press.nc = sized_here ? rules.nc : st.nc;
  press.mc = sized_here ? rules.mc : st.mc;
  if ((op == Operation::determinant && st.na > kMaxDeterminantOrder) ||
      (op == Operation::inverse && st.na > kMaxInverseOrder)) {
    refuse(press, Refusal::order_too_large, Place::sizes);
    return press;
  }
  std::int16_t size_a = 0, size_b = 0, size_c = 0;
  try {
    // Element counts must fit 16 bits: 181 x 181 = 32761 does, 182 x 182 = 33124 does not.
    size_a = platform::mul16(st.na, st.ma);
    size_b = platform::mul16(st.nb, st.mb);
    size_c = platform::mul16(press.nc, press.mc);
  } catch (const platform::Failure&) {
    refuse(press, Refusal::size_overflow, Place::sizes);
    return press;
  }
  FlatMatrix a = allocate(size_a), b = allocate(size_b), c = allocate(size_c);
  if (!read_matrix(grid_a, st.na, st.ma, a)) {
    refuse(press, Refusal::not_a_number, Place::grid_a);
    return press;
  }
  // Copied before the library receives the array by reference, so the record keeps the values as
  // read from the grid.
  press.a = values_of(a, st.na, st.ma);
  // B is read for every operation, so a bad cell there also refuses a determinant or an inverse.
  if (!read_matrix(grid_b, st.nb, st.mb, b)) {
    refuse(press, Refusal::not_a_number, Place::grid_b);
    return press;
  }
  press.b = values_of(b, st.nb, st.mb);

  const std::optional<LibraryOutcome> out = call_library(st, press.nc, press.mc, a, b, c, expression);
  // With no operation chosen, the record carries both matrices but neither a refusal nor a result.
  if (!out) return press;
  if (out->status != Status::ok) {
    refuse(press, out->status == Status::overflow ? Refusal::overflow : Refusal::compute_failed, Place::library);
    return press;
  }
  if (op == Operation::expression && (out->parse_result <= 0 || out->eval_result <= 0)) {
    // A parse result of 0 or -1 blames the expression itself; a positive one means that parsing
    // worked and the evaluation failed on the sizes.
    refuse(press, out->parse_result > 0 ? Refusal::bad_dimensions : Refusal::bad_expression, Place::expression);
    return press;
  }
  if (op == Operation::determinant) {
    press.shown = Shown::determinant;
    press.determinant = out->det;
  } else if (op == Operation::inverse && out->inverse_result < 0) {
    // A missing inverse is an answer to show, not a refusal.
    press.shown = Shown::no_inverse;
  } else {
    press.shown = Shown::matrix;
    press.result = values_of(c, press.nc, press.mc);
  }
  return press;
}

QString refusal_message(const PressRecord& press) {
  switch (press.refusal) {
    case Refusal::order_too_large: return texts::order_too_large(press.operation);
    case Refusal::size_overflow:
    case Refusal::overflow: return texts::overflow();
    case Refusal::not_a_number: return texts::not_a_number();
    case Refusal::compute_failed: return texts::compute_failed();
    case Refusal::bad_expression: return texts::bad_expression();
    case Refusal::bad_dimensions: return texts::bad_dimensions();
    case Refusal::none: break;
  }
  return QString();
}

}  // namespace tolvane
