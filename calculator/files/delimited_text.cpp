#include "files/delimited_text.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/faults.h"
#include "files/numbers.h"
#include "files/text_scan.h"

namespace tolvane::files {

namespace {

using Fault = MatrixFileFault;

constexpr qint64 kMaxSide = kMaxFileMatrixSide;

enum class Separator { tab, semicolon, comma, blanks };

// Where the line starting at `pos` is empty, blank or a comment ("#" or "%" first), the position
// after it; else nothing.
std::optional<std::size_t> skip_if_not_data(std::string_view s, std::size_t pos) {
  std::size_t i = pos;
  while (i < s.size() && is_blank(s[i])) ++i;
  if (i < s.size() && (s[i] == '#' || s[i] == '%')) {
    while (i < s.size() && !is_line_end(s[i])) ++i;
  } else if (i < s.size() && !is_line_end(s[i])) {
    return std::nullopt;
  }
  return skip_line_end(s, i);
}

// The separator, from the whole file (see the header): one pass that looks outside quoted fields
// and skips comment lines. A quote toggles "inside"; for well-formed fields that is exact, since
// an escaped quote toggles twice.
Separator detect_separator(std::string_view s, bool decimal_comma) {
  bool tab = false;
  bool semicolon = false;
  bool comma = false;
  bool blank_inside_field = false;
  bool inside = false;
  std::size_t i = 0;
  while (i < s.size()) {
    if (!inside) {
      if (const auto next = skip_if_not_data(s, i)) {
        i = *next;
        continue;
      }
    }
    // One line (or the rest of a quoted field that spans lines).
    int field_state = 0;  // 0: nothing yet, 1: a character seen, 2: a blank after one
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '"') {
        inside = !inside;
        field_state = 1;
        continue;
      }
      if (inside) continue;
      if (is_line_end(c)) break;
      if (c == '\t') tab = true;
      if (c == ';') semicolon = true;
      if (c == ',') {
        comma = true;
        field_state = 0;
      } else if (is_blank(c)) {
        if (field_state == 1) field_state = 2;
      } else {
        if (field_state == 2) blank_inside_field = true;
        field_state = 1;
      }
    }
    i = skip_line_end(s, i);
  }
  if (tab) return Separator::tab;
  if (semicolon) return Separator::semicolon;
  if (comma && !(decimal_comma && blank_inside_field)) return Separator::comma;
  return Separator::blanks;
}

char separator_char(Separator separator) {
  switch (separator) {
    case Separator::tab: return '\t';
    case Separator::semicolon: return ';';
    case Separator::comma: return ',';
    case Separator::blanks: break;
  }
  return ' ';
}

// How the first lines of a file are taken.
struct Layout {
  bool header = false;     // the first record is a row of column names: left out
  bool row_names = false;  // the first field of every other record is the row's name: left out
};

enum class HeaderKind { none, names, numbered };

struct Field {
  std::string text;
  bool quoted = false;
};

// Reads the records of delimited text one field at a time, in the order of the file, so that the
// first fault reported is the first one in the file.
class DelimitedReader {
 public:
  DelimitedReader(std::string_view s, Separator separator, const QLocale& locale)
      : s_(s), separator_(separator), sep_(separator_char(separator)) {
    // The locale's decimal separator is read too, except where it is the file's separator (there
    // only inside quoted fields).
    const QString decimal = locale.decimalPoint();
    if (decimal != QStringLiteral(".")) {
      locale_ = &locale;
      locale_outside_quotes_ = !(decimal.size() == 1 && decimal.front() == QChar::fromLatin1(sep_));
    }
  }

  // Reads the records in `layout`. Where row names are expected and a record's first field is none,
  // `not_row_names` is set and the reading stops there.
  MatrixFileReading read(const Layout& layout, bool* not_row_names = nullptr) {
    FileMatrix matrix;
    qint64 first_line = 0;
    bool header_left = layout.header;
    const qint64 skipped = layout.row_names ? 1 : 0;  // fields before the numbers of a record
    std::int16_t ordinal_base = -1;                   // row numbers as names: from 0 or from 1
    while (pos_ < s_.size()) {
      if (const auto next = skip_if_not_data(s_, pos_)) {
        pos_ = *next;
        ++line_;
        continue;
      }
      const qint64 record_line = line_;
      if (header_left) {
        header_left = false;
        if (!record_fields(record_line)) return refused(fault_at(Fault::empty, 0, 0));  // not reached: guessed whole
        continue;
      }
      if (matrix.rows == kMaxSide) return refused(fault_at(Fault::too_many_rows, record_line, 0));
      qint64 count = 0;  // the field's number on its line
      std::optional<MatrixFileError> error;
      bool more = true;
      while (more && !error) {
        std::string_view field;
        bool quoted = false;
        ++count;
        error = next_field(record_line, count, field, quoted, more);
        if (error) break;
        const qint64 column = count - skipped;  // the element's column
        if (column < 1) {
          if (!is_row_name(field, quoted, matrix.rows, ordinal_base)) {
            if (not_row_names) *not_row_names = true;
            return refused(fault_at(Fault::not_a_number, record_line, count, from_utf8(field).trimmed()));
          }
        } else if (matrix.rows > 0 && column > matrix.columns) {
          MatrixFileError extra = fault_at(Fault::extra_field, record_line, count, from_utf8(field).trimmed());
          extra.expected = matrix.columns;
          extra.other_line = first_line;
          error = extra;
        } else if (column > kMaxSide) {
          error = fault_at(Fault::too_many_columns, record_line, count);
        } else {
          const Number number = read_number(field, number_locale(quoted));
          error = number_fault(number, record_line, count, field);
          matrix.elements.push_back(number.value);
        }
      }
      if (error) return refused(*error);
      const qint64 numbers = count - skipped;
      if (matrix.rows == 0) {
        if (numbers < 1) {
          MatrixFileError missing = fault_at(Fault::missing_field, record_line, count + 1);
          return refused(missing);
        }
        matrix.columns = static_cast<int>(numbers);
        first_line = record_line;
      } else if (numbers < matrix.columns) {
        MatrixFileError missing = fault_at(Fault::missing_field, record_line, count + 1);
        missing.expected = matrix.columns;
        missing.other_line = first_line;
        return refused(missing);
      }
      ++matrix.rows;
    }
    if (matrix.rows == 0) return refused(fault_at(Fault::empty, 0, 0));
    MatrixFileReading reading;
    reading.matrix = std::move(matrix);
    reading.left_out.header = layout.header;
    reading.left_out.row_names = layout.row_names;
    return reading;
  }

  // The fields of the first `wanted` records as text, for telling a header and row names; fewer where
  // the file has fewer or a record is malformed (the reading itself then says what is wrong).
  std::vector<std::vector<Field>> first_records(int wanted) {
    std::vector<std::vector<Field>> records;
    while (pos_ < s_.size() && static_cast<int>(records.size()) < wanted) {
      if (const auto next = skip_if_not_data(s_, pos_)) {
        pos_ = *next;
        ++line_;
        continue;
      }
      auto fields = record_fields(line_);
      if (!fields) break;
      records.push_back(std::move(*fields));
    }
    return records;
  }

  // Whether a record is a header: no field of it is a number and some field holds text (column
  // names); or its first field is empty and the others number the columns from 0 or from 1, as
  // pandas names the columns of a frame made from a plain array (such a header goes with row names).
  HeaderKind header_kind(const std::vector<Field>& record) const {
    std::vector<Number> numbers;
    for (const Field& field : record) numbers.push_back(read_number(field.text, number_locale(field.quoted)));
    const auto is = [](Number::Kind kind) { return [kind](const Number& n) { return n.kind == kind; }; };
    if (std::none_of(numbers.begin(), numbers.end(), is(Number::ok)) &&
        std::none_of(numbers.begin(), numbers.end(), is(Number::out_of_range))) {
      return std::any_of(numbers.begin(), numbers.end(), is(Number::not_a_number)) ? HeaderKind::names
                                                                                   : HeaderKind::none;
    }
    if (numbers.size() < 2 || numbers[0].kind != Number::empty || numbers[1].kind != Number::ok)
      return HeaderKind::none;
    const int base = numbers[1].value;
    if (base != 0 && base != 1) return HeaderKind::none;
    for (std::size_t k = 1; k < numbers.size(); ++k) {
      if (numbers[k].kind != Number::ok || numbers[k].value != base + static_cast<int>(k) - 1) return HeaderKind::none;
    }
    return HeaderKind::numbered;
  }

 private:
  // The locale a field's number is read in besides the point, if any.
  const QLocale* number_locale(bool quoted) const { return (quoted || locale_outside_quotes_) ? locale_ : nullptr; }

  // Whether the first field of the record of row `row` (from 0) names it: a text that is no
  // number, or the row's number counted from 0 or from 1 as the first row's number says.
  bool is_row_name(std::string_view field, bool quoted, int row, std::int16_t& ordinal_base) const {
    const Number number = read_number(field, number_locale(quoted));
    if (number.kind == Number::not_a_number) return true;
    if (number.kind != Number::ok) return false;
    if (ordinal_base < 0) {
      if (row != 0 || (number.value != 0 && number.value != 1)) return false;
      ordinal_base = number.value;
    }
    return number.value == row + ordinal_base;
  }

  // The fields of the record at pos_ as text; nothing where it is malformed.
  std::optional<std::vector<Field>> record_fields(qint64 record_line) {
    std::vector<Field> fields;
    bool more = true;
    while (more) {
      std::string_view field;
      bool quoted = false;
      if (next_field(record_line, static_cast<qint64>(fields.size()) + 1, field, quoted, more)) return std::nullopt;
      fields.push_back({std::string(field), quoted});
    }
    return fields;
  }

  // Reads the field at pos_ (number `column` of the record at `record_line`) into `field`; `more`
  // tells whether another field of the same record follows. At the record's end pos_ is past its line end.
  std::optional<MatrixFileError> next_field(qint64 record_line, qint64 column, std::string_view& field, bool& quoted,
                                            bool& more) {
    std::size_t start = pos_;
    if (separator_ == Separator::blanks) {
      while (start < s_.size() && is_blank(s_[start])) ++start;
    }
    std::size_t first = start;
    while (first < s_.size() && is_blank(s_[first])) ++first;
    quoted = first < s_.size() && s_[first] == '"';
    std::size_t end = start;
    if (quoted) {
      unquoted_.clear();
      std::size_t i = first + 1;
      for (;;) {
        const std::size_t q = s_.find('"', i);
        if (q == std::string_view::npos) return fault_at(Fault::unclosed_quote, record_line, column);
        count_lines(i, q);
        unquoted_.append(s_.substr(i, q - i));
        if (q + 1 < s_.size() && s_[q + 1] == '"') {
          unquoted_.push_back('"');
          i = q + 2;
          continue;
        }
        end = q + 1;
        break;
      }
      field = unquoted_;
      // Blanks may follow the closing quote; then the separator (in blank-separated text, the
      // blanks themselves), the line's end or the file's.
      const std::size_t closed = end;
      while (end < s_.size() && is_blank(s_[end])) ++end;
      const bool separated = separator_ == Separator::blanks ? end > closed : end < s_.size() && s_[end] == sep_;
      if (end < s_.size() && !is_line_end(s_[end]) && !separated) {
        std::size_t stop = end;
        while (stop < s_.size() && !is_line_end(s_[stop]) && s_[stop] != sep_) ++stop;
        return fault_at(Fault::text_after_quote, record_line, column, from_utf8(s_.substr(end, stop - end)));
      }
    } else {
      while (end < s_.size() && !is_line_end(s_[end]) && s_[end] != sep_) ++end;
      field = s_.substr(start, end - start);
    }
    pos_ = end;
    if (separator_ == Separator::blanks) {
      while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
      more = pos_ < s_.size() && !is_line_end(s_[pos_]);
    } else {
      more = pos_ < s_.size() && s_[pos_] == sep_;
      if (more) ++pos_;
    }
    if (!more) {
      pos_ = skip_line_end(s_, pos_);
      ++line_;
    }
    return std::nullopt;
  }

  // Counts the line ends inside a quoted field.
  void count_lines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (s_[i] == '\n' || (s_[i] == '\r' && (i + 1 >= s_.size() || s_[i + 1] != '\n'))) ++line_;
    }
  }

  std::string_view s_;
  Separator separator_;
  char sep_;
  const QLocale* locale_ = nullptr;
  bool locale_outside_quotes_ = false;
  std::size_t pos_ = 0;
  qint64 line_ = 1;
  std::string unquoted_;
};

}  // namespace

MatrixFileReading read_delimited_text(std::string_view text, const QLocale& locale) {
  const Separator separator = detect_separator(text, locale.decimalPoint() == QStringLiteral(","));
  auto reader = [&] { return DelimitedReader(text, separator, locale); };
  const auto records = reader().first_records(2);
  Layout layout;
  const HeaderKind header = records.empty() ? HeaderKind::none : reader().header_kind(records[0]);
  layout.header = header != HeaderKind::none;
  if (!layout.header) return reader().read(layout);
  // Row names: the header leaves their column's name empty (R's write.csv, pandas), or has one name
  // fewer than the rows have fields (R's write.table).
  const bool unnamed_first = QString::fromStdString(records[0].front().text).trimmed().isEmpty();
  const bool one_short = records.size() == 2 && records[1].size() == records[0].size() + 1;
  if (unnamed_first || one_short) {
    layout.row_names = true;
    bool not_row_names = false;
    MatrixFileReading named = reader().read(layout, &not_row_names);
    if (!not_row_names && (named.ok() || named.error.fault != Fault::empty)) return named;
    layout.row_names = false;
  }
  // Numbered columns without row names are no header after all.
  if (header == HeaderKind::numbered) return reader().read(Layout{});
  MatrixFileReading reading = reader().read(layout);
  // A header and nothing else: a file without numbers, whose first text says what is wrong with it.
  if (!reading.ok() && reading.error.fault == Fault::empty) return reader().read(Layout{});
  return reading;
}

}  // namespace tolvane::files
