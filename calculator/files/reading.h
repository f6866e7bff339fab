#pragma once

// Reading a matrix from a file into whole-number elements as the window reads typed ones.
//
// What a file may hold: Matrix Market (matrix_market.h) where its first line says so, Octave's text
// format (octave_text.h) where its first lines say so; any other file is delimited text
// (delimited_text.h), in UTF-8 with an optional byte order mark or in UTF-16
// with its byte order mark (encodings.h).
//
// Every number becomes an element as a typed one does: rounded to the nearest whole number, halves
// to the even one, within -32768..32767 ("1.5e+00" gives 2). A matrix has 1 to 181 rows and columns,
// all rows as many numbers as the first. A file is refused as a whole at its first fault, which is
// described by line and column; a file larger than kMaxMatrixFileBytes is refused before it is read.

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <optional>

#include "files/matrix_file.h"

namespace tolvane::files {

// Reads the bytes of a file. `locale` gives the decimal separator read besides the point (the
// window passes the default locale, the one typed elements are read in).
MatrixFileReading read_matrix_text(QByteArrayView bytes, const QLocale& locale = QLocale());
// Reads the file at `path`; a file larger than kMaxMatrixFileBytes is refused without reading it.
MatrixFileReading read_matrix_file(const QString& path, const QLocale& locale = QLocale());

// Whether a loaded matrix fits where it goes: `rows` and `columns` are the sizes the operation
// needs there, 0 where any size goes. Nothing when it fits; else wrong_rows or wrong_columns.
std::optional<MatrixFileError> check_matrix_size(const FileMatrix& matrix, int rows, int columns);

}  // namespace tolvane::files
