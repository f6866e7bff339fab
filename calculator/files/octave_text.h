#pragma once

// Octave's text format (save -text): a file whose leading comments (after Octave's "# Created by
// Octave" line) hold a "# name:" line followed by a "# type:" line. Each variable is a
// header of "# keyword: value" lines and its values. Read are
//   matrix, float matrix, bool matrix  "# rows:", "# columns:", then one line of values a row;
//   scalar, float scalar, bool          one value;
//   int8 ... uint64 matrix              "# ndims: 2", the sizes, then the values column by column;
//   int8 ... uint64 scalar              one value;
//   sparse matrix, sparse bool matrix   "# nnz:", "# rows:", "# columns:", then "row column value"
//                                       lines counted from 1, every other element zero.
// Values are read as typed elements are (a point for decimals, -32768..32767 after rounding) and the
// header's sizes are checked against them. The first variable is read; the others are named in what
// was left out. Complex numbers, strings, cells, structs and every other type are refused by name.

#include <string_view>

#include "files/matrix_file.h"

namespace tolvane::files {

// Whether UTF-8 text is in Octave's text format.
bool is_octave_text(std::string_view text);

// Reads the first variable of Octave text; or the first fault.
MatrixFileReading read_octave_text(std::string_view text);

}  // namespace tolvane::files
