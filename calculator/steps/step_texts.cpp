/*
 * Builds the step view's Russian source wordings and passes them through Qt's translation lookup,
 * filling in whatever the caller supplies. Each function is stateless: it looks its text up when
 * called, so the result follows the translators installed at that moment, and returns a new
 * string. Two contexts are used, one for messages shared with the main window and one for the step
 * view's own. Values that arrive as strings are inserted as they stand, so their number format is
 * settled by the caller; only plain integers are converted here. Some results are pieces for other
 * functions here, such as a character's position placed inside an error message.
 */
#include "steps/step_texts.h"

namespace tolvane::steps::wording {

namespace {

// The translation context "Tolvane" of the main window's texts, for the messages both show.
class Tolvane {
  // Gives the class a static tr() without making it a QObject. The macro's argument is the context
  // under which translations are looked up; if it stops matching the catalogue, the Russian source
  // text is shown.
  Q_DECLARE_TR_FUNCTIONS(Tolvane)
};

}  // namespace

QString overflow() { return Tolvane::tr("Переполнение!"); }
QString bad_dimensions() { return Tolvane::tr("Ошибка размерности!"); }
QString bad_expression() { return Tolvane::tr("Ошибка в выражении!"); }
QString no_inverse() { return Tolvane::tr("Обратная матрица не существует"); }

QString long_digits(const QString& sign, const QString& mantissa, const QString& exponent, int count) {
  // The four-string arg() fills all markers in one pass, so it never rescans the inserted pieces.
  // The count becomes a string first to fit that overload: "-", "12345", "e40" and 41 give
  // "-12345…e40 (цифр: 41)".
  return Tolvane::tr("%1%2…%3 (цифр: %4)").arg(sign, mantissa, exponent, QString::number(count));
}
QString exact_label() { return StepView::tr("точно"); }
QString term_label() { return StepView::tr("слагаемое"); }
QString difference_label() { return StepView::tr("разность"); }
QString rounding_starts() { return StepView::tr("здесь начинается округление"); }
QString gauss_jordan_heading() {
  return StepView::tr(
      "Другой метод, точно: Гаусс — Жордан [A | E] \u2192 [E | A\u207b\u00b9] в простых дробях (результат в окне "
      "получен не им)");
}
QString row_reduction_heading() {
  return StepView::tr(
      "Другой метод, точно: приведение к треугольному виду в простых дробях (результат в окне получен не им)");
}
// Without a nonzero pivot in a column, the triangular form has a zero on its diagonal, and the
// determinant is zero with it.
QString row_reduction_zero() { return StepView::tr("det A = 0: в столбце нет ненулевого ведущего элемента"); }
QString matrix_exact(int count) { return StepView::tr("точно: все элементы (%1) без округления").arg(count); }
QString matrix_rounded(int differ, int count, const QString& worst) {
  // Each arg() replaces the lowest-numbered marker left, so the calls must keep this order. The
  // ready-made error text goes in last, and no later call scans it.
  return StepView::tr("точно: округлены %1 из %2 элементов, наибольшая относительная погрешность %3")
      .arg(differ)
      .arg(count)
      .arg(worst);
}
QString cancellation(int kept, int largest) {
  return StepView::tr("сокращение: у точной суммы %1 цифр(ы), у наибольшего слагаемого %2").arg(kept).arg(largest);
}
QString result_is_exact() { return StepView::tr("результат в окне точный"); }
QString result_error(const QString& relative) {
  return StepView::tr("результат в окне: относительная погрешность %1").arg(relative);
}

QString minor_heading(const QString& name, const QString& size) {
  return StepView::tr("Минор %1 (%2)").arg(name, size);
}
QString expansion_heading() { return StepView::tr("Разложение по первому столбцу"); }
QString rounding_rule() {
  return StepView::tr("каждое произведение точное, сумма округляется до одинарной точности после каждого слагаемого");
}
QString row_group(int row) { return StepView::tr("Строка %1").arg(row); }
QString cofactors_heading() {
  // The superscript is i+j, which sets the sign: for i = 2, j = 1 the factor is (−1)³, so the
  // cofactor is −det M₂₁.
  return StepView::tr(
      "Алгебраические дополнения A\u1d62\u2c7c = (\u2212"
      "1)\u2071\u207a\u02b2 \u00b7 det M\u1d62\u2c7c");
}
QString cofactor_matrix() { return StepView::tr("Матрица алгебраических дополнений"); }
QString adjugate_heading() { return StepView::tr("Присоединённая матрица adj A = (A\u1d62\u2c7c)\u1d40"); }
QString division_heading(const QString& det) {
  return StepView::tr("Деление на det A = %1: элемент A\u1d62\u2c7c / det A встаёт в строку j, столбец i").arg(det);
}
QString division_line(const QString& index, const QString& cofactor, const QString& det, const QString& quotient,
                      int row, int col) {
  // Row and col are printed as given and name the destination, which is transposed against index:
  // "₂₁" goes with row 1, column 2. The four strings fill %1 to %4 together, leaving %5 and %6 for
  // the integers.
  return StepView::tr("A%1 / det A = %2 / %3 = %4  \u2192  строка %5, столбец %6")
      .arg(index, cofactor, det, quotient)
      .arg(row)
      .arg(col);
}
QString expression_heading(const QString& expression) { return StepView::tr("Выражение: %1").arg(expression); }
QString postfix_heading(const QString& postfix) { return StepView::tr("Постфиксная запись: %1").arg(postfix); }
QString step_number(int step) { return StepView::tr("Шаг %1").arg(step); }
QString product_misfit(const QString& left, int left_cols, const QString& right, int right_rows) {
  // Names and counts alternate in marker order: A, 3, B, 2 reads "столбцов у A 3, строк у B 2".
  return StepView::tr("столбцов у %1 %2, строк у %3 %4").arg(left).arg(left_cols).arg(right).arg(right_rows);
}
QString sizes_differ(const QString& left, const QString& right) {
  return StepView::tr("размеры %1 и %2 не совпадают").arg(left, right);
}
QString result_heading(const QString& name, const QString& size) {
  return StepView::tr("Результат: %1 (%2)").arg(name, size);
}

QString empty_expression() { return StepView::tr("выражение пустое"); }
QString expression_too_long(int length) { return StepView::tr("выражение слишком длинное: %1 знаков").arg(length); }
QString character_at(int position, const QString& character) {
  // The character goes in after the position, so a character taken from the expression is not
  // scanned for markers.
  return StepView::tr("знак %1 «%2»").arg(position).arg(character);
}
// A blank between quotation marks would be hard to see, so it is named in words.
QString blank_at(int position) { return StepView::tr("знак %1 (пробел)").arg(position); }
QString unknown_character(const QString& where) { return StepView::tr("неизвестный знак: %1").arg(where); }
QString operator_without_operand(const QString& where) { return StepView::tr("оператор без операнда: %1").arg(where); }
QString empty_brackets(const QString& where) {
  return StepView::tr("скобка без содержимого или оператор без операнда: %1").arg(where);
}
QString operands_without_operator(const QString& where) {
  return StepView::tr("два операнда подряд без оператора: %1").arg(where);
}
QString bracket_after_operand(const QString& where) {
  return StepView::tr("скобка после операнда без оператора: %1").arg(where);
}
QString unpaired_bracket(const QString& where) { return StepView::tr("непарная закрывающая скобка: %1").arg(where); }
QString missing_right_operand() { return StepView::tr("оператор без правого операнда в конце выражения"); }
QString unclosed_bracket() { return StepView::tr("незакрытая скобка «(»"); }

QString window_title() { return StepView::tr("Ход решения"); }
QString stale_title_note() { return StepView::tr("шаги предыдущего нажатия «=»; новые появятся после следующего «=»"); }
QString stale_note() { return StepView::tr("шаги предыдущего нажатия «=»"); }
QString document_title(const QString& subject) { return StepView::tr("Ход решения: %1").arg(subject); }
QString computing() { return StepView::tr("вычисляется\u2026"); }
QString copy_text_button() { return StepView::tr("Копировать как текст"); }
QString copy_latex_button() { return StepView::tr("Копировать как LaTeX"); }
QString save_button() { return StepView::tr("Сохранить\u2026"); }
QString save_title() { return StepView::tr("Сохранить ход решения"); }
// Qt's file dialogs split filters at ";;" and read the patterns from the parentheses, so a
// translation must keep both.
QString save_filter() { return StepView::tr("Текст (*.txt);;LaTeX (*.tex);;HTML (*.html)"); }
QString not_saved(const QString& why) { return StepView::tr("Файл не сохранён: %1").arg(why); }
QString matrix_row(int row, const QString& cells) { return StepView::tr("строка %1: %2").arg(row).arg(cells); }
// The closing period and blank belong to the text: the model appends the first row's wording
// directly to it.
QString matrix_size(int rows, int cols) { return StepView::tr("матрица %1 на %2. ").arg(rows).arg(cols); }
QString rows_shown(int shown, int rows) {
  return StepView::tr("\u22ee (показано %1 из %2 строк)").arg(shown).arg(rows);
}

// Has no end punctuation because the model joins it to the column remark with a comma when both
// dimensions are cut.
QString rows_read(int shown, int rows) { return StepView::tr("показаны %1 строк из %2").arg(shown).arg(rows); }
QString columns_read(int shown, int cols) { return StepView::tr("показаны %1 столбцов из %2").arg(shown).arg(cols); }
QString level(int level) { return StepView::tr("уровень %1").arg(level); }

QString closed_lines(int count) {
  return StepView::tr("Не раскрыто строк: %1 (отмечены \u25b8); раскройте их в окне, чтобы они вошли сюда.").arg(count);
}
// The second argument of tr() is a disambiguation that belongs to the lookup key and tells
// translators to enter a language code, not a word. Untranslated, it yields "ru", which matches
// the source texts.
QString html_language() { return StepView::tr("ru", "the language code of the texts, for the exported HTML"); }

}  // namespace tolvane::steps::wording
