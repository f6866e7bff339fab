#pragma once

// Matrix Market: a file whose first line starts with "%%MatrixMarket" (letters in any case):
// "matrix", "array" or "coordinate", "real" or "integer", "general", "symmetric" or
// "skew-symmetric"; "%" comment lines; array values column by column (the lower triangle for the
// symmetric kinds), coordinate entries "row column value" counted from 1. Numbers use a point.

#include <string_view>

#include "files/matrix_file.h"

namespace tolvane::files {

// Whether UTF-8 text starts with the Matrix Market banner.
bool starts_matrix_market(std::string_view text);

// Reads UTF-8 text that starts with the banner; or its first fault.
MatrixFileReading read_matrix_market(std::string_view text);

}  // namespace tolvane::files
