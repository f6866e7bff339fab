#pragma once

// The bytes of a matrix file as UTF-8 text: an optional UTF-8 byte order mark is dropped, text with
// a UTF-16 byte order mark (spreadsheets save "Unicode text" so) is converted, and what is left must
// be UTF-8 without NUL bytes (comment lines, which no reader decodes, may hold any bytes but NUL).
// A file that starts with the signature of another program's binary format (NumPy, MATLAB, Octave,
// a zip or OLE workbook, gzip) is named as such.

#include <optional>
#include <string>
#include <string_view>

#include "files/matrix_file.h"

namespace tolvane::files {

// The text of `bytes`, a view into `bytes` or into `converted`; or the first fault of its bytes, at
// its line and character.
std::optional<MatrixFileError> decode_text(std::string_view bytes, std::string& converted, std::string_view& text);

}  // namespace tolvane::files
