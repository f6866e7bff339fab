/*
 * Reads the first variable of an Octave text file into a matrix, then walks over the remaining
 * ones only to collect their names. The text is split into lines once, and a single cursor into
 * them is shared by all the reading steps, so these must run in the order of the format: name,
 * type, sizes, values. Each variable has to be read or skipped to its end before the next header
 * is looked for. A fault in the first variable refuses the file; a fault in a later one merely
 * ends the list of names.
 */
#include "files/octave_text.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "files/faults.h"
#include "files/numbers.h"
#include "files/text_scan.h"

namespace tolvane::files {

namespace {

using Fault = MatrixFileFault;

// In 64 bits as the header counts are, so that a size is compared before it is narrowed to int.
constexpr qint64 kMaxSide = kMaxFileMatrixSide;

// Holds views, not copies, so the text must outlive the list. A line's index is its number in the
// file minus one, and line_number relies on that.
std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> out;
  Lines lines(s);
  std::string_view line;
  while (lines.next(line)) out.push_back(line);
  return out;
}

bool is_blank_line(std::string_view line) { return words(line).empty(); }

// a * b for counts from headers, saturating far above any count that matters (they come as large as
// read_count gives them).
qint64 saturating_product(qint64 a, qint64 b) {
  constexpr qint64 kCap = qint64{1} << 40;
  // Divides instead of multiplying, so the test itself cannot overflow: for a = 2^30 and b = 2^20,
  // kCap / a is 2^10, b is larger, and the cap is returned. A zero on either side gives 0.
  if (a != 0 && b > kCap / a) return kCap;
  return std::min(a * b, kCap);
}

// The value of a header line "# keyword: value", blanks around it removed; nothing for another line.
std::optional<std::string_view> header_value(std::string_view line, std::string_view keyword) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i >= line.size() || line[i] != '#') return std::nullopt;
  ++i;
  while (i < line.size() && is_blank(line[i])) ++i;
  // The match is case-sensitive and the colon must follow at once, so neither "# names: x" nor "#
  // name : x" is a "name" line.
  if (line.substr(i, keyword.size()) != keyword) return std::nullopt;
  i += keyword.size();
  if (i >= line.size() || line[i] != ':') return std::nullopt;
  std::string_view value = line.substr(i + 1);
  while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && is_blank(value.back())) value.remove_suffix(1);
  // May be empty, as for "# name:" alone. That still counts as found, so callers test for
  // presence, not for content.
  return value;
}

// The kinds of variable read, by their type's name.
enum class Kind { unsupported, dense, scalar, integer_dense, sparse };

// Names are compared exactly. A type that gives `unsupported` is refused as the first variable,
// but skip_values may still know its layout by name, as for strings, cells and structs.
Kind kind_of(std::string_view type) {
  if (type == "matrix" || type == "float matrix" || type == "bool matrix") return Kind::dense;
  if (type == "scalar" || type == "float scalar" || type == "bool") return Kind::scalar;
  if (type == "sparse matrix" || type == "sparse bool matrix") return Kind::sparse;
  for (const std::string_view integer : {"int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64"}) {
    // Only the start of the type is compared: "int8 matrix" leaves " matrix", while "uint8 matrix"
    // does not start with "int8" and waits for its own turn.
    if (type.substr(0, integer.size()) == integer) {
      const std::string_view rest = type.substr(integer.size());
      if (rest == " matrix") return Kind::integer_dense;
      if (rest == " scalar") return Kind::scalar;
    }
  }
  return Kind::unsupported;
}

// Reads variables through `at_`, which only moves forward. An object therefore serves for one call
// of read().
class OctaveReader {
 public:
  explicit OctaveReader(std::string_view s) : lines_(split_lines(s)) {}

  MatrixFileReading read() {
    // The leading comment ("# Created by Octave ...") and blank lines.
    while (at_ < lines_.size() && !header_value(lines_[at_], "name")) ++at_;
    // Nothing comes back when no "# name:" line was found before the end, and the file then counts
    // as empty.
    std::optional<Variable> first = next_variable();
    if (!first) return refused(fault_at(Fault::empty, 0, 0));
    if (first->error) return refused(*first->error);
    MatrixFileReading reading = read_values(*first);
    if (!reading.ok()) return reading;
    // The others, by name, as far as their headers can be followed.
    LeftOut& left_out = reading.left_out;
    while (const auto other = next_variable()) {
      // The first matrix is already complete, so a broken header further on costs only the names
      // after it.
      if (other->error) break;
      // Added before its values are skipped, so a variable whose layout cannot be followed is
      // still named.
      left_out.other_variables.push_back(other->name);
      if (!skip_values(*other)) break;
    }
    // Set only when there are others, since LeftOut names the variable read just for files that
    // hold several.
    if (!left_out.other_variables.empty()) left_out.variable = first->name;
    return reading;
  }

 private:
  struct Variable {
    QString name;
    std::string_view type;
    qint64 type_line = 0;
    std::optional<MatrixFileError> error;  // a header that cannot be followed
  };

  // The line about to be read. Just after a line was taken, its own number is line_number() - 1,
  // which the size and count faults use.
  qint64 line_number() const { return static_cast<qint64>(at_) + 1; }

  void skip_blank() {
    while (at_ < lines_.size() && is_blank_line(lines_[at_])) ++at_;
  }

  // The header line at the current position with `keyword`, its value; else nothing, with `error` set.
  std::optional<std::string_view> expect(std::string_view keyword, std::optional<MatrixFileError>& error) {
    // On success the cursor ends up past the header line; on failure it stays on the line that did
    // not match, which the fault quotes.
    skip_blank();
    if (at_ < lines_.size()) {
      if (const auto value = header_value(lines_[at_], keyword)) {
        ++at_;
        return value;
      }
    }
    MatrixFileError fault = fault_at(Fault::octave_bad_header, line_number(), 0,
                                     at_ < lines_.size() ? from_utf8(lines_[at_]).trimmed() : QString());
    // Past the end there is no such line, so the last one is named: with 7 lines, line_number()
    // would give 8.
    if (at_ >= lines_.size()) fault.line = static_cast<qint64>(lines_.size());
    fault.detail = from_utf8(keyword);
    error = fault;
    return std::nullopt;
  }

  // A count in a header line, such as the rows; else nothing, with `error` set.
  std::optional<qint64> expect_count(std::string_view keyword, std::optional<MatrixFileError>& error) {
    const auto value = expect(keyword, error);
    if (!value) return std::nullopt;
    if (const auto count = read_count(*value)) return count;
    // The keyword was there but its value is no count. `expect` has already stepped past that
    // line, hence the minus one.
    MatrixFileError fault =
        fault_at(Fault::octave_bad_header, line_number() - 1, 0, from_utf8(lines_[at_ - 1]).trimmed());
    fault.detail = from_utf8(keyword);
    error = fault;
    return std::nullopt;
  }

  // Nothing means the end of the text. A broken header gives a variable with `error` set instead,
  // so callers must look at both.
  std::optional<Variable> next_variable() {
    skip_blank();
    if (at_ >= lines_.size()) return std::nullopt;
    Variable v;
    const auto name = expect("name", v.error);
    if (!name) return v;
    v.name = from_utf8(*name);
    // Must come before the number is taken, or blank lines above "# type:" would shift
    // `type_line`.
    skip_blank();
    v.type_line = line_number();
    const auto type = expect("type", v.error);
    if (type) v.type = *type;
    return v;
  }

  MatrixFileError unsupported(const Variable& v) const {
    MatrixFileError error = fault_at(Fault::octave_unsupported, v.type_line, 0, v.name);
    error.detail = from_utf8(v.type);
    return error;
  }

  // The sizes of a matrix: "# rows:" and "# columns:", or "# ndims:" and a line of sizes.
  std::optional<MatrixFileError> read_sizes(const Variable& v, bool ndims, qint64& rows, qint64& columns) {
    // Returns with the cursor on the first line after the sizes. `rows` and `columns` are set only
    // once the header could be followed.
    std::optional<MatrixFileError> error;
    skip_blank();
    // With `ndims` set, only the "# ndims:" form is accepted, and its absence is a fault;
    // otherwise the line at hand picks the form.
    if (ndims || (at_ < lines_.size() && header_value(lines_[at_], "ndims"))) {
      const auto count = expect_count("ndims", error);
      if (!count) return error;
      skip_blank();
      const qint64 size_line = line_number();
      const auto sizes = at_ < lines_.size() ? words(lines_[at_]) : std::vector<std::string_view>{};
      std::vector<qint64> dims;
      for (const std::string_view word : sizes) {
        const auto d = read_count(word);
        // Leaves `dims` shorter than `sizes`, which the next check reports as a bad size line.
        if (!d) break;
        dims.push_back(*d);
      }
      // The sizes must all be counts, as many as declared and at least two, since dims[0] and
      // dims[1] are used below.
      if (dims.size() != sizes.size() || static_cast<qint64>(dims.size()) != *count || dims.size() < 2) {
        MatrixFileError fault = fault_at(Fault::bad_size_line, size_line, 0,
                                         at_ < lines_.size() ? from_utf8(lines_[at_]).trimmed() : QString());
        return fault;
      }
      ++at_;
      // Further dimensions of size 1 add no elements, so 3 x 2 x 1 is read as 3 x 2, while 3 x 2 x
      // 2 is refused.
      for (std::size_t k = 2; k < dims.size(); ++k) {
        if (dims[k] != 1) {
          MatrixFileError fault = fault_at(Fault::octave_dimensions, v.type_line, 0, v.name);
          fault.found = *count;
          fault.detail = from_utf8(lines_[at_ - 1]).simplified().replace(u' ', QStringLiteral(" × "));
          return fault;
        }
      }
      rows = dims[0];
      columns = dims[1];
    } else {
      const auto r = expect_count("rows", error);
      if (!r) return error;
      const auto c = expect_count("columns", error);
      if (!c) return error;
      rows = *r;
      columns = *c;
    }
    // Either form has just stepped past its last size line, so this is the number of that line.
    const qint64 size_line = line_number() - 1;
    if (rows == 0 || columns == 0) return count_fault(Fault::size_zero, size_line, rows, columns);
    // From here on both sides lie in 1..181, which read_values needs for its product, its casts to
    // int and its allocation.
    if (rows > kMaxSide || columns > kMaxSide) return count_fault(Fault::size_too_large, size_line, rows, columns);
    return std::nullopt;
  }

  // The next line of values, blank lines skipped; its words, and its number in `line`.
  std::optional<std::vector<std::string_view>> value_line(qint64& line) {
    skip_blank();
    // Stops at the next variable's "# name:" without taking it, so a variable with too few values
    // cannot eat the header that follows. `line` keeps its old value then, and callers report the
    // last line read.
    if (at_ >= lines_.size() || header_value(lines_[at_], "name")) return std::nullopt;
    line = line_number();
    // At least one word, because blank lines were skipped; callers use front() without a check.
    return words(lines_[at_++]);
  }

  // Expects the cursor just after the type line and, on success, leaves it at the next "# name:"
  // line or at the end.
  MatrixFileReading read_values(const Variable& v) {
    const Kind kind = kind_of(v.type);
    if (kind == Kind::unsupported) return refused(unsupported(v));
    FileMatrix matrix;
    // A scalar has no size lines and keeps these sizes of 1 x 1.
    qint64 rows = 1, columns = 1, entries = 0;
    qint64 header_line = v.type_line;
    if (kind == Kind::sparse) {
      std::optional<MatrixFileError> error;
      // In a sparse header the count of entries comes before the sizes, so it can be checked
      // against them only later.
      const auto nnz = expect_count("nnz", error);
      if (!nnz) return refused(*error);
      entries = *nnz;
    }
    if (kind != Kind::scalar) {
      if (auto error = read_sizes(v, kind == Kind::integer_dense, rows, columns)) return refused(*error);
      header_line = line_number() - 1;
    }
    // Has to wait for read_sizes, which bounds the product. A 2 x 3 matrix may declare at most 6
    // entries.
    if (kind == Kind::sparse && entries > rows * columns) {
      return refused(count_fault(Fault::too_many_entries, header_line, rows * columns, entries));
    }
    matrix.rows = static_cast<int>(rows);
    matrix.columns = static_cast<int>(columns);
    // The zeros matter for the sparse kind, whose entries set only some of the cells.
    matrix.elements.assign(static_cast<std::size_t>(rows * columns), 0);
    auto cell = [&](qint64 r, qint64 c) -> std::int16_t& {
      return matrix.elements[static_cast<std::size_t>(r * columns + c)];
    };
    qint64 last_line = header_line;
    // Writes `out` only when the word is a number in range. No second locale is given, so only a
    // decimal point is read.
    auto value = [&](std::string_view word, qint64 line, qint64 column, std::int16_t& out) {
      const Number number = read_number(word, nullptr);
      if (auto error = number_fault(number, line, column, word)) return error;
      out = number.value;
      return std::optional<MatrixFileError>{};
    };
    if (kind == Kind::dense) {
      for (qint64 r = 0; r < rows; ++r) {
        // Dense values come one row a line, so a line must hold exactly `columns` of them.
        const auto fields = value_line(last_line);
        if (!fields) return refused(count_fault(Fault::missing_entries, last_line, rows * columns, r * columns));
        for (std::size_t k = 0; k < fields->size(); ++k) {
          const auto column = static_cast<qint64>(k) + 1;
          // Must come before the cell is addressed: one field too many would land in the next row,
          // or past the end on the last one.
          if (column > columns) {
            MatrixFileError extra = fault_at(Fault::extra_field, last_line, column, from_utf8((*fields)[k]));
            extra.expected = columns;
            return refused(extra);
          }
          if (auto error = value((*fields)[k], last_line, column, cell(r, column - 1))) return refused(*error);
        }
        // Checked after the values, so a bad number on a short line is reported before the missing
        // field.
        if (static_cast<qint64>(fields->size()) < columns) {
          MatrixFileError missing = fault_at(Fault::missing_field, last_line, static_cast<qint64>(fields->size()) + 1);
          missing.expected = columns;
          return refused(missing);
        }
      }
    } else if (kind == Kind::sparse) {
      // The line that set each cell, 0 for none; file lines count from 1, so the two cannot be
      // confused.
      std::vector<qint64> set_at(matrix.elements.size(), 0);
      for (qint64 read = 0; read < entries; ++read) {
        const auto fields = value_line(last_line);
        if (!fields) return refused(count_fault(Fault::missing_entries, last_line, entries, read));
        if (fields->size() != 3) {
          MatrixFileError error =
              fields->size() < 3 ? fault_at(Fault::missing_field, last_line, static_cast<qint64>(fields->size()) + 1)
                                 : fault_at(Fault::extra_field, last_line, 4, from_utf8((*fields)[3]));
          error.expected = 3;
          return refused(error);
        }
        qint64 index[2] = {};
        for (std::size_t k = 0; k < 2; ++k) {
          const qint64 limit = k == 0 ? rows : columns;
          const auto i = read_count((*fields)[k]);
          if (!i || *i < 1 || *i > limit) {
            MatrixFileError error =
                fault_at(Fault::bad_index, last_line, static_cast<qint64>(k) + 1, from_utf8((*fields)[k]));
            error.expected = limit;
            return refused(error);
          }
          index[k] = *i - 1;
        }
        // Entries may come in any order, but a cell may be set only once, even to the same value.
        const auto at = static_cast<std::size_t>(index[0] * columns + index[1]);
        if (set_at[at] != 0) {
          MatrixFileError error = fault_at(Fault::duplicate_entry, last_line, 0);
          error.expected = index[0] + 1;
          error.found = index[1] + 1;
          error.other_line = set_at[at];
          return refused(error);
        }
        set_at[at] = last_line;
        if (auto error = value((*fields)[2], last_line, 3, cell(index[0], index[1]))) return refused(*error);
      }
    } else {
      // One value a line: a scalar, or an integer matrix column by column.
      for (qint64 k = 0; k < rows * columns; ++k) {
        const auto fields = value_line(last_line);
        if (!fields) return refused(count_fault(Fault::missing_entries, last_line, rows * columns, k));
        if (fields->size() > 1) return refused(fault_at(Fault::extra_data, last_line, 2, from_utf8((*fields)[1])));
        // The first index runs fastest: in a 2 x 3 matrix k = 3 goes to row 3 % 2 = 1 and column 3
        // / 2 = 1, counted from 0.
        if (auto error = value(fields->front(), last_line, 1, cell(k % rows, k / rows))) return refused(*error);
      }
    }
    // Nothing but blank lines or the next variable may follow.
    qint64 extra_line = 0;
    // Stops short of a "# name:" line, which stays in place for next_variable.
    if (const auto more = value_line(extra_line)) {
      return refused(fault_at(Fault::extra_data, extra_line, 1, from_utf8(more->front())));
    }
    MatrixFileReading reading;
    reading.matrix = std::move(matrix);
    return reading;
  }

  // Steps over the values of a variable that is not read, nested ones included; false where its
  // header cannot be followed (then no more variables are named).
  bool skip_values(const Variable& v, int depth = 0) {
    // Cells and structs recurse, so the depth is bounded: the outermost variable is at 0, and one
    // at 17 is given up.
    if (v.error || depth > 16) return false;
    // Filled by the header steps but not passed on; the caller learns only that skipping failed.
    std::optional<MatrixFileError> error;
    const Kind kind = kind_of(v.type);
    // Blank lines do not count. It fails at the next "# name:" line or at the end, so even a huge
    // declared count takes no more steps than there are lines.
    const auto skip_lines = [&](qint64 n) {
      for (qint64 k = 0; k < n; ++k) {
        qint64 line = 0;
        if (!value_line(line)) return false;
      }
      return true;
    };
    const auto dims_product = [&]() -> std::optional<qint64> {
      const auto count = expect_count("ndims", error);
      if (!count) return std::nullopt;
      skip_blank();
      if (at_ >= lines_.size()) return std::nullopt;
      // Sizes of 2 3 4 give 24. The product saturates, because these headers are not held to the
      // limit of 181.
      qint64 product = 1;
      for (const std::string_view word : words(lines_[at_])) {
        const auto d = read_count(word);
        if (!d) return std::nullopt;
        product = saturating_product(product, *d);
      }
      ++at_;
      return product;
    };
    // The number of elements, from whichever of the two size forms is there.
    const auto rows_columns = [&]() -> std::optional<qint64> {
      skip_blank();
      if (at_ < lines_.size() && header_value(lines_[at_], "ndims")) return dims_product();
      const auto r = expect_count("rows", error);
      const auto c = r ? expect_count("columns", error) : std::nullopt;
      if (!c) return std::nullopt;
      return saturating_product(*r, *c);
    };
    const std::string_view type = v.type;
    if (kind == Kind::scalar || type == "complex scalar" || type == "float complex scalar") return skip_lines(1);
    if (kind == Kind::dense || type == "complex matrix" || type == "float complex matrix") {
      skip_blank();
      // With "# ndims:" the values are skipped as one line each, so the product of the sizes
      // counts; with rows and columns a line holds a whole row, so only the rows do.
      if (at_ < lines_.size() && header_value(lines_[at_], "ndims")) {
        const auto n = dims_product();
        return n && skip_lines(*n);
      }
      const auto r = expect_count("rows", error);
      // The counts are tested for presence, not value, so zero rows succeed and skip nothing.
      return r && expect_count("columns", error) && skip_lines(*r);
    }
    if (kind == Kind::integer_dense) {
      const auto n = dims_product();
      return n && skip_lines(*n);
    }
    if (kind == Kind::sparse || type == "sparse complex matrix") {
      const auto nnz = expect_count("nnz", error);
      // One line an entry; the sizes only have to be there, in this order, to get past them.
      return nnz && expect_count("rows", error) && expect_count("columns", error) && skip_lines(*nnz);
    }
    if (type == "string" || type == "sq_string") {
      const auto elements = expect_count("elements", error);
      if (!elements) return false;
      for (qint64 k = 0; k < *elements; ++k) {
        if (!expect_count("length", error) || !skip_lines(1)) return false;
      }
      return true;
    }
    // Each element is a complete variable with its own name and type header, so it is read and
    // skipped like an outer one, a level deeper.
    const auto nested = [&](qint64 n) {
      for (qint64 k = 0; k < n; ++k) {
        const auto inner = next_variable();
        if (!inner || !skip_values(*inner, depth + 1)) return false;
      }
      return true;
    };
    if (type == "cell") {
      const auto n = rows_columns();
      return n && nested(*n);
    }
    if (type == "scalar struct" || type == "struct") {
      // The dimensions only need to be readable; what follows is one nested variable for each of
      // the `length` fields.
      const auto n = dims_product();
      const auto fields = n ? expect_count("length", error) : std::nullopt;
      return fields && nested(*fields);
    }
    if (type == "double_range" || type == "range") {
      skip_blank();
      // Passes over the header lines that hold a "#", whatever their wording, but not over a "#
      // name:" line, which belongs to the next variable. One line of values must follow.
      while (at_ < lines_.size() && lines_[at_].find('#') != std::string_view::npos &&
             !header_value(lines_[at_], "name"))
        ++at_;
      return skip_lines(1);
    }
    // How many lines an unknown type takes cannot be told, so the list of names ends here.
    return false;
  }

  // Views into the text given to the constructor, which must outlive the reader.
  std::vector<std::string_view> lines_;
  // Index of the next line to read; equal to the number of lines at the end.
  std::size_t at_ = 0;
};

}  // namespace

bool is_octave_text(std::string_view text) {
  // The leading comments ("# Created by Octave ..." among them): a "# name:" line that a "# type:"
  // line follows. Without them a file is delimited text with comments, whoever wrote it.
  Lines lines(text);
  std::string_view line;
  bool after_name = false;
  while (lines.next(line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
      // A blank line breaks the pair: "# type:" counts only on the very next line after "# name:".
      after_name = false;
      continue;
    }
    // The first line of data settles it, so a numeric file is not scanned to its end.
    if (line[first] != '#') return false;
    if (after_name && header_value(line, "type")) return true;
    // Set anew on each comment line, so another comment between the two also breaks the pair.
    after_name = header_value(line, "name").has_value();
  }
  return false;
}

// The reader may be a temporary, because the result holds numbers and QStrings, no views into its
// lines.
MatrixFileReading read_octave_text(std::string_view text) { return OctaveReader(text).read(); }

}  // namespace tolvane::files
