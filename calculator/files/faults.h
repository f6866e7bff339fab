#pragma once

// Small constructors of the faults that the readers and the writer report.

#include <QString>
#include <utility>

#include "files/matrix_file.h"

namespace tolvane::files {

inline MatrixFileError fault_at(MatrixFileFault fault, qint64 line, qint64 column, QString text = {}) {
  MatrixFileError error;
  error.fault = fault;
  error.line = line;
  error.column = column;
  error.text = std::move(text);
  return error;
}

// A fault about sizes or counts: `expected` against `found`, declared or read at `line`.
inline MatrixFileError count_fault(MatrixFileFault fault, qint64 line, qint64 expected, qint64 found) {
  MatrixFileError error = fault_at(fault, line, 0);
  error.expected = expected;
  error.found = found;
  return error;
}

inline MatrixFileReading refused(MatrixFileError error) {
  MatrixFileReading reading;
  reading.error = std::move(error);
  return reading;
}

// A fault of the file at `path` itself, reading or saving it, with the system's reason where there is one.
inline MatrixFileError path_fault(MatrixFileFault fault, const QString& path, const QString& detail = {}) {
  MatrixFileError error = fault_at(fault, 0, 0, path);
  error.detail = detail;
  return error;
}

}  // namespace tolvane::files
