/*
 * Turns the bytes of a matrix file into a matrix of whole numbers or a single fault.
 * read_matrix_file checks the path, reads the bytes and passes them to read_matrix_text, which
 * decodes them and lets the text's opening choose the reader. check_matrix_size is a separate step
 * for a matrix already loaded.
 */
#include "files/reading.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "files/delimited_text.h"
#include "files/encodings.h"
#include "files/faults.h"
#include "files/matrix_market.h"
#include "files/octave_text.h"
#include "platform/conversions.h"

namespace tolvane::files {

using Fault = MatrixFileFault;

QString FileMatrix::text(int row, int column) const { return platform::integer_to_text(at(row, column)); }

MatrixFileReading read_matrix_text(QByteArrayView bytes, const QLocale& locale) {
  if (bytes.size() > kMaxMatrixFileBytes) return refused(fault_at(Fault::too_large, 0, 0));
  // The view s owns no characters and may point into converted, so converted has to live until the
  // chosen reader returns.
  std::string converted;
  std::string_view s;
  if (auto error = decode_text(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), converted, s)) {
    return refused(*error);
  }
  // The two formats that announce themselves are tried first, because the delimited reader takes
  // whatever is left.
  if (starts_matrix_market(s)) return read_matrix_market(s);
  if (is_octave_text(s)) return read_octave_text(s);
  return read_delimited_text(s, locale);
}

MatrixFileReading read_matrix_file(const QString& path, const QLocale& locale) {
  const QFileInfo info(path);
  if (info.isDir()) return refused(path_fault(Fault::is_folder, path));
  if (!info.exists()) return refused(path_fault(Fault::not_found, path));
  // Regular files are measured before anything is read; a device or pipe is read up to the limit.
  if (info.isFile() && info.size() > kMaxMatrixFileBytes) return refused(path_fault(Fault::too_large, path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError) {
      return refused(path_fault(Fault::no_read_permission, path));
    }
    return refused(path_fault(Fault::read_failed, path, file.errorString()));
  }
  // Asking for one byte over the limit tells a source of exactly the limit, which passes, from a
  // longer one, without reading the rest.
  const QByteArray bytes = file.read(kMaxMatrixFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return refused(path_fault(Fault::read_failed, path, file.errorString()));
  if (bytes.size() > kMaxMatrixFileBytes) return refused(path_fault(Fault::too_large, path));
  return read_matrix_text(bytes, locale);
}

// Rows are compared first, so a 2 x 4 matrix where 3 x 3 is needed gives wrong_rows with 3 and 2.
std::optional<MatrixFileError> check_matrix_size(const FileMatrix& matrix, int rows, int columns) {
  if (rows > 0 && matrix.rows != rows) return count_fault(Fault::wrong_rows, 0, rows, matrix.rows);
  if (columns > 0 && matrix.columns != columns) return count_fault(Fault::wrong_columns, 0, columns, matrix.columns);
  return std::nullopt;
}

}  // namespace tolvane::files
