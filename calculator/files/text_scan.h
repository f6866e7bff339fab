#pragma once

// The small pieces of scanning text that every reader of a matrix file uses: blanks, line ends,
// lines and words.

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::files {

inline QString from_utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Steps over the line end at `pos` ("\r\n", "\n" or "\r"), if there is one.
inline std::size_t skip_line_end(std::string_view s, std::size_t pos) {
  if (pos < s.size() && s[pos] == '\r') {
    ++pos;
    if (pos < s.size() && s[pos] == '\n') ++pos;
  } else if (pos < s.size() && s[pos] == '\n') {
    ++pos;
  }
  return pos;
}

// The file's lines one by one, without their line ends.
class Lines {
 public:
  explicit Lines(std::string_view s) : s_(s) {}

  bool next(std::string_view& line) {
    if (pos_ >= s_.size()) return false;
    std::size_t end = pos_;
    while (end < s_.size() && !is_line_end(s_[end])) ++end;
    line = s_.substr(pos_, end - pos_);
    pos_ = skip_line_end(s_, end);
    ++number_;
    return true;
  }
  qint64 number() const { return number_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  qint64 number_ = 0;
};

// The blank-separated words of a line.
inline std::vector<std::string_view> words(std::string_view line) {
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

// Whether `word` is `lower` in letters of any case.
inline bool same_word(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A count or index: decimal digits only, saturating far above any size that matters.
inline std::optional<qint64> read_count(std::string_view word) {
  if (word.empty()) return std::nullopt;
  qint64 value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value < (qint64{1} << 40) ? value * 10 + (c - '0') : value;
  }
  return value;
}

}  // namespace tolvane::files
