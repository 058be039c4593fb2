#include "modern/normal_form.h"

namespace quillmar {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_name_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

void add_line(std::string& out, std::string_view line, bool ignore_letter_case) {
  std::size_t begin = 0;
  std::size_t end = line.size();
  while (begin < end && is_blank(line[begin])) ++begin;
  while (end > begin && is_blank(line[end - 1])) --end;
  if (begin == end) return;
  // The blanks after a leading number or `name:`.
  std::size_t after = begin;
  while (after < end && line[after] >= '0' && line[after] <= '9') ++after;
  // A numeric label keeps its colon: `5:`.
  if (after > begin && after < end && line[after] == ':') ++after;
  if (after == begin) {
    while (after < end && is_name_byte(line[after])) ++after;
    after = after > begin && after < end && line[after] == ':' ? after + 1 : begin;
  }
  std::string kept(line.substr(begin, after - begin));
  while (after < end && is_blank(line[after])) ++after;
  kept.append(line.substr(after, end - after));
  if (ignore_letter_case) {
    for (char& c : kept) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  out += kept;
  out += '\n';
}

}  // namespace

std::string normal_form(std::string_view text, bool ignore_letter_case) {
  const bool end_of_file_mark = !text.empty() && text.back() == '\x1a';
  if (end_of_file_mark) text.remove_suffix(1);
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    add_line(out, text.substr(start, i - start), ignore_letter_case);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  add_line(out, text.substr(start), ignore_letter_case);
  if (end_of_file_mark) out += '\x1a';
  return out;
}

}  // namespace quillmar

namespace quillmar {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_word_byte(char c) {
  return is_letter(c) || (c >= '0' && c <= '9') || c == '$' || c == '%' || c == '&' || c == '!' || c == '#';
}
bool same_letters(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// Calls code(begin, end) for each run of code and text(begin, end) for each
// string or comment of `line`; a comment is a ' outside strings or REM first
// in a statement, read the same whatever the blanks around them.
template <typename Code, typename Text>
void read_parts(std::string_view line, Code code, Text text) {
  std::size_t i = 0;
  while (i < line.size() && (is_blank(line[i]) || (line[i] >= '0' && line[i] <= '9'))) ++i;
  code(std::size_t{0}, i);
  // The layout writes a blank after a line number: 10PRINT is 10 PRINT.
  text(i, i);
  bool statement_start = true;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      std::size_t end = line.find('"', i + 1);
      end = end == std::string_view::npos ? line.size() : end + 1;
      text(i, end);
      i = end;
      statement_start = false;
    } else if (c == '\'') {
      text(i, line.size());
      return;
    } else if (is_letter(c)) {
      std::size_t end = i;
      while (end < line.size() && (is_word_byte(line[end]) || line[end] == '.')) ++end;
      const std::string_view word = line.substr(i, end - i);
      if (statement_start && same_letters(word, "REM")) {
        text(i, line.size());
        return;
      }
      code(i, end);
      statement_start = same_letters(word, "THEN") || same_letters(word, "ELSE");
      i = end;
    } else {
      code(i, i + 1);
      if (c == ':') {
        statement_start = true;
      } else if (!is_blank(c)) {
        statement_start = false;
      }
      ++i;
    }
  }
}

// Each line of `text` without its line end, the end-of-file mark left out.
template <typename Each>
void for_each_line(std::string_view text, Each each) {
  if (!text.empty() && text.back() == '\x1a') text.remove_suffix(1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    each(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  each(text.substr(start));
}

}  // namespace

std::string code_without_blanks(std::string_view text) {
  std::string out;
  for_each_line(text, [&](std::string_view line) {
    std::string kept;
    read_parts(
        line,
        [&](std::size_t begin, std::size_t end) {
          for (std::size_t i = begin; i < end; ++i) {
            if (!is_blank(line[i])) kept += line[i];
          }
        },
        [&](std::size_t begin, std::size_t end) { kept.append(line.substr(begin, end - begin)); });
    // The layout trims blanks at line ends, in comments too.
    while (!kept.empty() && is_blank(kept.back())) kept.pop_back();
    if (!kept.empty()) out += kept + '\n';
  });
  return out;
}

std::string words_of(std::string_view text, bool ignore_letter_case) {
  std::string out;
  for_each_line(text, [&](std::string_view line) {
    std::string code;
    // Blanks and the bytes of strings and comments part words; a string's
    // own bytes are left out.
    read_parts(
        line, [&](std::size_t begin, std::size_t end) { code.append(line.substr(begin, end - begin)); },
        [&](std::size_t, std::size_t) { code += ' '; });
    for (std::size_t i = 0; i < code.size();) {
      if (!is_word_byte(code[i])) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < code.size() && is_word_byte(code[end])) ++end;
      std::string word = code.substr(i, end - i);
      if (ignore_letter_case) {
        for (char& c : word) {
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
      }
      out += word + '\n';
      i = end;
    }
  });
  return out;
}

}  // namespace quillmar
