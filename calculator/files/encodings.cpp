#include "files/encodings.h"

#include "files/faults.h"
#include "files/text_scan.h"

namespace tolvane::files {

namespace {

using namespace std::literals;
using Fault = MatrixFileFault;

// The first NUL byte or malformed UTF-8 sequence (overlong forms, surrogates and code points above
// U+10FFFF included), at its line and character. Lines whose first non-blank character is "#" or
// "%" are comments, which no reader decodes: their bytes may be in any encoding (a Cyrillic comment
// in Windows-1251 above UTF-8 numbers).
std::optional<MatrixFileError> check_text(std::string_view s) {
  qint64 line = 1;
  qint64 column = 1;
  std::size_t i = 0;
  bool comment = false;  // on a comment line, whose bytes are skipped unread: only NUL bytes count there
  bool line_start = true;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0) return fault_at(Fault::nul_byte, line, column);
    if (line_start && !is_blank(static_cast<char>(c))) {
      comment = c == '#' || c == '%';
      line_start = false;
    }
    if (c < 0x80 || comment) {
      if (is_line_end(static_cast<char>(c))) {
        i = skip_line_end(s, i);
        ++line;
        column = 1;
        comment = false;
        line_start = true;
      } else {
        ++i;
        ++column;
      }
      continue;
    }
    std::size_t length = 0;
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
      return fault_at(Fault::invalid_utf8, line, column);
    }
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
  const bool little = static_cast<unsigned char>(s[0]) == 0xFF;
  auto unit = [&](std::size_t k) {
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
      if (c >= 0xDC00 || k + 1 == units || unit(k + 1) < 0xDC00 || unit(k + 1) > 0xDFFF) {
        return fault_at(Fault::invalid_utf16, line, column);
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++k) - 0xDC00);
    }
    if (c == u'\n' || (c == u'\r' && (k + 1 == units || unit(k + 1) != u'\n'))) {
      ++line;
      column = 1;
    } else if (c != u'\r') {
      ++column;
    }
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
  if (s.size() % 2 != 0) return fault_at(Fault::invalid_utf16, line, column);
  return std::nullopt;
}

// The kind of file that another program's signature at the start of `s` tells; nothing for any other.
std::optional<Fault> signature_kind(std::string_view s) {
  const auto starts = [&](std::string_view signature) { return s.substr(0, signature.size()) == signature; };
  if (starts("\x93NUMPY")) return Fault::numpy_file;
  if (starts("MATLAB 5.0 MAT-file") || starts("MATLAB 7.3 MAT-file")) return Fault::mat_file;
  if (starts("Octave-1-L") || starts("Octave-1-B")) return Fault::octave_binary_file;
  if (starts("PK\x03\x04")) {
    // The first member's name, after the 30 bytes of its local header: NumPy's archives hold .npy files.
    constexpr std::size_t kHeader = 30;
    if (s.size() >= kHeader) {
      const std::size_t length =
          static_cast<unsigned char>(s[26]) | static_cast<std::size_t>(static_cast<unsigned char>(s[27])) << 8;
      const std::string_view name = s.substr(kHeader, length);
      if (name.size() > 4 && name.substr(name.size() - 4) == ".npy") return Fault::numpy_archive;
    }
    return Fault::workbook_file;
  }
  if (starts("PK\x05\x06")) return Fault::workbook_file;  // an empty zip
  if (starts("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return Fault::old_workbook_file;
  if (starts("\x1F\x8B")) return Fault::compressed_file;
  return std::nullopt;
}

}  // namespace

std::optional<MatrixFileError> decode_text(std::string_view bytes, std::string& converted, std::string_view& text) {
  if (const auto kind = signature_kind(bytes)) return fault_at(*kind, 0, 0);
  std::string_view s = bytes;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (s.substr(0, kByteOrderMark.size()) == kByteOrderMark) s.remove_prefix(kByteOrderMark.size());
  if (s.substr(0, 2) == "\xFF\xFE"sv || s.substr(0, 2) == "\xFE\xFF"sv) {
    if (auto error = utf16_to_utf8(s, converted)) return error;
    s = converted;
  }
  if (auto error = check_text(s)) return error;
  text = s;
  return std::nullopt;
}

}  // namespace tolvane::files
