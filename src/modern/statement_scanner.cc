#include "modern/statement_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "modern/block_table.h"
#include "modern/byte_search.h"
#include "modern/reserved_words.h"


namespace quillmar {

namespace {

enum Class : std::uint8_t {
  other,
  letter,   // A-Z, a-z, _: starts a word
  digit,
  quote,
  apostrophe,
  colon,
  cr,
  lf,
  blank,    // blank or tab
  equals,
  comma,
  open_paren,
  close_paren,
  sigil,    // $ or #: starts a word only at a statement's start
  dot,
};

constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = letter;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = letter;
  classes['_'] = letter;
  for (int c = '0'; c <= '9'; ++c) classes[c] = digit;
  classes['"'] = quote;
  classes['\''] = apostrophe;
  classes[':'] = colon;
  classes['\r'] = cr;
  classes['\n'] = lf;
  classes[' '] = blank;
  classes['\t'] = blank;
  classes['='] = equals;
  classes[','] = comma;
  classes['('] = open_paren;
  classes[')'] = close_paren;
  classes['$'] = sigil;
  classes['#'] = sigil;
  classes['.'] = dot;
  return classes;
}

constexpr std::array<std::uint8_t, 256> classes = make_classes();

// Letters, digits, _ and . continue a word (QBasic names may hold dots).
constexpr std::array<bool, 256> make_word_bytes() {
  std::array<bool, 256> bytes{};
  for (int c = 0; c < 256; ++c) {
    bytes[c] = classes[c] == letter || classes[c] == digit || c == '.';
  }
  return bytes;
}

constexpr std::array<bool, 256> word_bytes = make_word_bytes();

constexpr bool is_type_suffix(char c) { return c == '$' || c == '%' || c == '&' || c == '!' || c == '#'; }

std::uint8_t class_of(char c) { return classes[static_cast<unsigned char>(c)]; }

// The bytes a skimmed statement is searched for.
std::size_t find_skim_stop(std::string_view text, std::size_t i) {
  return find_first_stop<'"', '\'', ':', '\r', '\n', '_'>(text, i);
}

// The bytes a statement skimmed after its first word is searched for: those
// above, and the M of a REM, which after THEN or ELSE starts a comment that
// the first few words of a statement would have shown.
std::size_t find_early_skim_stop(std::string_view text, std::size_t i) {
  return find_first_stop<'"', '\'', ':', '\r', '\n', '_', 'M', 'm'>(text, i);
}

// Tokens a statement keeps before it is skimmed: enough for PRIVATE SUB name.
constexpr int kept_tokens = 4;

// Other bytes side by side make one token.
void add_other(std::vector<Token>& tokens, std::size_t at, std::uint32_t line) {
  if (!tokens.empty() && tokens.back().kind == TokenKind::other && tokens.back().end == at) {
    tokens.back().end = at + 1;
  } else {
    tokens.push_back({at, at + 1, line, TokenKind::other});
  }
}

}  // namespace

bool StatementScanner::scan_line(std::string_view text, std::size_t begin, std::uint32_t line_index, bool at_end,
                                 PhysicalLine& line, std::vector<Token>& tokens) {
  Outcome outcome = scan(text, begin, line_index, at_end, !every_word_, line, tokens);
  if (outcome == Outcome::rescan) outcome = scan(text, begin, line_index, at_end, false, line, tokens);
  return outcome == Outcome::scanned;
}

// Skimming a statement right after its first word finds the same strings,
// comments, separators and `_` as skimming it after its first four tokens,
// but for a REM after THEN or ELSE among those tokens; and it leaves a
// continued statement in another state. So a line where either could be is
// scanned again the plain way.
StatementScanner::Outcome StatementScanner::scan(std::string_view text, std::size_t begin, std::uint32_t line_index,
                                                 bool at_end, bool skim_early, PhysicalLine& line,
                                                 std::vector<Token>& tokens) {
  const std::size_t tokens_before = tokens.size();
  const auto incomplete = [&] {
    tokens.resize(tokens_before);
    return Outcome::incomplete;
  };
  const bool first = line_index == 0;
  const std::size_t size = text.size();
  std::size_t i = begin;
  while (i < size && class_of(text[i]) == blank) ++i;
  line.begin = begin;
  line.content_begin = i;
  line.prefix_end = i;
  line.continues = false;
  if (first) at_statement_start_ = true;

  // A line number, or a label (a name that is no reserved word, then a colon).
  if (first && i < size) {
    if (class_of(text[i]) == digit) {
      std::size_t j = i;
      while (j < size && class_of(text[j]) == digit) ++j;
      if (j == size ? at_end : text[j] != '.') line.prefix_end = j;
    } else if (class_of(text[i]) == letter) {
      std::size_t j = i;
      while (j < size && word_bytes[static_cast<unsigned char>(text[j])]) ++j;
      if (j < size && text[j] == ':' && !is_reserved_word(text.substr(i, j - i))) line.prefix_end = j + 1;
    }
  }
  i = line.prefix_end;
  while (i < size && class_of(text[i]) == blank) ++i;
  line.statement_begin = line.prefix_end == line.content_begin ? line.content_begin : i;

  std::size_t comment = std::string_view::npos;
  std::size_t line_end = size;
  bool statement_start = at_statement_start_;
  bool skim = first ? false : skim_;
  bool needs_all = first ? false : needs_all_;
  bool early = false;       // the current statement is skimmed after its first word
  bool early_used = false;  // some statement of the line was
  bool open_string = false;  // the line ends inside a string
  // Where the current statement's tokens start: a statement that continues
  // from the line before has its first tokens there.
  std::size_t statement_base = first ? tokens_before : 0;
  if (!first) {
    statement_base = tokens_before;
    while (statement_base > 0 && tokens[statement_base - 1].kind != TokenKind::colon) --statement_base;
  }
  while (i < size) {
    if (skim) {
      i = early ? find_early_skim_stop(text, i) : find_skim_stop(text, i);
      if (i == size) break;
      if (text[i] == 'M' || text[i] == 'm') {
        if (i >= 2 && same_word(text.substr(i - 2, 3), "REM")) {
          tokens.resize(tokens_before);
          return Outcome::rescan;
        }
        ++i;
        continue;
      }
    } else if (!every_word_ && !needs_all && tokens.size() >= statement_base + kept_tokens) {
      skim = true;
      continue;
    }
    const char c = text[i];
    const std::uint8_t kind = class_of(c);
    // Words and the blanks between them first: most of a line.
    if (kind == letter) {
      const std::size_t start = i++;
      while (i < size && word_bytes[static_cast<unsigned char>(text[i])]) ++i;
      if (i < size && is_type_suffix(text[i])) ++i;
      // A _ right after a line number ("10_") begins the statement: it is no
      // part of the number's name, as it is none at the line's start.
      const bool inside_name =
          start > 0 && start != line.statement_begin && word_bytes[static_cast<unsigned char>(text[start - 1])];
      if (i - start > 1 || c != '_' || inside_name) {
        tokens.push_back({start, i, line_index, TokenKind::word});
        const std::size_t length = i - start;
        if (tokens.size() == statement_base + 1 && !every_word_) {
          const std::string_view word = text.substr(start, length);
          needs_all = looks_past_keyword(word);
          if (skim_early && !may_match_row(word)) skim = early = early_used = true;
        }
        if (length == 3 && statement_start && same_word(text.substr(start, 3), "REM")) {
          comment = start;
          line_end = find_line_end(text, i);
          goto line_done;
        }
        statement_start = length == 4 && (same_word(text.substr(start, 4), "THEN") || same_word(text.substr(start, 4), "ELSE"));
        while (i < size && text[i] == ' ') ++i;
        continue;
      }
      i = start;  // a lone _: below
    } else if (kind == blank) {
      ++i;
      while (i < size && class_of(text[i]) == blank) ++i;
      continue;
    }
    switch (kind) {
      case cr:
      case lf:
        line_end = i;
        goto line_done;
      case blank:
        ++i;
        while (i < size && class_of(text[i]) == blank) ++i;
        break;
      case quote: {
        const std::size_t start = i++;
        i = find_first_stop<'"', '\r', '\n'>(text, i);
        if (i < size && text[i] == '"') {
          ++i;
        } else {
          open_string = true;  // the string runs to the line end, so nothing follows it
        }
        tokens.push_back({start, i, line_index, TokenKind::string});
        statement_start = false;
        break;
      }
      case apostrophe:
        comment = i;
        line_end = find_line_end(text, i);
        goto line_done;
      case colon:
        tokens.push_back({i, i + 1, line_index, TokenKind::colon});
        ++i;
        statement_start = true;
        statement_base = tokens.size();
        skim = false;
        early = false;
        needs_all = false;
        break;
      case equals:
        tokens.push_back({i, i + 1, line_index, TokenKind::equals});
        ++i;
        statement_start = false;
        break;
      case comma:
        tokens.push_back({i, i + 1, line_index, TokenKind::comma});
        ++i;
        statement_start = false;
        break;
      case open_paren:
        tokens.push_back({i, i + 1, line_index, TokenKind::open_paren});
        ++i;
        statement_start = false;
        break;
      case close_paren:
        tokens.push_back({i, i + 1, line_index, TokenKind::close_paren});
        ++i;
        statement_start = false;
        break;
      case digit: {
        const std::size_t start = i;
        while (i < size && (class_of(text[i]) == digit || text[i] == '.')) ++i;
        tokens.push_back({start, i, line_index, TokenKind::number});
        statement_start = false;
        break;
      }
      case dot: {
        // A number such as .5, or the member of a WITH block such as .x.
        const std::size_t start = i++;
        while (i < size && class_of(text[i]) == digit) ++i;
        tokens.push_back({start, i, line_index, i > start + 1 ? TokenKind::number : TokenKind::other});
        statement_start = false;
        break;
      }
      case sigil:
        if (!statement_start || i + 1 >= size || class_of(text[i + 1]) != letter) {
          add_other(tokens, i, line_index);
          ++i;
          statement_start = false;
          break;
        }
        [[fallthrough]];
      case letter: {
        const std::size_t start = i++;
        while (i < size && word_bytes[static_cast<unsigned char>(text[i])]) ++i;
        if (i < size && is_type_suffix(text[i])) ++i;
        const std::string_view word = text.substr(start, i - start);
        if (word.size() == 1 && c == '_') {
          // A _ that is no part of a name (after a blank, or after `,` as
          // FreeBASIC programmers write it), with nothing but blanks or a
          // comment after it.
          std::size_t j = i;
          while (j < size && class_of(text[j]) == blank) ++j;
          if ((j == size || text[j] == '\r' || text[j] == '\n' || text[j] == '\'')) {
            if (j == size && !at_end) return incomplete();
            line.continues = true;
            if (j < size && text[j] == '\'') {
              comment = j;
              line_end = find_line_end(text, j);
            } else {
              line_end = j;
            }
            goto line_done;
          }
        }
        tokens.push_back({start, i, line_index, TokenKind::word});
        if (statement_start && same_word(word, "REM")) {
          comment = start;
          line_end = find_line_end(text, i);
          goto line_done;
        }
        statement_start = same_word(word, "THEN") || same_word(word, "ELSE");
        break;
      }
      default:
        add_other(tokens, i, line_index);
        ++i;
        statement_start = false;
        break;
    }
  }
line_done:
  // The line end, which a CR at the end of the text cannot tell yet.
  if (line_end == size && !at_end) return incomplete();
  std::size_t end = line_end;
  if (end == size) {
    line.line_end = LineEnd::none;
  } else if (text[end] == '\n') {
    line.line_end = LineEnd::lf;
    ++end;
  } else if (end + 1 < size) {
    line.line_end = text[end + 1] == '\n' ? LineEnd::crlf : LineEnd::cr;
    end += line.line_end == LineEnd::crlf ? 2 : 1;
  } else {
    if (!at_end) return incomplete();
    line.line_end = LineEnd::cr;
    ++end;
  }
  if (early_used && line.continues) {
    tokens.resize(tokens_before);
    return Outcome::rescan;
  }
  line.end = end;
  // Blanks at the end of a string left open are printed by the program.
  std::size_t content_end = line_end;
  if (!open_string) {
    while (content_end > line.content_begin && class_of(text[content_end - 1]) == blank) --content_end;
  }
  line.content_end = content_end;
  // A number or label with nothing after it but blanks.
  line.statement_begin = std::min(line.statement_begin, content_end);
  line.comment_begin = comment == std::string_view::npos ? content_end : comment;
  at_statement_start_ = statement_start;
  skim_ = skim;
  needs_all_ = needs_all;
  return Outcome::scanned;
}

}  // namespace quillmar
