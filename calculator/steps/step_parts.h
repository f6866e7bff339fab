#pragma once

// What the builders of the four operations' steps share, inside the step view only: the pieces of a
// line's text and LaTeX, the conversions to and from the library's flat arrays, and each operation's
// first level.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

#include "quorril/matr_class.h"
#include "steps/step_model.h"

namespace tolvane::steps::parts {

inline const QString kMinus = QStringLiteral("\u2212");
inline const QString kDot = QStringLiteral(" \u00b7 ");

// Elements beyond this many lines are grouped by rows, so that no level holds tens of thousands.
inline constexpr int kFlatElements = 256;

// Subscript digits: "₁₂".
QString subscript(int value);
// "₂₁" for row 2, column 1; "₁₀,₁" once an index has two digits.
QString index_text(int r, int c);
QString index_latex(int r, int c);
QString size_text(int r, int c);
// In parentheses when negative, for use as a factor.
QString factor(const QString& t);
QString latex_factor(const QString& t);

quorril::FlatMatrix flat(const StepMatrix& m);
StepMatrix unflat(const quorril::FlatMatrix& f, int rows, int cols);
StepMatrix minor_of(const StepMatrix& a, int i, int j);

// A line that shows a matrix under its text; the exporter writes the matrix after latex_name.
StepLine matrix_line(const QString& text, const QString& latex_name, const StepMatrix& m);
// A line that says what left the float range.
StepLine overflow_line(const QString& what);
// Marks a line whose own value left the float range: the word follows its text.
void mark_overflow(StepLine& line);

// An exact value in its three forms: on screen (long numbers shortened, U+2212), in full for the
// text exports ("-7/19"), and in LaTeX (\frac{7}{19}, \dfrac when display is set).
struct ExactForms {
  QString shown, full, latex;
};
ExactForms exact_forms(const quorril::ExactNumber& x, const QLocale& locale, bool display = false);
// An exact matrix (row by row, `cols` to a row) in the three forms of its elements: each row's elements
// joined by blanks on screen and in full (a bar before column `split` where it is above 0), by " & " in
// LaTeX; one string a row. Fractions in LaTeX are \dfrac.
struct ExactRows {
  QStringList shown, full, latex;
};
ExactRows exact_rows(std::span<const quorril::ExactNumber> values, int cols, int split, const QLocale& locale);
// The exact value of a float (the elements the step view holds are floats); zero for a value beyond
// the float range, whose line is a refusal anyway.
quorril::ExactNumber exact_of(float value);

// Sets a line's exact part: "точно: [before…, ]label X", and where `rounded` differs from X the
// difference "разность: D (N ulp)". before lists exact values shown ahead, each with its label's text
// and LaTeX. Returns whether the rounded value differs.
struct ExactItem {
  QString label, latex_label;
  quorril::ExactNumber value;
};
bool set_exact(StepLine& line, const std::vector<ExactItem>& before, const ExactItem& item, float rounded,
               const QLocale& locale);
// Adds a remark to the line's exact part: "— здесь начинается округление".
void add_exact_remark(StepLine& line, const QString& remark);

// Follows the rounded and the exact values through a sum, term by term: marks the first line whose
// rounded sum leaves the exact one, and says at the end whether the exact sum lost more than half of
// the digits of its largest term to cancellation.
class ExactSum {
 public:
  // Sets the line's exact part for one more term: the exact term and the exact sum beside `rounded`.
  void add(StepLine& line, const quorril::ExactNumber& term, float rounded, const QLocale& locale,
           bool show_term = true);
  [[nodiscard]] const quorril::ExactNumber& sum() const { return sum_; }
  // Marks the line (the sum's last) when the sum cancelled more than half of its digits.
  void mark_cancellation(StepLine& line) const;

 private:
  quorril::ExactNumber sum_;
  int largest_digits_ = 0;
  bool departed_ = false;
};

// Sets the exact part of the line with the window's result: the exact value and how far the result
// is from it (absolute, relative, ulps of single precision).
void add_result_error(StepLine& line, const quorril::ExactNumber& exact, float rounded, const QLocale& locale);

// Where a library call that writes minors' determinants into c in order stopped: the element that
// holds the value that left the float range (the ones after it are not written), or count when the
// call succeeded.
std::size_t minors_stop(quorril::Status status, const quorril::FlatMatrix& c, std::size_t count);

// The determinant line of a matrix: "det NAME = value", opening into its expansion.
// With the exact determinant beside the value when it is given.
StepLine determinant_line(const StepMatrix& m, const QString& name, const QString& latex_name, float value,
                          bool overflow, const QLocale& locale,
                          const std::optional<quorril::ExactNumber>& exact = std::nullopt);

// The names of the operands and the result in element lines: A, B and C for the operations of the
// window, the step's own matrices (R₁ = A · B, ...) inside an expression.
struct Names {
  QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
  QString la = QStringLiteral("A"), lb = QStringLiteral("B"), lc = QStringLiteral("C");
};

// An element's name, by the matrix it belongs to: "a₁₂" of A, "(R₁)₁₂" of a step's result R₁; its
// LaTeX form "a_{12}", "(R_{1})_{12}".
QString element_text(const QString& matrix, const QString& index);
QString element_latex(const QString& matrix_latex, const QString& index);

// Groups element lines by rows of C when there are too many for one level.
StepLines group_elements(int rows, int cols, const std::function<StepLine(int, int)>& element);

StepLines elementwise(const StepMatrix& a, const StepMatrix& b, bool difference, const Names& nm,
                      const QLocale& locale);
StepLines product(const StepMatrix& a, const StepMatrix& b, const Names& nm, const QLocale& locale);
StepLines determinant_first(const StepMatrix& a, const QLocale& locale);
// The exact eliminations, offered beside the expansion for small orders (none beyond): Gauss–Jordan
// on [A | E] for the inverse, row reduction for the determinant.
std::optional<StepLine> gauss_jordan_line(const StepMatrix& a, const QLocale& locale);
std::optional<StepLine> row_reduction_line(const StepMatrix& a, const QLocale& locale);
StepLines inverse_first(const StepMatrix& a, const QLocale& locale);
StepLines expression_first(const StepInput& in, const QLocale& locale, const std::atomic<bool>& cancel);

}  // namespace tolvane::steps::parts
