#pragma once

// A matrix read from a file, and what can go wrong with a file: the types that the readers, the
// writer and the messages share. Qt Core only.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane::files {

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
  // A file of another program that its first bytes tell, no text.
  numpy_file,          // NumPy's .npy
  numpy_archive,       // NumPy's .npz (a zip of .npy files)
  mat_file,            // MATLAB's .mat
  octave_binary_file,  // Octave's own binary format
  workbook_file,       // a zip container: Excel's .xlsx, LibreOffice's .ods
  old_workbook_file,   // Excel 97-2003's .xls (an OLE compound file)
  compressed_file,     // gzip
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
  unsupported_kind,  // `text` is the word of the first line that is not read: pattern, complex, hermitian, vector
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
  // Octave's text format only.
  octave_unsupported,  // the variable `text` at `line` is of type `detail`, which is not read
  octave_dimensions,   // the variable `text` at `line` has `found` dimensions, sizes `detail`
  octave_bad_header,   // at `line` the header has no "# `detail`:" line; `text` is the line there, if any
  // Checks of a loaded matrix against where it goes.
  wrong_rows,     // the matrix has `found` rows where `expected` are needed
  wrong_columns,  // the matrix has `found` columns where `expected` are needed
  // Saving (`text` is the path).
  save_is_folder,
  no_write_permission,
  no_space,           // an existing file, kept as it was
  no_space_new_file,  // no file was there, and none was made
  write_failed,       // `detail` the system's reason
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

// What the reading of a file left out of it besides comments: the window says so once.
struct LeftOut {
  bool header = false;                   // the first line, a row of column names
  bool row_names = false;                // the first column, the rows' names or numbers
  QString variable;                      // the one variable read from a file that holds several
  std::vector<QString> other_variables;  // the others, by name, in the order of the file

  bool any() const { return header || row_names || !other_variables.empty(); }
  friend bool operator==(const LeftOut&, const LeftOut&) = default;
};

// Either a matrix or the first fault of the file.
struct MatrixFileReading {
  std::optional<FileMatrix> matrix;
  MatrixFileError error;  // meaningful only without a matrix
  LeftOut left_out;       // meaningful only with a matrix

  bool ok() const { return matrix.has_value(); }
};

}  // namespace tolvane::files
