#pragma once

// A field of a matrix file as a typed element: a number with a decimal point (or, where the reader
// allows it, the locale's decimal separator), rounded to the nearest whole number, halves to the
// even one, within -32768..32767.

#include <QLocale>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/matrix_file.h"

namespace tolvane::files {

struct Number {
  enum Kind { ok, empty, not_a_number, out_of_range } kind = not_a_number;
  std::int16_t value = 0;
};

// Reads `field` with a decimal point, else in `second` where it is given (the locale, whose
// decimal separator may then be read).
Number read_number(std::string_view field, const QLocale* second);

// The fault of a field that is no element, at `line` and field `column`; nothing for a number.
std::optional<MatrixFileError> number_fault(const Number& number, qint64 line, qint64 column, std::string_view field);

}  // namespace tolvane::files
