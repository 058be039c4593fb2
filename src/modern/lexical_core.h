#pragma once

// How the bytes of a physical line of BASIC read: which bytes make words,
// numbers, strings and comments, where a line number or label ends, how a
// line ends, and which comment starts or ends a region left alone. The fast
// path for ordinary lines (ordinary_line.h) and the statement scanner
// (statement_scanner.h) both read lines through these, so a line has the
// same parts whichever of them reads it. The small readers are inline: they
// run for nearly every byte of the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "modern/byte_search.h"
#include "modern/reserved_words.h"

namespace quillmar {

// What a byte may start, for the statement scanner's choice of token.
enum class ByteKind : std::uint8_t {
  other,
  letter,  // A-Z, a-z, _: starts a word
  digit,
  quote,
  apostrophe,
  colon,
  cr,
  lf,
  blank,  // blank or tab
  equals,
  comma,
  open_paren,
  close_paren,
  sigil,  // $ or #: starts a word only at a statement's start ($INCLUDE, #IFDEF)
  dot,
};

// What a byte is part of, as bits: one byte may be several.
enum class ByteTrait : std::uint8_t {
  blank = 1,
  digit = 2,
  letter = 4,
  word_byte = 8,  // letters, digits, _ and . continue a word (QBasic names may hold dots)
  type_suffix = 16,
  sigil = 32,
};

struct ByteClass {
  ByteKind kind;
  std::uint8_t traits;  // ByteTrait bits
};

constexpr std::array<ByteClass, 256> make_byte_classes() {
  std::array<ByteClass, 256> classes{};
  const auto set = [&classes](char c, ByteKind kind, std::initializer_list<ByteTrait> traits) {
    ByteClass& entry = classes[static_cast<unsigned char>(c)];
    entry.kind = kind;
    for (ByteTrait trait : traits) entry.traits |= static_cast<std::uint8_t>(trait);
  };
  for (char c = 'A'; c <= 'Z'; ++c) set(c, ByteKind::letter, {ByteTrait::letter, ByteTrait::word_byte});
  for (char c = 'a'; c <= 'z'; ++c) set(c, ByteKind::letter, {ByteTrait::letter, ByteTrait::word_byte});
  set('_', ByteKind::letter, {ByteTrait::letter, ByteTrait::word_byte});
  for (char c = '0'; c <= '9'; ++c) set(c, ByteKind::digit, {ByteTrait::digit, ByteTrait::word_byte});
  set('.', ByteKind::dot, {ByteTrait::word_byte});
  set(' ', ByteKind::blank, {ByteTrait::blank});
  set('\t', ByteKind::blank, {ByteTrait::blank});
  set('"', ByteKind::quote, {});
  set('\'', ByteKind::apostrophe, {});
  set(':', ByteKind::colon, {});
  set('\r', ByteKind::cr, {});
  set('\n', ByteKind::lf, {});
  set('=', ByteKind::equals, {});
  set(',', ByteKind::comma, {});
  set('(', ByteKind::open_paren, {});
  set(')', ByteKind::close_paren, {});
  set('$', ByteKind::sigil, {ByteTrait::type_suffix, ByteTrait::sigil});
  set('#', ByteKind::sigil, {ByteTrait::type_suffix, ByteTrait::sigil});
  set('%', ByteKind::other, {ByteTrait::type_suffix});
  set('&', ByteKind::other, {ByteTrait::type_suffix});
  set('!', ByteKind::other, {ByteTrait::type_suffix});
  return classes;
}

// One lookup a byte keeps the loops over a line short.
inline constexpr std::array<ByteClass, 256> byte_classes = make_byte_classes();

inline ByteKind byte_kind(char c) { return byte_classes[static_cast<unsigned char>(c)].kind; }
inline bool has_trait(char c, ByteTrait trait) {
  return (byte_classes[static_cast<unsigned char>(c)].traits & static_cast<std::uint8_t>(trait)) != 0;
}
inline bool is_blank(char c) { return has_trait(c, ByteTrait::blank); }
inline bool is_digit(char c) { return has_trait(c, ByteTrait::digit); }

// Whether `word` spells `upper` (given in capitals) ignoring letter case.
// Inline: the block table asks it of nearly every statement's first word.
inline bool same_word(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

inline bool is_rem(std::string_view word) { return word.size() == 3 && same_word(word, "REM"); }

// THEN and ELSE start a statement (of a one-line IF) after them.
inline bool is_clause_word(std::string_view word) {
  return word.size() == 4 && (same_word(word, "THEN") || same_word(word, "ELSE"));
}

// Whether a word starts at text[i]: a letter or _, or at a statement's start
// a sigil before one.
inline bool starts_word(std::string_view text, std::size_t i, bool statement_start) {
  if (has_trait(text[i], ByteTrait::letter)) return true;
  return statement_start && has_trait(text[i], ByteTrait::sigil) && i + 1 < text.size() &&
         has_trait(text[i + 1], ByteTrait::letter);
}

// The end of the word that starts at `begin` (a letter, or a sigil before
// one), with its type suffix.
inline std::size_t word_end(std::string_view text, std::size_t begin) {
  std::size_t i = begin + 1;
  while (i < text.size() && has_trait(text[i], ByteTrait::word_byte)) ++i;
  if (i < text.size() && has_trait(text[i], ByteTrait::type_suffix)) ++i;
  return i;
}

// The end of the number that starts with the digit at `begin`: its digits
// and dots.
inline std::size_t number_end(std::string_view text, std::size_t begin) {
  std::size_t i = begin;
  while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) ++i;
  return i;
}

// The end of what starts with the dot at `begin`: a number such as .5 takes
// its digits; the dot before a member of a WITH block (.x) stands alone.
inline std::size_t dot_end(std::string_view text, std::size_t begin) {
  std::size_t i = begin + 1;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i;
}

// The end of the string that starts with the quote at `begin`: after its
// closing quote, or, for a string left open, where the line (or the text)
// ends, with `open` set. Nothing in a string is looked into.
inline std::size_t string_end(std::string_view text, std::size_t begin, bool& open) {
  const std::size_t i = find_first_stop<'"', '\r', '\n'>(text, begin + 1);
  if (i < text.size() && text[i] == '"') return i + 1;
  open = true;
  return i;
}

enum class LineEnd : std::uint8_t { none, lf, cr, crlf };

struct PhysicalLine {
  std::size_t begin;            // first byte of the line
  std::size_t content_begin;    // first byte after the leading blanks and tabs
  std::size_t prefix_end;       // end of a line number or label (content_begin when none)
  std::size_t statement_begin;  // first byte after the number or label and its blanks
  std::size_t content_end;      // end of the text before trailing blanks and tabs
  std::size_t comment_begin;    // the ' or REM that starts a comment (content_end when none)
  std::size_t end;              // first byte after the line end
  LineEnd line_end;
  bool continues;  // a `_` last outside strings and comments joins the next line
  bool blank() const { return content_begin == content_end; }
  bool has_comment() const { return comment_begin != content_end; }
};

// Where a line number or label at text[i] ends: i when none stands there,
// npos when the text ends in its digits and more may follow (with `at_end`,
// the end of `text` ends them). A label is a name that is no reserved word,
// then a colon.
inline std::size_t line_prefix_end(std::string_view text, std::size_t i, bool at_end) {
  const std::size_t size = text.size();
  if (i == size) return i;
  std::size_t j = i;
  if (is_digit(text[i])) {
    while (j < size && is_digit(text[j])) ++j;
    if (j == size) return at_end ? j : std::string_view::npos;
    // A numeric label (`5:`) keeps its colon, as a named label does.
    if (text[j] == ':') return j + 1;
    // 10.5 is a number, not line 10.
    return text[j] != '.' ? j : i;
  }
  if (has_trait(text[i], ByteTrait::letter)) {
    // Most lines start with a keyword and a blank: a blank or line end
    // before any colon among the next bytes tells that no label stands
    // here, with no loop over the word whose end is hard to foresee.
    const std::size_t look_end = size - i < 16 ? size : i + 16;
    const std::size_t stop = find_first_stop_before<':', ' ', '\t', '\r', '\n'>(text, i, look_end);
    if (stop != look_end && text[stop] != ':') return i;
    while (j < size && has_trait(text[j], ByteTrait::word_byte)) ++j;
    if (j < size && text[j] == ':' && !is_reserved_word({text.data() + i, j - i})) return j + 1;
  }
  return i;
}

// Reads the start of the physical line at `begin`: its leading blanks and,
// on the first line of a statement (`first`), a line number or label and
// the blanks after it. Sets begin, content_begin, prefix_end,
// statement_begin and continues (false). False when the text ends in the
// digits of a line number that more may follow.
inline bool read_line_start(std::string_view text, std::size_t begin, bool first, bool at_end, PhysicalLine& line) {
  const std::size_t content = skip_blanks(text, begin);
  line.begin = begin;
  line.content_begin = content;
  line.prefix_end = content;
  line.statement_begin = content;
  line.continues = false;
  if (!first) return true;
  const std::size_t prefix_end = line_prefix_end(text, content, at_end);
  if (prefix_end == std::string_view::npos) return false;
  line.prefix_end = prefix_end;
  if (prefix_end != content) line.statement_begin = skip_blanks(text, prefix_end);
  return true;
}

// Reads the line end at `at` (a CR, an LF, or the end of `text`) into
// line.line_end and line.end. False when `text` does not tell it yet: its
// end, or a CR last in it that an LF may follow; with `at_end` the end of
// `text` ends the line.
inline bool read_line_end(std::string_view text, std::size_t at, bool at_end, PhysicalLine& line) {
  const std::size_t size = text.size();
  if (at == size) {
    line.line_end = LineEnd::none;
    line.end = at;
    return at_end;
  }
  if (text[at] == '\n') {
    line.line_end = LineEnd::lf;
    line.end = at + 1;
    return true;
  }
  if (at + 1 < size) {
    line.line_end = text[at + 1] == '\n' ? LineEnd::crlf : LineEnd::cr;
    line.end = at + (line.line_end == LineEnd::crlf ? 2 : 1);
    return true;
  }
  line.line_end = LineEnd::cr;
  line.end = at + 1;
  return at_end;
}

// Sets where the line's text ends (content_end), its comment starts
// (`comment`, npos for none) and, for a line number or label with nothing
// after it, its statement; `text_end` is where its line end starts.
// Blanks at the end of a string left open (`open_string`) are printed by the
// program, so they stay.
inline void settle_line_text(std::string_view text, std::size_t text_end, std::size_t comment, bool open_string,
                             PhysicalLine& line) {
  std::size_t content_end = text_end;
  if (!open_string) {
    while (content_end > line.content_begin && is_blank(text[content_end - 1])) --content_end;
  }
  line.content_end = content_end;
  if (line.statement_begin > content_end) line.statement_begin = content_end;
  line.comment_begin = comment == std::string_view::npos ? content_end : comment;
}

// Whether the comment from `comment` to `text_end` ends in a blank and a `_`:
// as in VBA, the remark then goes on over the next line.
inline bool remark_continues(std::string_view text, std::size_t comment, std::size_t text_end) {
  std::size_t end = text_end;
  while (end > comment && is_blank(text[end - 1])) --end;
  return end >= comment + 3 && text[end - 1] == '_' && is_blank(text[end - 2]);
}

// Whether the comment of `line`, which stands alone on it, spells `marker`
// after its ' or REM and blanks.
bool comment_reads(std::string_view text, const PhysicalLine& line, std::string_view marker);

// Whether `line` is a comment alone whose words after its ' or REM spell
// `marker` (in capitals, as same_word takes it): the markers of a region
// left alone, `' quillmar: off` and `' quillmar: on`. Inline: nearly every
// line is no comment alone.
inline bool is_region_marker(std::string_view text, const PhysicalLine& line, std::string_view marker) {
  return line.has_comment() && line.comment_begin == line.statement_begin && comment_reads(text, line, marker);
}

}  // namespace quillmar
