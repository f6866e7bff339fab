#pragma once

// Writing a matrix as CSV, CSV for a locale's spreadsheets, tab-separated text or Matrix Market,
// and saving the bytes so that a failed save leaves an existing file as it was.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>
#include <span>

#include "files/matrix_file.h"

namespace tolvane::files {

// The formats a matrix is written in.
enum class MatrixFileFormat {
  csv,              // comma-separated, decimal point, CRLF line ends
  spreadsheet_csv,  // semicolon-separated, the locale's decimal separator, CRLF line ends
  tab_separated,    // tab-separated, decimal point, LF line ends
  matrix_market,    // "%%MatrixMarket matrix array real general", values column by column
};

// The file's bytes for a rows x columns matrix given row by row (elements.size() must be
// rows * columns). Every value is written with the fewest digits that read back as the same float
// (whole numbers as plain integers, "0.1", "1e+20"; a negative zero as "0"; infinities as "inf" and
// "-inf", NaN as "nan").
// `locale` matters only for spreadsheet_csv.
QByteArray matrix_file_bytes(int rows, int columns, std::span<const float> elements, MatrixFileFormat format,
                             const QLocale& locale = QLocale());
// The same for whole-number elements (the matrices A and B).
QByteArray matrix_file_bytes(const FileMatrix& matrix, MatrixFileFormat format, const QLocale& locale = QLocale());

// Writes the bytes to `path` completely or not at all: a failed save leaves an existing file exactly as
// it was, a new file does not remain, and no temporary file is left. A folder at `path`, an existing
// file that is read-only, a folder that cannot be written, a full disk and any other failure give
// their fault.
std::optional<MatrixFileError> save_matrix_file(const QString& path, const QByteArray& bytes);

}  // namespace tolvane::files
