#pragma once

// Every wording of the step view, one function each: its lines, its window and its exports. The
// messages the main window shows as well (an overflow, unfitting sizes, a malformed expression, no
// inverse) are defined here once; the window's own texts return these.

#include <QCoreApplication>
#include <QString>

namespace tolvane::steps {

// The translation context "StepView" of the step view's own texts.
class StepView {
  Q_DECLARE_TR_FUNCTIONS(StepView)
};

namespace wording {

// Shared with the main window.
QString overflow();
QString bad_dimensions();
QString bad_expression();
QString no_inverse();

// The lines.
QString minor_heading(const QString& name, const QString& size);
QString expansion_heading();
// How a sum of products is computed, said where such sums begin.
QString rounding_rule();
QString row_group(int row);
QString cofactors_heading();
QString cofactor_matrix();
QString adjugate_heading();
QString division_heading(const QString& det);
QString division_line(const QString& index, const QString& cofactor, const QString& det, const QString& quotient,
                      int row, int col);
QString expression_heading(const QString& expression);
QString postfix_heading(const QString& postfix);
QString step_number(int step);
QString product_misfit(const QString& left, int left_cols, const QString& right, int right_rows);
QString sizes_differ(const QString& left, const QString& right);
QString result_heading(const QString& name, const QString& size);

// The exact values beside the rounded ones.
QString long_digits(const QString& sign, const QString& mantissa, const QString& exponent, int count);
QString exact_label();
QString term_label();
QString difference_label();
QString rounding_starts();
QString matrix_exact(int count);
QString gauss_jordan_heading();
QString row_reduction_heading();
QString row_reduction_zero();
QString matrix_rounded(int differ, int count, const QString& worst);
QString cancellation(int kept, int largest);
QString result_is_exact();
// The difference and the ulps of single precision stand before it in the line.
QString result_error(const QString& relative);

// Why an expression was refused.
QString empty_expression();
QString expression_too_long(int length);
QString character_at(int position, const QString& character);
QString blank_at(int position);
QString unknown_character(const QString& where);
QString operator_without_operand(const QString& where);
QString empty_brackets(const QString& where);
QString operands_without_operator(const QString& where);
QString bracket_after_operand(const QString& where);
QString unpaired_bracket(const QString& where);
QString missing_right_operand();
QString unclosed_bracket();

// The window.
QString window_title();
QString stale_title_note();
QString stale_note();
QString document_title(const QString& subject);
QString computing();
QString copy_text_button();
QString copy_latex_button();
QString save_button();
QString save_title();
QString save_filter();
QString not_saved(const QString& why);
QString matrix_row(int row, const QString& cells);
QString matrix_size(int rows, int cols);
QString rows_shown(int shown, int rows);
// What a screen reader is told of a matrix read in part.
QString rows_read(int shown, int rows);
QString columns_read(int shown, int cols);
// A line's level in the outline (1 on the first), as a screen reader is told it.
QString level(int level);

// The exports.
QString closed_lines(int count);
QString html_language();

}  // namespace wording
}  // namespace tolvane::steps
