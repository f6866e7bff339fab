/*
 * Turns a fault record, or the record of what an opened file left out, into one finished sentence
 * or two for the user. A fault goes through a single switch that picks the text by kind and fills
 * it from the record's general fields, whose meaning changes with the kind. Text taken from the
 * file is flattened and shortened first, while paths are shown whole in the platform's form. The
 * functions keep no state, but translations depend on the application's translators at the moment
 * of the call.
 */
#include "file_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace tolvane::texts {

namespace {

using files::kMaxMatrixFileBytes;
using files::MatrixFileError;
using Fault = files::MatrixFileFault;

// The translation context "MatrixFiles" of the file messages, in a form that lupdate reads.
class MatrixFiles {
  // The macro's argument fixes the context, so the enclosing namespaces do not become part of it.
  // The macro ends in a private section, hence the "public:" after it. Free functions here call
  // MatrixFiles::tr to stay in the same context.
  Q_DECLARE_TR_FUNCTIONS(MatrixFiles)

 public:
  static QString message(const MatrixFileError& e);
};

// A text from the file as the message quotes it: on one line, and shortened when long.
QString quoted(const QString& text) {
  // The limit counts the ellipsis: a text of 50 characters becomes its first 39 and "…", while one
  // of exactly 40 stays whole.
  constexpr qsizetype kLongest = 40;
  // Line breaks and tabs become single spaces before the length is measured, so a quoted field
  // that spans lines cannot break the message.
  QString shown = text.simplified();
  if (shown.size() > kLongest) shown = shown.left(kLongest - 1) + QChar(0x2026);
  return shown;
}

// What a variable of an Octave type that is not read holds, as the message names it.
QString octave_type(const QString& type) {
  // Tested first and by substring, so any type name with "complex" in it is reported as complex
  // numbers, whatever other words surround it. The string and cell types are compared whole.
  if (type.contains(QStringLiteral("complex"))) return MatrixFiles::tr("комплексные числа (%1)").arg(type);
  if (type == QStringLiteral("string") || type == QStringLiteral("sq_string")) {
    return MatrixFiles::tr("строка (%1)").arg(type);
  }
  if (type == QStringLiteral("cell")) return MatrixFiles::tr("массив ячеек (cell)");
  if (type.contains(QStringLiteral("struct"))) return MatrixFiles::tr("структура (%1)").arg(type);
  if (type.contains(QStringLiteral("range"))) return MatrixFiles::tr("диапазон (%1)").arg(type);
  return MatrixFiles::tr("тип «%1»").arg(type);
}

// For paths only: they skip quoted(), which would cut long ones and merge repeated spaces, so that
// the name no longer matched the file.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Several values go into one arg() call on purpose: it replaces the markers in a single pass, so a
// "%2" inside a file's name or text stays as it is. Chained calls would take it for a marker.
QString MatrixFiles::message(const MatrixFileError& e) {
  const QString line = QString::number(e.line);
  const QString column = QString::number(e.column);
  const QString text = quoted(e.text);
  const QString expected = QString::number(e.expected);
  const QString found = QString::number(e.found);
  const QString other = QString::number(e.other_line);
  // There is no default case, so a compiler that checks switches over enumerations can point out a
  // new fault without a text.
  switch (e.fault) {
    case Fault::not_found: return tr("Файл «%1» не найден.").arg(native(e.text));
    case Fault::is_folder: return tr("«%1» — папка, а не файл.").arg(native(e.text));
    case Fault::no_read_permission: return tr("Нет прав на чтение файла «%1».").arg(native(e.text));
    case Fault::read_failed: return tr("Не удалось прочитать файл «%1»: %2").arg(native(e.text), e.detail);
    case Fault::too_large: {
      // Integer division gives whole MiB; a limit that is no multiple of 1 MiB would be shown
      // rounded down.
      const QString limit = QString::number(kMaxMatrixFileBytes / (1024 * 1024));
      // An empty text means that no file name came with the fault. The side of 181 is written into
      // the texts, here and in later cases, so a change of that limit must change them and their
      // translations.
      if (e.text.isEmpty()) return tr("Файл больше %1 МиБ — это не матрица до 181 × 181.").arg(limit);
      return tr("Файл «%1» больше %2 МиБ — это не матрица до 181 × 181.").arg(native(e.text), limit);
    }
    case Fault::nul_byte: return tr("Строка %1, знак %2: нулевой байт — это не текстовый файл.").arg(line, column);
    case Fault::invalid_utf8:
      return tr("Строка %1, знак %2: текст не в кодировке UTF-8 (например, в Windows-1251); сохраните файл в "
                "кодировке UTF-8.")
          .arg(line, column);
    case Fault::invalid_utf16:
      return tr("Строка %1, знак %2: байты не в кодировке UTF-16 — это не текстовый файл.").arg(line, column);
    case Fault::numpy_file:
      return tr(
          "Это файл NumPy .npy, а не текст: сохраните матрицу как текст, например numpy.savetxt(…, "
          "delimiter=\",\").");
    case Fault::numpy_archive:
      return tr(
          "Это архив NumPy .npz, а не текст: сохраните матрицу как текст, например numpy.savetxt(…, "
          "delimiter=\",\").");
    case Fault::mat_file:
      return tr(
          "Это файл MATLAB .mat, а не текст: сохраните матрицу как текст, например writematrix в CSV "
          "или save -ascii.");
    case Fault::octave_binary_file:
      return tr("Это двоичный файл Octave, а не текст: сохраните матрицу командой save -text.");
    case Fault::workbook_file: return tr("Это книга Excel/LibreOffice (.xlsx/.ods): сохраните лист как CSV.");
    case Fault::old_workbook_file: return tr("Это книга Excel 97–2003 (.xls): сохраните лист как CSV.");
    case Fault::compressed_file: return tr("Это сжатый файл (gzip), а не текст: распакуйте его.");
    case Fault::empty: return tr("В файле нет чисел.");
    case Fault::empty_field: return tr("Строка %1, столбец %2: пусто, а нужно число.").arg(line, column);
    case Fault::not_a_number: return tr("Строка %1, столбец %2: «%3» — не число.").arg(line, column, text);
    case Fault::out_of_range:
      return tr("Строка %1, столбец %2: «%3» — вне пределов от −32768 до 32767.").arg(line, column, text);
    case Fault::missing_field:
      if (e.other_line == 0) return tr("Строка %1, столбец %2: нет числа.").arg(line, column);
      return tr("Строка %1, столбец %2: нет числа, а в строке %3 чисел %4.").arg(line, column, other, expected);
    case Fault::extra_field:
      if (e.other_line == 0) return tr("Строка %1, столбец %2: лишнее «%3».").arg(line, column, text);
      return tr("Строка %1, столбец %2: лишнее число «%3», а в строке %4 чисел %5.")
          .arg(line, column, text, other, expected);
    case Fault::too_many_rows: return tr("Строка %1: в матрице больше 181 строки.").arg(line);
    case Fault::too_many_columns: return tr("Строка %1, столбец %2: в матрице больше 181 столбца.").arg(line, column);
    case Fault::unclosed_quote:
      return tr("Строка %1, столбец %2: кавычка не закрыта до конца файла.").arg(line, column);
    case Fault::text_after_quote:
      return tr("Строка %1, столбец %2: «%3» после закрывающей кавычки.").arg(line, column, text);
    // The line is fixed in the text, so e.line is not used for this fault.
    case Fault::bad_header: return tr("Строка 1: «%1» — не заголовок Matrix Market.").arg(text);
    case Fault::unsupported_kind:
      return tr("Строка 1: «%1» — такой файл Matrix Market не читается; читаются matrix array и coordinate, "
                "real и integer, general, symmetric и skew-symmetric.")
          .arg(e.text.simplified());
    case Fault::bad_size_line:
      if (e.text.isEmpty()) return tr("Строка %1: нет строки с размерами матрицы.").arg(line);
      return tr("Строка %1: «%2» — нужны размеры матрицы: строки, столбцы (и число элементов для coordinate).")
          .arg(line, text);
    // For the size faults, expected and found carry the rows and the columns of the matrix, not a
    // wanted and an actual value.
    case Fault::size_too_large: return tr("Строка %1: матрица %2 × %3 больше 181 × 181.").arg(line, expected, found);
    case Fault::size_zero: return tr("Строка %1: в матрице %2 × %3 нет элементов.").arg(line, expected, found);
    case Fault::not_square:
      return tr("Строка %1: симметричная матрица %2 × %3 не квадратная.").arg(line, expected, found);
    case Fault::too_many_entries:
      // Here found is the declared count and expected the number of places, so they are passed in
      // the reverse order.
      return tr("Строка %1: объявлено элементов %2, а мест для них %3.").arg(line, found, expected);
    case Fault::bad_index:
      return tr("Строка %1, столбец %2: «%3» — не номер от 1 до %4.").arg(line, column, text, expected);
    case Fault::duplicate_entry:
      // Expected and found are the element's row and column, and other is the line that set it
      // first.
      return tr("Строка %1: элемент (%2, %3) уже задан в строке %4.").arg(line, expected, found, other);
    case Fault::skew_diagonal:
      // The marker %2 stands twice and gets the same value, as row and column are equal on the
      // diagonal: 3 gives "(3, 3)".
      return tr("Строка %1: элемент (%2, %2) лежит на диагонали кососимметричной матрицы, где только нули.")
          .arg(line, expected);
    case Fault::missing_entries:
      return tr("Строка %1: файл кончился, а чисел прочитано %2 из %3.").arg(line, found, expected);
    case Fault::extra_data:
      return tr("Строка %1, столбец %2: «%3» — лишнее после всех элементов.").arg(line, column, text);
    case Fault::octave_unsupported:
      // The text is the variable's name and the detail its Octave type, which octave_type() puts
      // into words.
      return tr("Строка %1: переменная «%2» — %3; читаются матрицы, числа, целые, логические и разреженные "
                "матрицы.")
          .arg(line, text, octave_type(e.detail));
    case Fault::octave_dimensions:
      return tr("Строка %1: переменная «%2» — массив %3, а не матрица.").arg(line, text, e.detail);
    case Fault::octave_bad_header:
      // An empty text means the file ended where the header line was due; the detail is the key
      // awaited there.
      if (e.text.isEmpty()) return tr("Строка %1: файл Octave кончился, а нужна строка «# %2: …».").arg(line, e.detail);
      return tr("Строка %1: «%2» — а нужна строка «# %3: …» файла Octave.").arg(line, text, e.detail);
    case Fault::wrong_rows: return tr("В матрице из файла строк %1, а здесь нужно %2.").arg(found, expected);
    case Fault::wrong_columns: return tr("В матрице из файла столбцов %1, а здесь нужно %2.").arg(found, expected);
    case Fault::save_is_folder: return tr("«%1» — папка; матрицу можно сохранить только в файл.").arg(native(e.text));
    case Fault::no_write_permission: return tr("Нет прав на запись в «%1».").arg(native(e.text));
    case Fault::no_space:
      // This text and the next promise what is left on the disk, so code that saves must choose
      // the fault by whether a file was there before and is intact.
      return tr("Не хватило места на диске, чтобы сохранить «%1»; прежний файл не изменён.").arg(native(e.text));
    case Fault::no_space_new_file:
      return tr("Не хватило места на диске, чтобы сохранить «%1»; файл не создан.").arg(native(e.text));
    case Fault::write_failed: return tr("Не удалось сохранить «%1»: %2").arg(native(e.text), e.detail);
  }
  // Reached only by a value outside the enumerators; the message is then empty.
  return {};
}

}  // namespace

QString matrix_file_message(const MatrixFileError& error) { return MatrixFiles::message(error); }

QString one_file_at_a_time() {
  return MatrixFiles::tr("Файлы открываются по одному: перетащите на матрицу один файл.");
}

QString matrix_file_notice(const files::LeftOut& left_out) {
  QStringList parts;
  // Row names alone add no text; the delimited reader sets them only together with a header.
  if (left_out.header && left_out.row_names) {
    parts << MatrixFiles::tr("Первая строка — заголовок, первый столбец — имена строк: пропущены.");
  } else if (left_out.header) {
    parts << MatrixFiles::tr("Первая строка — заголовок: пропущена.");
  }
  if (!left_out.other_variables.empty()) {
    QStringList names;
    // The second argument tells translators which «%1» this is, as quotation marks in a list may
    // differ by language.
    for (const QString& name : left_out.other_variables) names << MatrixFiles::tr("«%1»", "a name in a list").arg(name);
    // With A opened from a file that also holds B and C, this names «A» as opened and lists «B»,
    // «C» as left out.
    parts << MatrixFiles::tr("Открыта переменная «%1»; другие переменные файла пропущены: %2.")
                 .arg(left_out.variable, names.join(QStringLiteral(", ")));
  }
  // With nothing left out the result is an empty string, which show_file_notice() takes as a
  // request to hide its label.
  return parts.join(u' ');
}

}  // namespace tolvane::texts
