#pragma once

// The steps behind one press of "=": an outline of lines, each with its text, its LaTeX form, an
// optional matrix and children that are built only when the line is opened. Every number is
// computed through the library (quorril::MatrClass) or by the same float operations the library
// performs between its calls, so the lines carry the very bits of the result the window shows.
// Building children can take seconds for the largest orders; it takes a cancel flag and is meant
// to run off the user-interface thread. Nothing here touches a widget.

#include <QLocale>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quorril/exact.h"

namespace tolvane::steps {

enum class Operation { sum, difference, product, determinant, inverse, expression };

// A row-major matrix of floats with its size.
struct StepMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<float> values;

  [[nodiscard]] float at(int r, int c) const { return values[static_cast<std::size_t>(r) * cols + c]; }
  friend bool operator==(const StepMatrix&, const StepMatrix&) = default;
};

// What the window passes: the operation, its operands as read from the grids (rows x cols each;
// B is unused for the determinant and the inverse) and the expression text.
struct StepInput {
  Operation operation = Operation::determinant;
  StepMatrix a;
  StepMatrix b;
  QString expression;
};

struct StepLine;
using StepLines = std::vector<StepLine>;
// Builds a line's children; returns early (with what it has) once cancel is set.
using ChildBuilder = std::function<StepLines(const std::atomic<bool>& cancel)>;

struct StepLine {
  QString text;                      // plain Unicode text, numbers written as the window writes results
  QString latex;                     // one align* row ("lhs &= rhs"), empty when the line has no formula
  std::optional<StepMatrix> matrix;  // shown under the text as a small grid
  bool refusal = false;              // the step where a value left its range or sizes did not fit
  std::optional<float> value;        // the float this line computes (for checks and the window's focus)
  int row = -1;                      // the result element the line is about, or -1
  int col = -1;
  bool holds_elements = false;  // its children are (or group) result elements: opened to reach a focus
  ChildBuilder children;        // empty for a leaf
  // The exact value beside the rounded one, shown on a second line: "точно: 7/19, …", long numbers
  // shortened; exact_full the same with every digit (for the exports, empty when it is exact itself);
  // exact_latex the same as a LaTeX piece that follows the line's formula.
  QString exact;
  QString exact_full;
  QString exact_latex;
  std::optional<quorril::ExactNumber> exact_value;  // the exact value of what `value` rounds
  bool rounding_starts = false;  // the first line of its sum whose rounded value leaves the exact one
  bool cancels = false;          // an exact sum that lost more than half of its largest term's digits
};

// The first level of the steps. Cheap for the determinant and the sum; for the other operations it
// calls the library once for the result (at most a fraction of a second at the largest sizes), so
// call it off the user-interface thread as well.
StepLines first_level(const StepInput& input, const QLocale& locale, const std::atomic<bool>& cancel);

// The expansion of det M along the first column, one line per term and a last line with the sum;
// name is the matrix's plain name ("A", "M₂₁"), latex_name its LaTeX form. Each line carries its exact
// value as well; with window_result the last line also says how far the sum is from the exact value.
StepLines determinant_expansion(const StepMatrix& m, const QString& name, const QString& latex_name,
                                const QLocale& locale, const std::atomic<bool>& cancel, bool window_result = false);

// Number texts: floats as the window writes results, with the minus sign U+2212 and the full digits
// in brackets where seven do not tell the value apart; a double (an exact term before rounding) the
// same, its seven digits rounded from its own value.
QString number_text(float value, const QLocale& locale);
// A cell of a matrix in the steps: as the lines write its number, so that a matrix tells apart what
// its lines do.
QString cell_text(float value, const QLocale& locale);
QString exact_text(double value, const QLocale& locale);
// An exact value's digit string ("-123", as the library writes it) as the screen shows it: in full up
// to 20 digits, longer ones shortened ("1,234567…E+99 (цифр: 100)"), the locale's decimal separator.
// The main window's tool tips show exact values the same way.
QString exact_digits_on_screen(const std::string& digits, const QLocale& locale);
// The LaTeX form of such a text: a decimal comma in braces, the exponent upright, infinities as \infty.
QString latex_number(QString text);

// Why an expression the parser refused was refused, in the parser's own rules; empty when the text
// is well formed.
QString expression_fault(const QString& expression);

}  // namespace tolvane::steps
