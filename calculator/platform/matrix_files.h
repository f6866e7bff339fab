#pragma once

// Matrices from and to files: reading text files of numbers (comma-, semicolon-, tab- and
// blank-separated text, Matrix Market) into whole-number elements as the window reads typed ones,
// and writing a matrix as CSV, CSV for a locale's spreadsheets, tab-separated text or Matrix Market,
// saved atomically. Qt Core only; no window, no grid.
//
// What a file may hold:
// - Matrix Market: a file whose first line starts with "%%MatrixMarket" (letters in any case):
//   "matrix", "array" or "coordinate", "real" or "integer", "general", "symmetric" or
//   "skew-symmetric"; "%" comment lines; array values column by column (the lower triangle for the
//   symmetric kinds), coordinate entries "row column value" counted from 1. Numbers use a point.
// - Any other file is delimited text, one matrix row a line (LF, CRLF or CR), with an optional
//   UTF-8 byte order mark (or in UTF-16 with its byte order mark), fields quoted as RFC 4180 has it ("..." with "" for
//   a quote, line breaks inside quotes allowed), lines that are empty or blank skipped, and lines whose first non-blank
//   character is "#" or "%" skipped as comments. The separator is recognised from the whole file as
//   spreadsheets do, looking only outside quoted fields and comment lines:
//     1. a tab anywhere makes it tab-separated;
//     2. otherwise a semicolon anywhere makes it semicolon-separated;
//     3. otherwise a comma anywhere makes it comma-separated (CSV), except where the locale's decimal
//        separator is the comma and some comma-separated field holds a blank between two numbers
//        ("1,5 2,5"): that is blank-separated text with decimal commas;
//     4. otherwise fields are separated by runs of blanks (spaces, tabs), as NumPy's savetxt and
//        Octave's save -ascii write them; blanks at the ends of a line are ignored.
//   A decimal point is always read as a number's; the locale's decimal separator (the comma in a
//   Russian locale) is read too wherever it is not the file's separator, and inside quoted fields.
//   Blanks around a field are ignored; every other field must be a number.
//
// Every number becomes an element as a typed one does: rounded to the nearest whole number, halves
// to the even one, within -32768..32767 ("1.5e+00" gives 2). A matrix has 1 to 181 rows and columns,
// all rows as many numbers as the first. A file is refused as a whole at its first fault, which is
// described by line and column; a file larger than kMaxMatrixFileBytes is refused before it is read.

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolvane::platform {

// The largest number of rows or columns a matrix of a file may have.
inline constexpr int kMaxFileMatrixSide = 181;
// The largest file read: a 181 x 181 matrix of 25-character floats with their separators takes
// under 1 MiB, so this leaves a wide margin for padding, comments and long numbers.
inline constexpr qint64 kMaxMatrixFileBytes = qint64{16} * 1024 * 1024;

// A matrix read from a file: its size and its elements, row by row.
struct FileMatrix {
  int rows = 0;
  int columns = 0;
  std::vector<std::int16_t> elements;

  // Rows and columns from 0.
  std::int16_t at(int row, int column) const {
    return elements[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                    static_cast<std::size_t>(column)];
  }
  // The element as a grid cell holds it: its whole-number value, as integer_to_text writes it.
  QString text(int row, int column) const;

  friend bool operator==(const FileMatrix&, const FileMatrix&) = default;
};

// What went wrong with a file.
enum class MatrixFileFault {
  // Reading the file itself (`text` is the path).
  not_found,
  is_folder,
  no_read_permission,
  read_failed,  // `text` is the path, `detail` the system's reason
  too_large,    // larger than kMaxMatrixFileBytes
  // Its bytes.
  nul_byte,       // at `line`, character `column`
  invalid_utf8,   // at `line`, character `column`
  invalid_utf16,  // at `line`, character `column`, in text with a UTF-16 byte order mark
  // Delimited text and Matrix Market values (`line`, field `column`, `text` the field).
  empty,        // no number in the whole file
  empty_field,  // a field with nothing in it
  not_a_number,
  out_of_range,      // a number outside -32768..32767 after rounding
  missing_field,     // the line ends at field `column`, where the first line (`other_line`) has `expected`
  extra_field,       // field `column` lies beyond the `expected` ones of the first line (`other_line`)
  too_many_rows,     // the row at `line` is row 182
  too_many_columns,  // field `column` is column 182
  unclosed_quote,    // the quote that opens the field at `line`, `column` is never closed
  text_after_quote,  // `text` follows a closing quote instead of a separator
  // Matrix Market only.
  bad_header,        // `text` is the first line
  unsupported_kind,  // `text` is the first line: pattern, complex, hermitian or not a "matrix"
  bad_size_line,     // `text` is the line that should hold the sizes
  size_too_large,    // `expected` rows and `found` columns declared at `line`, one of them above 181
  size_zero,         // `expected` rows and `found` columns declared at `line`, one of them zero
  not_square,        // a symmetric kind declared `expected` x `found` at `line`
  too_many_entries,  // `found` entries declared at `line`, more than `expected` cells can hold
  bad_index,         // field `column` at `line` is `text`, no index in 1..`expected`
  duplicate_entry,   // the entry at `line` sets row `expected`, column `found` again (first at `other_line`)
  skew_diagonal,     // a skew-symmetric entry at `line` on the diagonal, row and column `expected`
  missing_entries,   // the file ends (`line` is its last) after `found` of `expected` values
  extra_data,        // `text` at `line`, field `column`, follows the last value
  // Checks of a loaded matrix against where it goes.
  wrong_rows,     // the matrix has `found` rows where `expected` are needed
  wrong_columns,  // the matrix has `found` columns where `expected` are needed
  // Saving (`text` is the path).
  save_is_folder,
  no_write_permission,
  no_space,
  write_failed,  // `detail` the system's reason
};

struct MatrixFileError {
  MatrixFileFault fault{};
  qint64 line = 0;    // from 1; 0 where no line applies
  qint64 column = 0;  // from 1: the field's number on its line, or the character's for nul_byte and invalid_utf8
  QString text;       // the offending text, or the file's path
  qint64 expected = 0;
  qint64 found = 0;
  qint64 other_line = 0;
  QString detail;

  friend bool operator==(const MatrixFileError&, const MatrixFileError&) = default;
};

// Either a matrix or the first fault of the file.
struct MatrixFileReading {
  std::optional<FileMatrix> matrix;
  MatrixFileError error;  // meaningful only without a matrix

  bool ok() const { return matrix.has_value(); }
};

// Reads the bytes of a file (see the top of this header). `locale` gives the decimal separator read
// besides the point (the window passes the default locale, the one typed elements are read in).
MatrixFileReading read_matrix_text(QByteArrayView bytes, const QLocale& locale = QLocale());
// Reads the file at `path`; a file larger than kMaxMatrixFileBytes is refused without reading it.
MatrixFileReading read_matrix_file(const QString& path, const QLocale& locale = QLocale());

// Whether a loaded matrix fits where it goes: `rows` and `columns` are the sizes the operation
// needs there, 0 where any size goes. Nothing when it fits; else wrong_rows or wrong_columns.
std::optional<MatrixFileError> check_matrix_size(const FileMatrix& matrix, int rows, int columns);

// The one message the user reads about a fault, in the application's language (translated in the
// context "MatrixFiles"; the source texts are Russian). It names the line and column where there is
// one: "Строка 3, столбец 2: «abc» — не число."
QString matrix_file_message(const MatrixFileError& error);

// The formats a matrix is written in.
enum class MatrixFileFormat {
  csv,              // comma-separated, decimal point, CRLF line ends
  spreadsheet_csv,  // semicolon-separated, the locale's decimal separator, CRLF line ends
  tab_separated,    // tab-separated, decimal point, LF line ends
  matrix_market,    // "%%MatrixMarket matrix array real general", values column by column
};

// The file's bytes for a rows x columns matrix given row by row (elements.size() must be
// rows * columns). Every value is written with the fewest digits that read back as the same float
// (whole numbers as plain integers, "0.1", "1e+20"; infinities as "inf" and "-inf", NaN as "nan").
// `locale` matters only for spreadsheet_csv.
QByteArray matrix_file_bytes(int rows, int columns, std::span<const float> elements, MatrixFileFormat format,
                             const QLocale& locale = QLocale());
// The same for whole-number elements (the matrices A and B).
QByteArray matrix_file_bytes(const FileMatrix& matrix, MatrixFileFormat format, const QLocale& locale = QLocale());

// Writes the bytes to `path` atomically: into a new file beside it that then replaces the old one,
// so that a failed save leaves an existing file as it was. A folder at `path`, an existing file that
// is read-only, a folder that cannot be written, a full disk and any other failure give their fault.
std::optional<MatrixFileError> save_matrix_file(const QString& path, const QByteArray& bytes);

}  // namespace tolvane::platform
