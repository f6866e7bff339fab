/*
 * Reads a Matrix Market file in one pass: the banner settles layout and symmetry, the size line
 * settles the shape, and the values then go into a zero-filled matrix kept row by row. The sizes
 * are checked before anything is allocated, so the declared numbers cannot ask for more than 181 x
 * 181 cells. Array and coordinate values are stored through the same step, which also writes the
 * mirror cell of the symmetric kinds. Reading ends at the first fault, and the matrix filled so
 * far is then dropped.
 */
#include "files/matrix_market.h"

#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "files/faults.h"
#include "files/numbers.h"
#include "files/text_scan.h"

namespace tolvane::files {

namespace {

using Fault = MatrixFileFault;

// In 64 bits like the declared sizes, which are compared with it before they are narrowed to int.
constexpr qint64 kMaxSide = kMaxFileMatrixSide;

// False for blank lines and "%" comments. The emptiness test has to come first, because front()
// needs a word to look at.
bool matrix_market_data(std::string_view line) {
  const auto w = words(line);
  return !w.empty() && w.front().front() != '%';
}

enum class Symmetry { general, symmetric, skew };

}  // namespace

// Compares a prefix only, so a first word that merely begins with the banner passes here and is
// refused as bad_header by read_matrix_market, which compares the whole word.
bool starts_matrix_market(std::string_view s) {
  constexpr std::string_view kBanner = "%%matrixmarket";
  return s.size() >= kBanner.size() && same_word(s.substr(0, kBanner.size()), kBanner);
}

MatrixFileReading read_matrix_market(std::string_view s) {
  Lines lines(s);
  std::string_view line;
  lines.next(line);
  const auto banner = words(line);
  const QString banner_text = from_utf8(line).trimmed();
  // Five words are needed here, since banner[1] to banner[4] are indexed below without another
  // check.
  if (banner.size() < 5 || !same_word(banner[0], "%%matrixmarket")) {
    return refused(fault_at(Fault::bad_header, 1, 0, banner_text));
  }
  const bool array = same_word(banner[2], "array");
  // Also stays general when the fifth word is not recognised; `known` compares that word with
  // "general" to tell the two apart.
  Symmetry symmetry = Symmetry::general;
  if (same_word(banner[4], "symmetric")) {
    symmetry = Symmetry::symmetric;
  } else if (same_word(banner[4], "skew-symmetric")) {
    symmetry = Symmetry::skew;
  }
  const bool known =
      banner.size() == 5 && same_word(banner[1], "matrix") && (array || same_word(banner[2], "coordinate")) &&
      (same_word(banner[3], "real") || same_word(banner[3], "integer") || same_word(banner[3], "double")) &&
      (symmetry != Symmetry::general || same_word(banner[4], "general"));
  if (!known) {
    // The first word of the banner that is not read, so that the message names it.
    std::string_view word = banner.size() > 5 ? banner[5] : banner[4];
    // Tested from the left: "matrix coordinate pattern symmetric" passes the first two tests and
    // names "pattern".
    if (!same_word(banner[1], "matrix")) {
      word = banner[1];
    } else if (!array && !same_word(banner[2], "coordinate")) {
      word = banner[2];
    } else if (!same_word(banner[3], "real") && !same_word(banner[3], "integer") && !same_word(banner[3], "double")) {
      word = banner[3];
    }
    return refused(fault_at(Fault::unsupported_kind, 1, 0, from_utf8(word)));
  }

  // The size line, after comments and blank lines.
  bool have_size = false;
  while (!have_size && lines.next(line)) have_size = matrix_market_data(line);
  if (!have_size) return refused(fault_at(Fault::bad_size_line, lines.number(), 0));
  const qint64 size_line = lines.number();
  const auto size_words = words(line);
  std::array<qint64, 3> sizes{};
  // Array files give rows and columns, coordinate files the number of entries as well.
  if (size_words.size() != (array ? 2u : 3u))
    return refused(fault_at(Fault::bad_size_line, size_line, 0, from_utf8(line).trimmed()));
  for (std::size_t k = 0; k < size_words.size(); ++k) {
    const auto value = read_count(size_words[k]);
    if (!value) return refused(fault_at(Fault::bad_size_line, size_line, 0, from_utf8(line).trimmed()));
    sizes[k] = *value;
  }
  const qint64 rows = sizes[0];
  const qint64 columns = sizes[1];
  auto size_fault = [&](Fault fault) { return refused(count_fault(fault, size_line, rows, columns)); };
  // Zero is tested before the upper limit, so 0 x 500 is reported as size_zero. Past these checks
  // rows * columns is at most 181 * 181 = 32761, which makes the casts and the allocation below
  // fit.
  if (rows == 0 || columns == 0) return size_fault(Fault::size_zero);
  if (rows > kMaxSide || columns > kMaxSide) return size_fault(Fault::size_too_large);
  if (symmetry != Symmetry::general && rows != columns) return size_fault(Fault::not_square);

  FileMatrix matrix;
  matrix.rows = static_cast<int>(rows);
  matrix.columns = static_cast<int>(columns);
  matrix.elements.assign(static_cast<std::size_t>(rows * columns), 0);
  auto cell = [&](qint64 r, qint64 c) -> std::int16_t& {
    return matrix.elements[static_cast<std::size_t>(r * columns + c)];
  };
  // Stores a value and its mirror; false where the mirror of a skew-symmetric value is out of range.
  auto place = [&](qint64 r, qint64 c, std::int16_t value) {
    cell(r, c) = value;
    if (r == c || symmetry == Symmetry::general) return true;
    // The mirror would be 32768, one more than an int16 holds. The cell itself is already written
    // by then, but both callers refuse the whole file on false.
    if (symmetry == Symmetry::skew && value == -32768) return false;
    cell(c, r) = symmetry == Symmetry::skew ? static_cast<std::int16_t>(-value) : value;
    return true;
  };

  // The number of cells that a file may set, mirrors not counted: for 3 x 3 that is 9 general, 6
  // symmetric (3 * 4 / 2) and 3 skew-symmetric (3 * 2 / 2).
  const qint64 capacity = symmetry == Symmetry::general     ? rows * columns
                          : symmetry == Symmetry::symmetric ? rows * (rows + 1) / 2
                                                            : rows * (rows - 1) / 2;
  // An array must fill its capacity exactly; a coordinate file declares its own count, so only
  // that one can fail the next check.
  const qint64 wanted = array ? capacity : sizes[2];
  if (wanted > capacity) return refused(count_fault(Fault::too_many_entries, size_line, capacity, wanted));

  qint64 read = 0;
  // Array values go column by column; for the symmetric kinds down from the diagonal (skew: below it).
  qint64 next_row = symmetry == Symmetry::skew ? 1 : 0;
  // A 1 x 1 skew-symmetric array starts at row 1, outside the matrix, but it wants 0 values, so
  // the position is never used.
  qint64 next_column = 0;
  std::vector<qint64> set_at;  // coordinate: the line that set each cell, 0 for none
  // Array positions are generated in order and cannot repeat, so only coordinate entries need the
  // table.
  if (!array) set_at.assign(matrix.elements.size(), 0);
  // Starts at the size line, so that missing_entries has a line to name when no data follows.
  qint64 last_line = lines.number();
  while (lines.next(line)) {
    if (!matrix_market_data(line)) continue;
    last_line = lines.number();
    const auto fields = words(line);
    if (array) {
      // Line breaks mean nothing in array data: a line may hold part of a column or run on into
      // the next one.
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const qint64 column = static_cast<qint64>(k) + 1;
        // Tested before the word is parsed or stored: after the last value the position lies past
        // the matrix, and a surplus word is extra_data whether it is a number or not.
        if (read == wanted) return refused(fault_at(Fault::extra_data, last_line, column, from_utf8(fields[k])));
        const Number number = read_number(fields[k], nullptr);
        if (auto error = number_fault(number, last_line, column, fields[k])) return refused(*error);
        if (!place(next_row, next_column, number.value)) {
          return refused(fault_at(Fault::out_of_range, last_line, column, from_utf8(fields[k])));
        }
        ++read;
        // At the foot of a column, moves to the top of the next as its symmetry has it. For 3 x 3
        // symmetric the order of (row, column) is (0,0) (1,0) (2,0) (1,1) (2,1) (2,2); for
        // skew-symmetric it is (1,0) (2,0) (2,1).
        if (++next_row == rows) {
          ++next_column;
          next_row = symmetry == Symmetry::general     ? 0
                     : symmetry == Symmetry::symmetric ? next_column
                                                       : next_column + 1;
        }
      }
      continue;
    }
    if (read == wanted) return refused(fault_at(Fault::extra_data, last_line, 1, from_utf8(fields[0])));
    if (fields.size() < 3) {
      MatrixFileError error = fault_at(Fault::missing_field, last_line, static_cast<qint64>(fields.size()) + 1);
      error.expected = 3;
      return refused(error);
    }
    if (fields.size() > 3) {
      MatrixFileError error = fault_at(Fault::extra_field, last_line, 4, from_utf8(fields[3]));
      error.expected = 3;
      return refused(error);
    }
    std::array<qint64, 2> index{};
    // Indices are checked in the file's count from 1, then kept from 0.
    for (std::size_t k = 0; k < 2; ++k) {
      const qint64 limit = k == 0 ? rows : columns;
      const auto value = read_count(fields[k]);
      if (!value || *value < 1 || *value > limit) {
        MatrixFileError error = fault_at(Fault::bad_index, last_line, static_cast<qint64>(k) + 1, from_utf8(fields[k]));
        error.expected = limit;
        return refused(error);
      }
      index[k] = *value - 1;
    }
    const qint64 r = index[0];
    const qint64 c = index[1];
    if (symmetry == Symmetry::skew && r == c) {
      MatrixFileError error = fault_at(Fault::skew_diagonal, last_line, 0);
      error.expected = r + 1;
      return refused(error);
    }
    // Entries may lie in either triangle, so for the symmetric kinds "3 2" after "2 3" is a
    // duplicate. A general matrix must stop after its own cell: in a 2 x 5 one the mirror of row
    // 1, column 5 would be index 4 * 5 + 0 = 20 in a table of 10.
    for (const auto& [a, b] : {std::pair{r, c}, std::pair{c, r}}) {
      if (const qint64 earlier = set_at[static_cast<std::size_t>(a * columns + b)]; earlier != 0) {
        MatrixFileError error = fault_at(Fault::duplicate_entry, last_line, 0);
        error.expected = r + 1;
        error.found = c + 1;
        error.other_line = earlier;
        return refused(error);
      }
      if (symmetry == Symmetry::general) break;
    }
    const Number number = read_number(fields[2], nullptr);
    if (auto error = number_fault(number, last_line, 3, fields[2])) return refused(*error);
    if (!place(r, c, number.value)) return refused(fault_at(Fault::out_of_range, last_line, 3, from_utf8(fields[2])));
    set_at[static_cast<std::size_t>(r * columns + c)] = last_line;
    // The mirror is marked with the same line, so a later entry on either side finds where the
    // pair was set.
    if (symmetry != Symmetry::general) set_at[static_cast<std::size_t>(c * columns + r)] = last_line;
    ++read;
  }
  // Counts entries, not cells: cells that a coordinate file leaves out keep their zero.
  if (read < wanted) return refused(count_fault(Fault::missing_entries, last_line, wanted, read));
  MatrixFileReading reading;
  reading.matrix = std::move(matrix);
  return reading;
}

}  // namespace tolvane::files
