// Fuzz target for reading and writing matrix files: random bytes read as a file under a point
// locale and a comma locale. A file that reads gives a matrix within the bounds, which written in
// every format reads back as the same matrix; a file that does not read gives a fault at a place
// inside the file and a message. The first four bytes, taken as a float, must come back from the
// text that is written for them (a negative zero as 0).

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "file_texts.h"
#include "files/reading.h"
#include "files/writing.h"
#include "fuzz_check.h"
#include "fuzz_locales.h"

namespace {

using tolvane::files::FileMatrix;
using tolvane::files::kMaxFileMatrixSide;
using tolvane::files::matrix_file_bytes;
using tolvane::files::MatrixFileFault;
using tolvane::files::MatrixFileFormat;
using tolvane::files::read_matrix_text;
using tolvane::texts::matrix_file_message;

using fuzz::comma_locale;
using fuzz::point_locale;

constexpr MatrixFileFormat kFormats[] = {MatrixFileFormat::csv, MatrixFileFormat::spreadsheet_csv,
                                         MatrixFileFormat::tab_separated, MatrixFileFormat::matrix_market};

// Faults that only reading the bytes can give (not opening, checking a place or saving).
bool reading_fault(MatrixFileFault fault) {
  return fault >= MatrixFileFault::too_large && fault <= MatrixFileFault::octave_bad_header;
}

// Faults of the file as a whole, at no line: no number in it, too large, another program's binary file.
bool whole_file_fault(MatrixFileFault fault) {
  return fault == MatrixFileFault::empty || fault == MatrixFileFault::too_large ||
         (fault >= MatrixFileFault::numpy_file && fault <= MatrixFileFault::compressed_file);
}

void check_file(QByteArrayView bytes, const QLocale& locale) {
  const auto reading = read_matrix_text(bytes, locale);
  if (!reading.ok()) {
    const auto& error = reading.error;
    FUZZ_CHECK(reading_fault(error.fault));
    FUZZ_CHECK(error.line >= 0 && error.column >= 0);
    // A fault with a place lies on a line of the file.
    FUZZ_CHECK(error.line <= bytes.size() + 1);
    if (!whole_file_fault(error.fault)) FUZZ_CHECK(error.line >= 1);
    FUZZ_CHECK(!matrix_file_message(error).isEmpty());
    return;
  }
  const FileMatrix& m = *reading.matrix;
  FUZZ_CHECK(m.rows >= 1 && m.rows <= kMaxFileMatrixSide);
  FUZZ_CHECK(m.columns >= 1 && m.columns <= kMaxFileMatrixSide);
  FUZZ_CHECK(m.elements.size() == static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.columns));
  for (const MatrixFileFormat format : kFormats) {
    const QByteArray written = matrix_file_bytes(m, format, locale);
    const auto again = read_matrix_text(written, locale);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(*again.matrix == m);
    FUZZ_CHECK(!again.left_out.any());  // numbers alone: no header, no row names
  }
}

void check_float(float value) {
  if (!std::isfinite(value)) return;
  const QByteArray text = matrix_file_bytes(1, 1, {&value, 1}, MatrixFileFormat::tab_separated);
  FUZZ_CHECK(text.endsWith('\n'));
  float back = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size() - 1, back);
  FUZZ_CHECK(result.ec == std::errc() && result.ptr == text.data() + text.size() - 1);
  // A negative zero is written as 0.
  const float expected = value == 0 ? 0.0F : value;
  FUZZ_CHECK(std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  check_file(bytes, point_locale());
  check_file(bytes, comma_locale());
  std::uint8_t head[4] = {};
  std::memcpy(head, data, size < sizeof head ? size : sizeof head);
  check_float(std::bit_cast<float>(head));
  return 0;
}
