/*
 * Turns a matrix into the bytes of one of four text formats and saves such bytes to a path. Both
 * matrix_file_bytes overloads end in the one taking floats, which sends each element through
 * append_value. Saving is a separate call that knows nothing of formats: it hands the bytes to the
 * platform's writer and translates its failure into a fault for the user.
 */
#include "files/writing.h"

#include <QFileInfo>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "files/faults.h"
#include "platform/file_write.h"

namespace tolvane::files {

namespace {

using Fault = MatrixFileFault;

void append_value(QByteArray& out, float value, const QByteArray& decimal) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  // A zero from a negative product is shown as 0 in the grid and is the same number: no "-0".
  if (value == 0) value = 0;
  // The shortest form of a float is at most 15 characters, as in "-1.1754944e-38", so 32 are
  // enough.
  std::array<char, 32> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  // std::to_chars ignores the locale and writes a point, which is swapped here: 0.5 with a decimal
  // comma becomes "0,5". The separator is a byte string since it may take several bytes in UTF-8.
  for (const char* p = buffer.data(); p != end; ++p) {
    if (*p == '.') {
      out += decimal;
    } else {
      out += *p;
    }
  }
}

}  // namespace

QByteArray matrix_file_bytes(int rows, int columns, std::span<const float> elements, MatrixFileFormat format,
                             const QLocale& locale) {
  QByteArray out;
  // The factors are widened before multiplying so that the product cannot overflow int. Sizes that
  // don't match the elements give empty bytes.
  if (rows <= 0 || columns <= 0 ||
      elements.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {
    return out;
  }
  out.reserve(static_cast<qsizetype>(elements.size()) * 12 + 64);
  // Elements lie row by row: in a 2 x 3 matrix, row 1, column 2 is element 1 * 3 + 2 = 5.
  auto at = [&](int r, int c) {
    return elements[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  if (format == MatrixFileFormat::matrix_market) {
    const QByteArray point(".");
    out += "%%MatrixMarket matrix array real general\n";
    out += QByteArray::number(rows) + ' ' + QByteArray::number(columns) + '\n';
    // The array format wants columns first, so the rows 1 2 and 3 4 are written as 1, 3, 2, 4.
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        append_value(out, at(r, c), point);
        out += '\n';
      }
    }
    return out;
  }
  const QByteArray decimal =
      format == MatrixFileFormat::spreadsheet_csv ? locale.decimalPoint().toUtf8() : QByteArray(".");
  // The semicolon keeps a decimal comma apart from the separator: 1.5 and 2 become "1,5;2".
  const char separator = format == MatrixFileFormat::csv ? ',' : format == MatrixFileFormat::tab_separated ? '\t' : ';';
  const char* line_end = format == MatrixFileFormat::tab_separated ? "\n" : "\r\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += separator;
      append_value(out, at(r, c), decimal);
    }
    out += line_end;
  }
  return out;
}

QByteArray matrix_file_bytes(const FileMatrix& matrix, MatrixFileFormat format, const QLocale& locale) {
  // A float holds whole numbers up to 2^24 exactly, so elements within -32768..32767 lose nothing.
  std::vector<float> values(matrix.elements.begin(), matrix.elements.end());
  return matrix_file_bytes(matrix.rows, matrix.columns, values, format, locale);
}

std::optional<MatrixFileError> save_matrix_file(const QString& path, const QByteArray& bytes) {
  // Whether there is an old file decides what a full disk's message says was kept.
  const bool existed = QFileInfo::exists(path);
  const auto failure = platform::write_file_completely(path, bytes);
  if (!failure) return std::nullopt;
  // Kinds with a message of their own return from the switch; failed leaves it for the last line,
  // which adds the system's detail.
  switch (failure->kind) {
    case platform::FileWriteError::is_folder: return path_fault(Fault::save_is_folder, path);
    case platform::FileWriteError::no_permission: return path_fault(Fault::no_write_permission, path);
    case platform::FileWriteError::no_space:
      return path_fault(existed ? Fault::no_space : Fault::no_space_new_file, path);
    case platform::FileWriteError::failed: break;
  }
  return path_fault(Fault::write_failed, path, failure->detail);
}

}  // namespace tolvane::files
