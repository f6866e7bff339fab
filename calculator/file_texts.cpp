#include "file_texts.h"

#include <QCoreApplication>
#include <QDir>

namespace tolvane::texts {

namespace {

using files::kMaxMatrixFileBytes;
using files::MatrixFileError;
using Fault = files::MatrixFileFault;

// The translation context "MatrixFiles" of the file messages, in a form that lupdate reads.
class MatrixFiles {
  Q_DECLARE_TR_FUNCTIONS(MatrixFiles)

 public:
  static QString message(const MatrixFileError& e);
};

// A text from the file as the message quotes it: on one line, and shortened when long.
QString quoted(const QString& text) {
  constexpr qsizetype kLongest = 40;
  QString shown = text.simplified();
  if (shown.size() > kLongest) shown = shown.left(kLongest - 1) + QChar(0x2026);
  return shown;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString MatrixFiles::message(const MatrixFileError& e) {
  const QString line = QString::number(e.line);
  const QString column = QString::number(e.column);
  const QString text = quoted(e.text);
  const QString expected = QString::number(e.expected);
  const QString found = QString::number(e.found);
  const QString other = QString::number(e.other_line);
  switch (e.fault) {
    case Fault::not_found: return tr("Файл «%1» не найден.").arg(native(e.text));
    case Fault::is_folder: return tr("«%1» — папка, а не файл.").arg(native(e.text));
    case Fault::no_read_permission: return tr("Нет прав на чтение файла «%1».").arg(native(e.text));
    case Fault::read_failed: return tr("Не удалось прочитать файл «%1»: %2").arg(native(e.text), e.detail);
    case Fault::too_large: {
      const QString limit = QString::number(kMaxMatrixFileBytes / (1024 * 1024));
      if (e.text.isEmpty()) return tr("Файл больше %1 МиБ — это не матрица до 181 × 181.").arg(limit);
      return tr("Файл «%1» больше %2 МиБ — это не матрица до 181 × 181.").arg(native(e.text), limit);
    }
    case Fault::nul_byte: return tr("Строка %1, знак %2: нулевой байт — это не текстовый файл.").arg(line, column);
    case Fault::invalid_utf8:
      return tr("Строка %1, знак %2: байты не в кодировке UTF-8 — это не текстовый файл.").arg(line, column);
    case Fault::invalid_utf16:
      return tr("Строка %1, знак %2: байты не в кодировке UTF-16 — это не текстовый файл.").arg(line, column);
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
    case Fault::bad_header: return tr("Строка 1: «%1» — не заголовок Matrix Market.").arg(text);
    case Fault::unsupported_kind:
      return tr("Строка 1: «%1» — такой файл Matrix Market не читается; читаются matrix array и coordinate, "
                "real и integer, general, symmetric и skew-symmetric.")
          .arg(text);
    case Fault::bad_size_line:
      if (e.text.isEmpty()) return tr("Строка %1: нет строки с размерами матрицы.").arg(line);
      return tr("Строка %1: «%2» — нужны размеры матрицы: строки, столбцы (и число элементов для coordinate).")
          .arg(line, text);
    case Fault::size_too_large: return tr("Строка %1: матрица %2 × %3 больше 181 × 181.").arg(line, expected, found);
    case Fault::size_zero: return tr("Строка %1: в матрице %2 × %3 нет элементов.").arg(line, expected, found);
    case Fault::not_square:
      return tr("Строка %1: симметричная матрица %2 × %3 не квадратная.").arg(line, expected, found);
    case Fault::too_many_entries:
      return tr("Строка %1: объявлено элементов %2, а мест для них %3.").arg(line, found, expected);
    case Fault::bad_index:
      return tr("Строка %1, столбец %2: «%3» — не номер от 1 до %4.").arg(line, column, text, expected);
    case Fault::duplicate_entry:
      return tr("Строка %1: элемент (%2, %3) уже задан в строке %4.").arg(line, expected, found, other);
    case Fault::skew_diagonal:
      return tr("Строка %1: элемент (%2, %2) лежит на диагонали кососимметричной матрицы, где только нули.")
          .arg(line, expected);
    case Fault::missing_entries:
      return tr("Строка %1: файл кончился, а чисел прочитано %2 из %3.").arg(line, found, expected);
    case Fault::extra_data:
      return tr("Строка %1, столбец %2: «%3» — лишнее после всех элементов.").arg(line, column, text);
    case Fault::wrong_rows: return tr("В матрице из файла строк %1, а здесь нужно %2.").arg(found, expected);
    case Fault::wrong_columns: return tr("В матрице из файла столбцов %1, а здесь нужно %2.").arg(found, expected);
    case Fault::save_is_folder: return tr("«%1» — папка; матрицу можно сохранить только в файл.").arg(native(e.text));
    case Fault::no_write_permission: return tr("Нет прав на запись в «%1».").arg(native(e.text));
    case Fault::no_space:
      return tr("Не хватило места на диске, чтобы сохранить «%1»; прежний файл не изменён.").arg(native(e.text));
    case Fault::write_failed: return tr("Не удалось сохранить «%1»: %2").arg(native(e.text), e.detail);
  }
  return {};
}

}  // namespace

QString matrix_file_message(const MatrixFileError& error) { return MatrixFiles::message(error); }

}  // namespace tolvane::texts
