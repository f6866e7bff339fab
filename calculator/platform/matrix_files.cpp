/*
 * Reads matrices of 16-bit integers from delimited text or Matrix Market files, and writes
 * matrices as text in either kind. Reading checks the path and size, brings the bytes to UTF-8,
 * checks them, and hands them to one of two parsers chosen by the first characters; the parsers
 * rely on that check and look for no malformed bytes themselves. The first fault ends a reading
 * and comes back as a MatrixFileError, which matrix_file_message() turns into a Russian sentence.
 * Saving goes through QSaveFile, so the target changes only on commit.
 */
#include "matrix_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "conversions.h"

namespace tolvane::platform {

namespace {

using namespace std::literals;
using Fault = MatrixFileFault;

constexpr qint64 kMaxSide = kMaxFileMatrixSide;

// Lines and columns count from 1, and 0 stands for no particular place. The column is a character
// in the encoding checks but a field or word in the parsers.
MatrixFileError fault_at(Fault fault, qint64 line, qint64 column, QString text = {}) {
  MatrixFileError error;
  error.fault = fault;
  error.line = line;
  error.column = column;
  error.text = std::move(text);
  return error;
}

// A fault about sizes or counts: `expected` against `found`, declared or read at `line`.
MatrixFileError count_fault(Fault fault, qint64 line, qint64 expected, qint64 found) {
  // Some faults use the pair for other numbers: the size faults carry rows and columns, a
  // duplicate entry its row and column. The messages rely on which is which.
  MatrixFileError error = fault_at(fault, line, 0);
  error.expected = expected;
  error.found = found;
  return error;
}

// The parsers leave through here on a fault, so a half-filled matrix is dropped and not handed
// out.
MatrixFileReading refused(MatrixFileError error) {
  MatrixFileReading reading;
  reading.error = std::move(error);
  return reading;
}

// A fault of the file at `path` itself, reading or saving it, with the system's reason where there is one.
MatrixFileError path_fault(Fault fault, const QString& path, const QString& detail = {}) {
  MatrixFileError error = fault_at(fault, 0, 0, path);
  error.detail = detail;
  return error;
}

QString from_utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Steps over the line end at `pos` ("\r\n", "\n" or "\r"), if there is one.
std::size_t skip_line_end(std::string_view s, std::size_t pos) {
  // The carriage return is tried first so that "\r\n" is stepped over as one line end and counted
  // as one line.
  if (pos < s.size() && s[pos] == '\r') {
    ++pos;
    if (pos < s.size() && s[pos] == '\n') ++pos;
  } else if (pos < s.size() && s[pos] == '\n') {
    ++pos;
  }
  return pos;
}

// The first NUL byte or malformed UTF-8 sequence (overlong forms, surrogates and code points above
// U+10FFFF included), at its line and character.
std::optional<MatrixFileError> check_text(std::string_view s) {
  // The column counts characters, not bytes: a Cyrillic letter takes two bytes but moves it on by
  // one.
  qint64 line = 1;
  qint64 column = 1;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return fault_at(Fault::nul_byte, line, column);
    if (c < 0x80) {
      if (is_line_end(static_cast<char>(c))) {
        i = skip_line_end(s, i);
        ++line;
        column = 1;
      } else {
        ++i;
        ++column;
      }
      continue;
    }
    std::size_t length = 0;
    // These bounds hold for the second byte only; later ones take 0x80 to 0xBF. E0 80 80 would be
    // an overlong form, so E0 needs at least A0; ED A0 80 would be the surrogate U+D800, so ED
    // stops at 9F. F0 and F4 are narrowed likewise, the latter because U+10FFFF is F4 8F BF BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      // Bytes that cannot start a sequence end here: stray continuation bytes 80 to BF, C0 and C1,
      // which could only start overlong forms, and F5 and above.
      return fault_at(Fault::invalid_utf8, line, column);
    }
    // The text ends inside the sequence; without this test the loop below would read past the end.
    if (s.size() - i < length) return fault_at(Fault::invalid_utf8, line, column);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
        return fault_at(Fault::invalid_utf8, line, column);
      }
    }
    i += length;
    ++column;
  }
  return std::nullopt;
}

// Text that starts with a UTF-16 byte order mark (spreadsheets save "Unicode text" so), as UTF-8;
// or the first unpaired surrogate or odd last byte, at its line and character.
std::optional<MatrixFileError> utf16_to_utf8(std::string_view s, std::string& out) {
  // The caller has already matched a two-byte mark, so s[0] exists; FF first means that the low
  // byte of each unit comes first.
  const bool little = static_cast<unsigned char>(s[0]) == 0xFF;
  auto unit = [&](std::size_t k) {
    // Unit k starts at byte 2 + 2k, behind the mark. In FF FE 41 00 unit 0 is 0x41 | 0x00 << 8,
    // the letter A.
    const auto a = static_cast<unsigned char>(s[2 + 2 * k]);
    const auto b = static_cast<unsigned char>(s[3 + 2 * k]);
    return static_cast<char32_t>(little ? a | b << 8 : a << 8 | b);
  };
  const std::size_t units = (s.size() - 2) / 2;
  out.reserve(units * 2);
  qint64 line = 1;
  qint64 column = 1;
  for (std::size_t k = 0; k < units; ++k) {
    char32_t c = unit(k);
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A low surrogate without a high one before it, a high one at the end, or a high one not
      // followed by a low one. The test for the end comes before unit(k + 1) is read.
      if (c >= 0xDC00 || k + 1 == units || unit(k + 1) < 0xDC00 || unit(k + 1) > 0xDFFF) {
        return fault_at(Fault::invalid_utf16, line, column);
      }
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Advancing k here uses
      // up the second half, so a pair counts as one character.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++k) - 0xDC00);
    }
    // In "\r\n" the carriage return counts neither as a line nor as a character; the line feed
    // after it ends the line.
    if (c == u'\n' || (c == u'\r' && (k + 1 == units || unit(k + 1) != u'\n'))) {
      ++line;
      column = 1;
    } else if (c != u'\r') {
      ++column;
    }
    // Plain UTF-8 encoding by size: U+0416 becomes 0xC0 | 0x10 and 0x80 | 0x16, that is D0 96.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // An odd last byte is reported only now, so that a bad surrogate earlier in the file takes
  // precedence; line and column stand at the end of the text.
  if (s.size() % 2 != 0) return fault_at(Fault::invalid_utf16, line, column);
  return std::nullopt;
}

// --- Numbers --------------------------------------------------------------------------------------

const QLocale& point_locale() {
  static const QLocale locale = QLocale::c();
  return locale;
}

// The outcome of reading one field; value counts only when kind is ok and is 0 otherwise.
struct Number {
  enum Kind { ok, empty, not_a_number, out_of_range } kind = not_a_number;
  std::int16_t value = 0;
};

bool above_integers(const QString& text, const QLocale* second) {
  return text_is_number_above_integers(text, point_locale()) ||
         (second && text_is_number_above_integers(text, *second));
}

// A field as a typed element: read with a decimal point, else in `second` (the locale, where its
// decimal separator may be read), rounded as conversions round.
Number read_number(std::string_view field, const QLocale* second) {
  const QString text = from_utf8(field);
  // A view into text, which therefore has to stay alive and unchanged to the end of the function.
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.isEmpty()) return {Number::empty, 0};
  // The decimal point goes first, so a text that both readings accept takes its value from the
  // point reading.
  if (const auto value = text_to_integer(text, point_locale())) return {Number::ok, *value};
  if (second) {
    if (const auto value = text_to_integer(text, *second)) return {Number::ok, *value};
  }
  if (above_integers(text, second)) return {Number::out_of_range, 0};
  // Below -32768: the same number without its minus lies above the range.
  if (trimmed.size() > 1 && trimmed.front() == u'-' && !trimmed[1].isSpace() &&
      above_integers(trimmed.mid(1).toString(), second)) {
    return {Number::out_of_range, 0};
  }
  return {Number::not_a_number, 0};
}

// Gives nothing for a good number, so callers can test the result directly. An empty field is
// reported without a text, as there is nothing to quote.
std::optional<MatrixFileError> number_fault(const Number& number, qint64 line, qint64 column, std::string_view field) {
  switch (number.kind) {
    case Number::ok: return std::nullopt;
    case Number::empty: return fault_at(Fault::empty_field, line, column);
    case Number::out_of_range: return fault_at(Fault::out_of_range, line, column, from_utf8(field).trimmed());
    case Number::not_a_number: break;
  }
  return fault_at(Fault::not_a_number, line, column, from_utf8(field).trimmed());
}

// --- Delimited text -------------------------------------------------------------------------------

enum class Separator { tab, semicolon, comma, blanks };

// Where the line starting at `pos` is empty, blank or a comment ("#" or "%" first), the position
// after it; else nothing.
std::optional<std::size_t> skip_if_not_data(std::string_view s, std::size_t pos) {
  // For a pos before the end, a returned position lies beyond it, even for a last line without a
  // line end, so the loops of the callers always move on.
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
  // Carried over from line to line: while a quoted field is open, the next line is part of it, and
  // a "#" at its start is text rather than a comment.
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
        // A comma starts a new field, so the blank in "1, 2" does not count as one inside a field.
        field_state = 0;
      } else if (is_blank(c)) {
        if (field_state == 1) field_state = 2;
      } else {
        // In "1,5 2,5" the blank follows the 5 and the 2 follows the blank, so a blank lies
        // between two characters with no comma between. Where the locale has a decimal comma, this
        // shows that blanks separate the numbers.
        if (field_state == 2) blank_inside_field = true;
        field_state = 1;
      }
    }
    i = skip_line_end(s, i);
  }
  // The order settles mixed files: "1,5;2,5" holds both marks and is taken as separated by
  // semicolons, which leaves the commas to the numbers.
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
  // A space is enough for blank-separated text, because a tab outside quotes would already have
  // made the file tab-separated.
  return ' ';
}

// Reads the records of delimited text one field at a time, in the order of the file, so that the
// first fault reported is the first one in the file.
class DelimitedReader {
 public:
  // The text and the locale are kept by reference only and have to outlive the reader.
  DelimitedReader(std::string_view s, Separator separator, const QLocale& locale)
      : s_(s), separator_(separator), sep_(separator_char(separator)) {
    // The locale's decimal separator is read too, except where it is the file's separator (there
    // only inside quoted fields).
    const QString decimal = locale.decimalPoint();
    if (decimal != QStringLiteral(".")) {
      locale_ = &locale;
      // In a comma-separated file read with a decimal comma, 1,5 is two fields, while "1,5" in
      // quotes is one number.
      locale_outside_quotes_ = !(decimal.size() == 1 && decimal.front() == QChar::fromLatin1(sep_));
    }
  }

  // The first record sets the number of columns and each later one has to match it. Fields are
  // checked as they come, so a bad number in one row is reported before a missing one in the next.
  MatrixFileReading read() {
    FileMatrix matrix;
    qint64 first_line = 0;
    while (pos_ < s_.size()) {
      if (const auto next = skip_if_not_data(s_, pos_)) {
        pos_ = *next;
        ++line_;
        continue;
      }
      // next_field() moves line_ on at line ends inside quotes and at the end of the record, so
      // faults need the line where the record began.
      const qint64 record_line = line_;
      // Tested before any field of the row is read, so one row too many is reported as such
      // whatever it holds.
      if (matrix.rows == kMaxSide) return refused(fault_at(Fault::too_many_rows, record_line, 0));
      qint64 count = 0;
      std::optional<MatrixFileError> error;
      bool more = true;
      while (more && !error) {
        std::string_view field;
        bool quoted = false;
        ++count;
        error = next_field(record_line, count, field, quoted, more);
        if (error) break;
        // Comes before the number is read: a surplus field is reported as surplus even when it is
        // no number.
        if (matrix.rows > 0 && count > matrix.columns) {
          MatrixFileError extra = fault_at(Fault::extra_field, record_line, count, from_utf8(field).trimmed());
          extra.expected = matrix.columns;
          extra.other_line = first_line;
          error = extra;
        } else if (count > kMaxSide) {
          error = fault_at(Fault::too_many_columns, record_line, count);
        } else {
          // Without a second locale the field is read with a decimal point only, as is right for a
          // bare field in a file where the locale's mark separates fields.
          const Number number = read_number(field, (quoted || locale_outside_quotes_) ? locale_ : nullptr);
          error = number_fault(number, record_line, count, field);
          // A field that failed adds a 0 here, which goes nowhere: the error ends the loop and the
          // matrix is dropped.
          matrix.elements.push_back(number.value);
        }
      }
      if (error) return refused(*error);
      if (matrix.rows == 0) {
        matrix.columns = static_cast<int>(count);
        first_line = record_line;
      } else if (count < matrix.columns) {
        // Points at the first place left without a number: with three columns and a row of two,
        // column 3.
        MatrixFileError missing = fault_at(Fault::missing_field, record_line, count + 1);
        missing.expected = matrix.columns;
        missing.other_line = first_line;
        return refused(missing);
      }
      ++matrix.rows;
    }
    // The text held nothing but blank lines and comments.
    if (matrix.rows == 0) return refused(fault_at(Fault::empty, 0, 0));
    MatrixFileReading reading;
    reading.matrix = std::move(matrix);
    return reading;
  }

 private:
  // Reads the field at pos_ (number `column` of the record at `record_line`) into `field`; `more`
  // tells whether another field of the same record follows. At the record's end pos_ is past its line end.
  std::optional<MatrixFileError> next_field(qint64 record_line, qint64 column, std::string_view& field, bool& quoted,
                                            bool& more) {
    // Leading blanks are dropped here only where blanks separate fields; elsewhere they stay in
    // the field and read_number() trims them.
    std::size_t start = pos_;
    if (separator_ == Separator::blanks) {
      while (start < s_.size() && is_blank(s_[start])) ++start;
    }
    std::size_t first = start;
    while (first < s_.size() && is_blank(s_[first])) ++first;
    // Only a quote that comes first, after blanks at most, opens a quoted field; later in a bare
    // field it is an ordinary character.
    quoted = first < s_.size() && s_[first] == '"';
    std::size_t end = start;
    if (quoted) {
      unquoted_.clear();
      std::size_t i = first + 1;
      for (;;) {
        const std::size_t q = s_.find('"', i);
        if (q == std::string_view::npos) return fault_at(Fault::unclosed_quote, record_line, column);
        // Line ends inside the quotes still count, or the line numbers of all later faults would
        // be too low.
        count_lines(i, q);
        unquoted_.append(s_.substr(i, q - i));
        // A doubled quote stands for one: "a""b" appends a, then a quote, and the search goes on
        // behind both until the quote after b closes the field.
        if (q + 1 < s_.size() && s_[q + 1] == '"') {
          unquoted_.push_back('"');
          i = q + 2;
          continue;
        }
        end = q + 1;
        break;
      }
      // This view is good only until the next quoted field clears unquoted_, so the caller has to
      // use it up before asking for another field.
      field = unquoted_;
      // Blanks may follow the closing quote; then the separator (in blank-separated text, the
      // blanks themselves), the line's end or the file's.
      const std::size_t closed = end;
      while (end < s_.size() && is_blank(s_[end])) ++end;
      const bool separated = separator_ == Separator::blanks ? end > closed : end < s_.size() && s_[end] == sep_;
      if (end < s_.size() && !is_line_end(s_[end]) && !separated) {
        // Takes the stray text up to the next separator or line end, so that the message can quote
        // it.
        std::size_t stop = end;
        while (stop < s_.size() && !is_line_end(s_[stop]) && s_[stop] != sep_) ++stop;
        return fault_at(Fault::text_after_quote, record_line, column, from_utf8(s_.substr(end, stop - end)));
      }
    } else {
      while (end < s_.size() && !is_line_end(s_[end]) && s_[end] != sep_) ++end;
      field = s_.substr(start, end - start);
    }
    pos_ = end;
    // Blanks at the end of a line announce no further field, so "1 2 " has two.
    if (separator_ == Separator::blanks) {
      while (pos_ < s_.size() && is_blank(s_[pos_])) ++pos_;
      more = pos_ < s_.size() && !is_line_end(s_[pos_]);
    } else {
      // A separator always promises another field, even at the line's end: "1;2;" has a third,
      // empty one, which is then a fault.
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
      // "\r\n" is counted at its line feed; a carriage return counts by itself only when no line
      // feed follows it.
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

// --- Matrix Market --------------------------------------------------------------------------------

// The file's lines one by one, without their line ends.
class Lines {
 public:
  explicit Lines(std::string_view s) : s_(s) {}

  bool next(std::string_view& line) {
    // A line end at the very end of the text does not produce one more, empty line.
    if (pos_ >= s_.size()) return false;
    std::size_t end = pos_;
    while (end < s_.size() && !is_line_end(s_[end])) ++end;
    line = s_.substr(pos_, end - pos_);
    pos_ = skip_line_end(s_, end);
    ++number_;
    return true;
  }
  // The number of the line that next() gave last, counted from 1, and 0 before the first call.
  qint64 number() const { return number_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  qint64 number_ = 0;
};

// The blank-separated words of a line.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Compares without regard to case, for ASCII letters only and independent of any locale; the
// second word has to be in lower case already.
bool same_word(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A count or index: decimal digits only, saturating far above any size that matters.
std::optional<qint64> read_count(std::string_view word) {
  if (word.empty()) return std::nullopt;
  qint64 value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    // Once the value reaches 2^40, further digits are checked but no longer added. The largest
    // result stays near 1.1 * 10^13, so the product cannot overflow, and such a count still fails
    // the limits tested later.
    value = value < (qint64{1} << 40) ? value * 10 + (c - '0') : value;
  }
  return value;
}

// Comment lines may stand anywhere after the banner, so this test serves the search for the size
// line and the data lines alike.
bool matrix_market_data(std::string_view line) {
  const auto w = words(line);
  return !w.empty() && w.front().front() != '%';
}

enum class Symmetry { general, symmetric, skew };

// Reads the banner, then the size line, then the values. Sizes are tested before any memory is
// taken for them, and the matrix is filled completely, mirrored cells included, so the result no
// longer shows which symmetry the file had.
MatrixFileReading read_matrix_market(std::string_view s) {
  Lines lines(s);
  std::string_view line;
  lines.next(line);
  const auto banner = words(line);
  const QString banner_text = from_utf8(line).trimmed();
  // starts_matrix_market() compared only the beginning of the text, so the first word may still be
  // longer than the banner's.
  if (banner.size() < 5 || !same_word(banner[0], "%%matrixmarket")) {
    return refused(fault_at(Fault::bad_header, 1, 0, banner_text));
  }
  const bool array = same_word(banner[2], "array");
  Symmetry symmetry = Symmetry::general;
  if (same_word(banner[4], "symmetric")) {
    symmetry = Symmetry::symmetric;
  } else if (same_word(banner[4], "skew-symmetric")) {
    symmetry = Symmetry::skew;
  }
  // An unknown last word leaves symmetry at general, so general must also be spelled out here;
  // otherwise "hermitian" would pass as a general matrix.
  const bool known =
      banner.size() == 5 && same_word(banner[1], "matrix") && (array || same_word(banner[2], "coordinate")) &&
      (same_word(banner[3], "real") || same_word(banner[3], "integer") || same_word(banner[3], "double")) &&
      (symmetry != Symmetry::general || same_word(banner[4], "general"));
  if (!known) return refused(fault_at(Fault::unsupported_kind, 1, 0, banner_text));

  // The size line, after comments and blank lines.
  bool have_size = false;
  while (!have_size && lines.next(line)) have_size = matrix_market_data(line);
  // No data line before the end of the file: the fault names the last line read and carries no
  // text, which gives it a message of its own.
  if (!have_size) return refused(fault_at(Fault::bad_size_line, lines.number(), 0));
  const qint64 size_line = lines.number();
  const auto size_words = words(line);
  std::array<qint64, 3> sizes{};
  // An array file states rows and columns, a coordinate file the number of its entries as well.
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
  // From here on both sides lie between 1 and kMaxSide, which keeps the products below small and
  // the index arithmetic in range.
  if (rows == 0 || columns == 0) return size_fault(Fault::size_zero);
  if (rows > kMaxSide || columns > kMaxSide) return size_fault(Fault::size_too_large);
  if (symmetry != Symmetry::general && rows != columns) return size_fault(Fault::not_square);

  FileMatrix matrix;
  matrix.rows = static_cast<int>(rows);
  matrix.columns = static_cast<int>(columns);
  // Cells that a coordinate file does not list stay 0, and so does the diagonal of a
  // skew-symmetric matrix.
  matrix.elements.assign(static_cast<std::size_t>(rows * columns), 0);
  auto cell = [&](qint64 r, qint64 c) -> std::int16_t& {
    return matrix.elements[static_cast<std::size_t>(r * columns + c)];
  };
  // Stores a value and its mirror; false where the mirror of a skew-symmetric value is out of range.
  auto place = [&](qint64 r, qint64 c, std::int16_t value) {
    cell(r, c) = value;
    if (r == c || symmetry == Symmetry::general) return true;
    // The negative of -32768 is 32768, one more than 16 bits can hold.
    if (symmetry == Symmetry::skew && value == -32768) return false;
    cell(c, r) = symmetry == Symmetry::skew ? static_cast<std::int16_t>(-value) : value;
    return true;
  };

  // The number of values that the file itself may give: for 4 × 4 it is 16 in general, 10 with the
  // diagonal and one side of it, and 6 without the diagonal.
  const qint64 capacity = symmetry == Symmetry::general     ? rows * columns
                          : symmetry == Symmetry::symmetric ? rows * (rows + 1) / 2
                                                            : rows * (rows - 1) / 2;
  const qint64 wanted = array ? capacity : sizes[2];
  // A coordinate file may declare fewer entries than there are places, but not more.
  if (wanted > capacity) return refused(count_fault(Fault::too_many_entries, size_line, capacity, wanted));

  qint64 read = 0;
  // Array values go column by column; for the symmetric kinds down from the diagonal (skew: below it).
  qint64 next_row = symmetry == Symmetry::skew ? 1 : 0;
  qint64 next_column = 0;
  std::vector<qint64> set_at;  // coordinate: the line that set each cell, 0 for none
  // Lines count from 1, so 0 is free to mean a cell not yet set.
  if (!array) set_at.assign(matrix.elements.size(), 0);
  qint64 last_line = lines.number();
  while (lines.next(line)) {
    // Lines without data are passed over here, yet Lines has counted them, so the reported numbers
    // match the file.
    if (!matrix_market_data(line)) continue;
    last_line = lines.number();
    const auto fields = words(line);
    if (array) {
      // An array line may hold several values, and breaks between lines carry no meaning; only the
      // running count tells where a value belongs.
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const qint64 column = static_cast<qint64>(k) + 1;
        if (read == wanted) return refused(fault_at(Fault::extra_data, last_line, column, from_utf8(fields[k])));
        const Number number = read_number(fields[k], nullptr);
        if (auto error = number_fault(number, last_line, column, fields[k])) return refused(*error);
        if (!place(next_row, next_column, number.value)) {
          return refused(fault_at(Fault::out_of_range, last_line, column, from_utf8(fields[k])));
        }
        ++read;
        // For a symmetric 3 × 3 matrix the places run (0,0), (1,0), (2,0), (1,1), (2,1), (2,2);
        // for a skew-symmetric one (1,0), (2,0), (2,1). After the last value the position may lie
        // outside the matrix, but the test of read against wanted stops any further use.
        if (++next_row == rows) {
          ++next_column;
          next_row = symmetry == Symmetry::general     ? 0
                     : symmetry == Symmetry::symmetric ? next_column
                                                       : next_column + 1;
        }
      }
      continue;
    }
    // Comes before the count of fields, so whatever follows the last entry is reported as surplus
    // and not as a badly formed entry.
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
    for (std::size_t k = 0; k < 2; ++k) {
      const qint64 limit = k == 0 ? rows : columns;
      const auto value = read_count(fields[k]);
      // Indices in the file start at 1 and are stored from 0, so in a matrix of 3 rows the rows 1
      // to 3 become 0 to 2.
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
      // Given back as the file counts it; the message shows this one number as both row and
      // column.
      error.expected = r + 1;
      return refused(error);
    }
    // In the symmetric kinds an entry also sets its mirror, so (1, 2) after (2, 1) is a duplicate;
    // a general matrix is tested at the first cell only.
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
    // The line is noted for the mirror too, so a later duplicate on either side can name the line
    // that set the value.
    set_at[static_cast<std::size_t>(r * columns + c)] = last_line;
    if (symmetry != Symmetry::general) set_at[static_cast<std::size_t>(c * columns + r)] = last_line;
    ++read;
  }
  // Fewer values came than the size line promised; the fault names the last data line, not the
  // blank lines or comments after it.
  if (read < wanted) return refused(count_fault(Fault::missing_entries, last_line, wanted, read));
  MatrixFileReading reading;
  reading.matrix = std::move(matrix);
  return reading;
}

// Matches the first characters without regard to case. Nothing may precede the banner, not even a
// blank line.
bool starts_matrix_market(std::string_view s) {
  constexpr std::string_view kBanner = "%%matrixmarket";
  return s.size() >= kBanner.size() && same_word(s.substr(0, kBanner.size()), kBanner);
}

// --- Messages -------------------------------------------------------------------------------------

class MatrixFiles {
  Q_DECLARE_TR_FUNCTIONS(MatrixFiles)

 public:
  static QString message(const MatrixFileError& e);
};

// A text from the file as the message quotes it: on one line, and shortened when long.
QString quoted(const QString& text) {
  constexpr qsizetype kLongest = 40;
  // Line breaks and runs of blanks become single spaces. A text of 50 characters is cut to 39 plus
  // the ellipsis, 40 in all.
  QString shown = text.simplified();
  if (shown.size() > kLongest) shown = shown.left(kLongest - 1) + QChar(0x2026);
  return shown;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString MatrixFiles::message(const MatrixFileError& e) {
  // The numbers become strings so that one arg() call can fill several places at once; a "%1"
  // inside a text quoted from the file is then left as it is.
  const QString line = QString::number(e.line);
  const QString column = QString::number(e.column);
  const QString text = quoted(e.text);
  const QString expected = QString::number(e.expected);
  const QString found = QString::number(e.found);
  const QString other = QString::number(e.other_line);
  switch (e.fault) {
    case Fault::not_found: return tr("Файл «%1» не найден.").arg(native(e.text));
    case Fault::is_folder: return tr("«%1» — папка, а не файл.").arg(native(e.text));
    case Fault::no_read_permission: return tr("Нет прав на чтение файла «%1».").arg(native(e.text));
    case Fault::read_failed: return tr("Не удалось прочитать файл «%1»: %2").arg(native(e.text), e.detail);
    case Fault::too_large: {
      const QString limit = QString::number(kMaxMatrixFileBytes / (1024 * 1024));
      // Without a path the text came straight to read_matrix_text(), and the message names no
      // file.
      if (e.text.isEmpty()) return tr("Файл больше %1 МиБ — это не матрица до 181 × 181.").arg(limit);
      return tr("Файл «%1» больше %2 МиБ — это не матрица до 181 × 181.").arg(native(e.text), limit);
    }
    case Fault::nul_byte: return tr("Строка %1, знак %2: нулевой байт — это не текстовый файл.").arg(line, column);
    case Fault::invalid_utf8:
      return tr("Строка %1, знак %2: байты не в кодировке UTF-8 — это не текстовый файл.").arg(line, column);
    case Fault::invalid_utf16:
      return tr("Строка %1, знак %2: байты не в кодировке UTF-16 — это не текстовый файл.").arg(line, column);
    case Fault::empty: return tr("В файле нет чисел.");
    case Fault::empty_field: return tr("Строка %1, столбец %2: пусто, а нужно число.").arg(line, column);
    case Fault::not_a_number: return tr("Строка %1, столбец %2: «%3» — не число.").arg(line, column, text);
    case Fault::out_of_range:
      return tr("Строка %1, столбец %2: «%3» — вне пределов от −32768 до 32767.").arg(line, column, text);
    case Fault::missing_field:
      // other_line is 0 for a Matrix Market entry, which has a fixed number of fields; in
      // delimited text it is the first data row that this one is compared with.
      if (e.other_line == 0) return tr("Строка %1, столбец %2: нет числа.").arg(line, column);
      return tr("Строка %1, столбец %2: нет числа, а в строке %3 чисел %4.").arg(line, column, other, expected);
    case Fault::extra_field:
      if (e.other_line == 0) return tr("Строка %1, столбец %2: лишнее «%3».").arg(line, column, text);
      return tr("Строка %1, столбец %2: лишнее число «%3», а в строке %4 чисел %5.")
          .arg(line, column, text, other, expected);
    case Fault::too_many_rows: return tr("Строка %1: в матрице больше 181 строки.").arg(line);
    case Fault::too_many_columns: return tr("Строка %1, столбец %2: в матрице больше 181 столбца.").arg(line, column);
    case Fault::unclosed_quote:
      return tr("Строка %1, столбец %2: кавычка не закрыта до конца файла.").arg(line, column);
    case Fault::text_after_quote:
      return tr("Строка %1, столбец %2: «%3» после закрывающей кавычки.").arg(line, column, text);
    case Fault::bad_header: return tr("Строка 1: «%1» — не заголовок Matrix Market.").arg(text);
    case Fault::unsupported_kind:
      return tr("Строка 1: «%1» — такой файл Matrix Market не читается; читаются matrix array и coordinate, "
                "real и integer, general, symmetric и skew-symmetric.")
          .arg(text);
    case Fault::bad_size_line:
      if (e.text.isEmpty()) return tr("Строка %1: нет строки с размерами матрицы.").arg(line);
      return tr("Строка %1: «%2» — нужны размеры матрицы: строки, столбцы (и число элементов для coordinate).")
          .arg(line, text);
    case Fault::size_too_large: return tr("Строка %1: матрица %2 × %3 больше 181 × 181.").arg(line, expected, found);
    case Fault::size_zero: return tr("Строка %1: в матрице %2 × %3 нет элементов.").arg(line, expected, found);
    case Fault::not_square:
      return tr("Строка %1: симметричная матрица %2 × %3 не квадратная.").arg(line, expected, found);
    case Fault::too_many_entries:
      // Here found is the declared number and comes first in the sentence, while expected is the
      // number of places.
      return tr("Строка %1: объявлено элементов %2, а мест для них %3.").arg(line, found, expected);
    case Fault::bad_index:
      return tr("Строка %1, столбец %2: «%3» — не номер от 1 до %4.").arg(line, column, text, expected);
    case Fault::duplicate_entry:
      return tr("Строка %1: элемент (%2, %3) уже задан в строке %4.").arg(line, expected, found, other);
    case Fault::skew_diagonal:
      return tr("Строка %1: элемент (%2, %2) лежит на диагонали кососимметричной матрицы, где только нули.")
          .arg(line, expected);
    case Fault::missing_entries:
      return tr("Строка %1: файл кончился, а чисел прочитано %2 из %3.").arg(line, found, expected);
    case Fault::extra_data:
      return tr("Строка %1, столбец %2: «%3» — лишнее после всех элементов.").arg(line, column, text);
    case Fault::wrong_rows: return tr("В матрице из файла строк %1, а здесь нужно %2.").arg(found, expected);
    case Fault::wrong_columns: return tr("В матрице из файла столбцов %1, а здесь нужно %2.").arg(found, expected);
    case Fault::save_is_folder: return tr("«%1» — папка; матрицу можно сохранить только в файл.").arg(native(e.text));
    case Fault::no_write_permission: return tr("Нет прав на запись в «%1».").arg(native(e.text));
    case Fault::no_space:
      return tr("Не хватило места на диске, чтобы сохранить «%1»; прежний файл не изменён.").arg(native(e.text));
    case Fault::write_failed: return tr("Не удалось сохранить «%1»: %2").arg(native(e.text), e.detail);
  }
  return {};
}

// --- Writing --------------------------------------------------------------------------------------

void append_value(QByteArray& out, float value, const QByteArray& decimal) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  std::array<char, 32> buffer{};
  // to_chars() gives the shortest digits that read back as the same float, always with a point and
  // independent of any locale: 0.1 comes out as "0.1". The 32 characters leave ample room for
  // that.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  for (const char* p = buffer.data(); p != end; ++p) {
    if (*p == '.') {
      // The point may become several bytes, since the locale's decimal mark is inserted as UTF-8;
      // with a comma, 0.5 is written as "0,5".
      out += decimal;
    } else {
      out += *p;
    }
  }
}

// The fault of a failed open, write or commit.
std::optional<MatrixFileError> write_fault(const QSaveFile& file, const QString& path) {
  const QString reason = file.errorString();
  // A full disk may be reported under another error code, so the reason is also compared with the
  // system's own text for ENOSPC.
  if (file.error() == QFileDevice::ResourceError || reason == QString::fromLocal8Bit(std::strerror(ENOSPC))) {
    return path_fault(Fault::no_space, path);
  }
  // QSaveFile writes a temporary file beside the target, so a folder that cannot be written to
  // fails the save even when the target itself could be.
  const QFileInfo folder(QFileInfo(path).absolutePath());
  if (file.error() == QFileDevice::PermissionsError || (folder.isDir() && !folder.isWritable())) {
    return path_fault(Fault::no_write_permission, path);
  }
  return path_fault(Fault::write_failed, path, reason);
}

}  // namespace

QString FileMatrix::text(int row, int column) const { return integer_to_text(at(row, column)); }

MatrixFileReading read_matrix_text(QByteArrayView bytes, const QLocale& locale) {
  if (bytes.size() > kMaxMatrixFileBytes) return refused(fault_at(Fault::too_large, 0, 0));
  std::string_view s(bytes.data(), static_cast<std::size_t>(bytes.size()));
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first field or hide a Matrix Market banner.
  if (s.substr(0, kByteOrderMark.size()) == kByteOrderMark) s.remove_prefix(kByteOrderMark.size());
  std::string converted;
  if (s.substr(0, 2) == "\xFF\xFE"sv || s.substr(0, 2) == "\xFE\xFF"sv) {
    if (auto error = utf16_to_utf8(s, converted)) return refused(*error);
    // From here s looks into converted, which has to live until the parsers are done; what they
    // return holds no views into it.
    s = converted;
  }
  // Converted text is checked as well, because a NUL character is valid UTF-16 and passes the
  // conversion.
  if (auto error = check_text(s)) return refused(*error);
  // Has to come before the delimited reader, which would skip the "%%" banner as a comment and
  // take the size line for a row of the matrix.
  if (starts_matrix_market(s)) return read_matrix_market(s);
  const Separator separator = detect_separator(s, locale.decimalPoint() == QStringLiteral(","));
  return DelimitedReader(s, separator, locale).read();
}

MatrixFileReading read_matrix_file(const QString& path, const QLocale& locale) {
  const QFileInfo info(path);
  if (info.isDir()) return refused(path_fault(Fault::is_folder, path));
  if (!info.exists()) return refused(path_fault(Fault::not_found, path));
  // Regular files are measured before anything is read; a device or pipe is read up to the limit.
  if (info.isFile() && info.size() > kMaxMatrixFileBytes) return refused(path_fault(Fault::too_large, path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // The reason for a failed open is sorted out only afterwards; permission faults get a message
    // of their own, others the system's text.
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError) {
      return refused(path_fault(Fault::no_read_permission, path));
    }
    return refused(path_fault(Fault::read_failed, path, file.errorString()));
  }
  // One byte more than the limit is requested, which tells a file of exactly the limit from a
  // longer one.
  const QByteArray bytes = file.read(kMaxMatrixFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return refused(path_fault(Fault::read_failed, path, file.errorString()));
  if (bytes.size() > kMaxMatrixFileBytes) return refused(path_fault(Fault::too_large, path));
  return read_matrix_text(bytes, locale);
}

std::optional<MatrixFileError> check_matrix_size(const FileMatrix& matrix, int rows, int columns) {
  // A wanted size of 0 accepts any number of rows; the columns are treated the same way, and a
  // wrong row count is reported first.
  if (rows > 0 && matrix.rows != rows) return count_fault(Fault::wrong_rows, 0, rows, matrix.rows);
  if (columns > 0 && matrix.columns != columns) return count_fault(Fault::wrong_columns, 0, columns, matrix.columns);
  return std::nullopt;
}

QString matrix_file_message(const MatrixFileError& error) { return MatrixFiles::message(error); }

QByteArray matrix_file_bytes(int rows, int columns, std::span<const float> elements, MatrixFileFormat format,
                             const QLocale& locale) {
  QByteArray out;
  // Sizes that do not fit the number of elements give an empty result, so at() below never reads
  // outside the span.
  if (rows <= 0 || columns <= 0 ||
      elements.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {
    return out;
  }
  // Only an estimate that spares repeated growth; longer output still fits, as the array grows
  // when needed.
  out.reserve(static_cast<qsizetype>(elements.size()) * 12 + 64);
  auto at = [&](int r, int c) {
    return elements[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  if (format == MatrixFileFormat::matrix_market) {
    const QByteArray point(".");
    out += "%%MatrixMarket matrix array real general\n";
    out += QByteArray::number(rows) + ' ' + QByteArray::number(columns) + '\n';
    // Array files list their values column by column, unlike the row-wise elements: the rows 1 2
    // and 3 4 are written as 1, 3, 2, 4.
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        append_value(out, at(r, c), point);
        out += '\n';
      }
    }
    return out;
  }
  // Only the spreadsheet format takes the locale's decimal mark; it is separated by semicolons, so
  // a decimal comma does not split a number.
  const QByteArray decimal =
      format == MatrixFileFormat::spreadsheet_csv ? locale.decimalPoint().toUtf8() : QByteArray(".");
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
  // A float holds every 16-bit integer exactly, so the detour changes no value.
  std::vector<float> values(matrix.elements.begin(), matrix.elements.end());
  return matrix_file_bytes(matrix.rows, matrix.columns, values, format, locale);
}

std::optional<MatrixFileError> save_matrix_file(const QString& path, const QByteArray& bytes) {
  const QFileInfo info(path);
  if (info.isDir()) return path_fault(Fault::save_is_folder, path);
  // A read-only file stays as it is, although its folder would let a new file replace it.
  if (info.exists() && !info.isWritable()) return path_fault(Fault::no_write_permission, path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return write_fault(file, path);
  // A write can stop short without an error (a disk that has just filled up); the next one says why.
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0) {
      // The error is worked out before cancelWriting(), while the file still shows the state the
      // failed write left. A write that takes nothing and gives no error is treated as a full
      // disk.
      auto error = file.error() == QFileDevice::NoError ? path_fault(Fault::no_space, path) : write_fault(file, path);
      file.cancelWriting();
      return error;
    }
    done += written;
  }
  // Only now does the new file take the target's place; any return before this leaves the earlier
  // file as it was.
  if (!file.commit()) return write_fault(file, path);
  return std::nullopt;
}

}  // namespace tolvane::platform
