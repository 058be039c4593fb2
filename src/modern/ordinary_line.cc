#include "modern/ordinary_line.h"

#include <algorithm>

#include "modern/block_table.h"
#include "modern/byte_search.h"
#include "modern/reserved_words.h"

namespace quillmar {

namespace {

// The bytes below are classed as the statement scanner classes them, so an
// ordinary line has the same words, strings and comments for both.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// Letters, digits, _ and . continue a word (QBasic names may hold dots).
constexpr bool is_word_byte(char c) { return is_letter(c) || is_digit(c) || c == '.'; }
constexpr bool is_type_suffix(char c) { return c == '$' || c == '%' || c == '&' || c == '!' || c == '#'; }
// $ or # starts a word at a statement's start ($INCLUDE, #IFDEF).
constexpr bool is_sigil(char c) { return c == '$' || c == '#'; }

// The end of the word that starts at `begin` (a letter, or a sigil before
// one), with its type suffix.
std::size_t word_end(std::string_view text, std::size_t begin) {
  std::size_t i = begin + 1;
  while (i < text.size() && is_word_byte(text[i])) ++i;
  if (i < text.size() && is_type_suffix(text[i])) ++i;
  return i;
}

bool starts_word(std::string_view text, std::size_t i, bool statement_start) {
  if (is_letter(text[i])) return true;
  return statement_start && is_sigil(text[i]) && i + 1 < text.size() && is_letter(text[i + 1]);
}

bool same_text_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

bool is_rem(std::string_view word) { return word.size() == 3 && same_word(word, "REM"); }

}  // namespace

bool read_ordinary_line(std::string_view text, PhysicalLine& line) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size && is_blank(text[i])) ++i;
  if (i == size) return false;
  line.begin = 0;
  line.content_begin = i;
  line.prefix_end = i;
  line.continues = false;

  // A line number. A label is a name before a `:`, which the search below
  // leaves to the scanner.
  if (is_digit(text[i])) {
    std::size_t j = i;
    while (j < size && is_digit(text[j])) ++j;
    if (j == size) return false;
    if (text[j] != '.') line.prefix_end = j;
  }
  std::size_t statement = line.prefix_end;
  if (statement != line.content_begin) {
    while (statement < size && is_blank(text[statement])) ++statement;
  }
  line.statement_begin = statement;

  // The first word decides whether the line can open or close a block; REM
  // makes the rest of the line a comment.
  std::size_t search_from = statement;
  std::size_t comment = std::string_view::npos;
  std::size_t line_end = size;
  if (statement < size && starts_word(text, statement, true)) {
    const std::size_t end = word_end(text, statement);
    if (end == size) return false;
    const std::string_view word = text.substr(statement, end - statement);
    if (is_rem(word)) {
      comment = statement;
      line_end = find_line_end(text, end);
    } else if (may_match_row(word)) {
      return false;
    }
    search_from = end;
  }

  // The rest needs looking at only for strings (whose bytes are never looked
  // into), a comment, a `:` and the line end.
  if (comment == std::string_view::npos) {
    std::size_t at = search_from;
    for (;;) {
      at = find_first_stop<'"', '\'', ':', '\r', '\n'>(text, at);
      if (at == size || text[at] == ':') return false;
      if (text[at] == '"') {
        at = find_first_stop<'"', '\r', '\n'>(text, at + 1);
        if (at < size && text[at] == '"') ++at;
        continue;
      }
      if (text[at] == '\'') {
        comment = at;
        line_end = find_line_end(text, at + 1);
      } else {
        line_end = at;
      }
      break;
    }
  }
  if (line_end == size) return false;
  if (text[line_end] == '\n') {
    line.line_end = LineEnd::lf;
    line.end = line_end + 1;
  } else if (line_end + 1 < size) {
    line.line_end = text[line_end + 1] == '\n' ? LineEnd::crlf : LineEnd::cr;
    line.end = line_end + (line.line_end == LineEnd::crlf ? 2 : 1);
  } else {
    return false;  // a CR that may yet be followed by LF
  }

  std::size_t content_end = line_end;
  while (content_end > line.content_begin && is_blank(text[content_end - 1])) --content_end;
  line.content_end = content_end;
  line.statement_begin = std::min(line.statement_begin, content_end);
  line.comment_begin = comment == std::string_view::npos ? content_end : comment;

  // A `_` last before the comment or line end may continue the statement.
  std::size_t code_end = line.comment_begin;
  while (code_end > line.content_begin && is_blank(text[code_end - 1])) --code_end;
  if (code_end > line.content_begin && text[code_end - 1] == '_') return false;

  // `' quillmar: off` starts a region that the layout copies as it stands.
  if (line.has_comment() && line.comment_begin == line.statement_begin) {
    std::size_t marker = line.comment_begin + (text[line.comment_begin] == '\'' ? 1 : 3);
    while (marker < content_end && is_blank(text[marker])) ++marker;
    if (same_text_ignoring_case(text.substr(marker, content_end - marker), "quillmar: off")) return false;
  }
  return true;
}

void set_ordinary_line_case(std::string_view text, const PhysicalLine& line, char* copy, KeywordCase letter_case) {
  const std::size_t begin = line.statement_begin;
  const std::size_t end = line.comment_begin;
  if (end == begin && line.has_comment() && text[begin] != '\'') {
    set_word_case(copy, 3, letter_case);  // the REM of a comment line
    return;
  }
  bool statement_start = true;  // where a sigil starts a word and REM a comment
  bool first_token = true;
  std::size_t i = begin;
  while (i < end) {
    const char c = text[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (starts_word(text, i, statement_start)) {
      const std::size_t start = i;
      i = word_end(text, start);
      const std::string_view word = text.substr(start, i - start);
      // A name after a dot is a member (`.print`; `screen.width` is one word).
      const bool member = start > begin && text[start - 1] == '.';
      if (!member && is_reserved_word(word)) set_word_case(copy + (start - begin), word.size(), letter_case);
      if (first_token && same_word(word, "DATA")) return;  // DATA items keep their letters
      if (statement_start && is_rem(word)) return;         // a comment after THEN or ELSE
      statement_start = word.size() == 4 && (same_word(word, "THEN") || same_word(word, "ELSE"));
      first_token = false;
      continue;
    }
    if (c == '"') {
      i = find_first_stop<'"', '\r', '\n'>(text, i + 1);
      if (i < text.size() && text[i] == '"') ++i;
    } else if (is_digit(c)) {
      while (i < end && (is_digit(text[i]) || text[i] == '.')) ++i;
    } else if (c == '.') {
      ++i;
      while (i < end && is_digit(text[i])) ++i;
    } else {
      ++i;
    }
    statement_start = false;
    first_token = false;
  }
}

}  // namespace quillmar
