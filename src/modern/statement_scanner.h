#pragma once

// Splits the physical lines of BASIC source into what the layout needs to
// know: the blanks around the text, a leading line number or label, the words
// and separators outside strings and comments, where a comment starts, and
// whether a `_` joins the next line to the statement. Strings and comments are
// never looked into. Offsets are counted from the start of the statement's
// first physical line, so a statement can be scanned where it lies in the
// input or in a copy of it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "modern/lexical_core.h"

namespace quillmar {

enum class TokenKind : std::uint8_t {
  word,   // a name or reserved word, with a leading $ or # at a statement's start
  colon,  // the statement separator
  equals,
  comma,
  open_paren,
  close_paren,
  string,  // a double-quoted string, to its closing quote or the line end
  number,
  other,  // a run of any other bytes: operators, ?, ;, ...
};

struct Token {
  std::size_t begin;
  std::size_t end;
  std::uint32_t line;  // index of the physical line within the statement
  TokenKind kind;
};

class StatementScanner {
 public:
  // With `every_word`, every word of a line is a token (to re-case reserved
  // words); without it, a statement's tokens stop after its first few
  // words unless its first word asks for more (see block_table.h), and the
  // rest is only searched for strings, comments, separators and `_`. A
  // statement whose first word can match no block row keeps only that word:
  // the strings, separators, comments and `_` found are the same.
  explicit StatementScanner(bool every_word = true) : every_word_(every_word) {}

  // Scans the physical line that starts at `begin` in `text` (text.data() is
  // the start of the statement); `line_index` counts the statement's physical
  // lines before this one, 0 for the line that starts it. Returns false, leaving `tokens` as
  // it was, when the line's end is not in `text` yet; with `at_end` the end
  // of `text` ends the line.
  bool scan_line(std::string_view text, std::size_t begin, std::uint32_t line_index, bool at_end, PhysicalLine& line,
                 std::vector<Token>& tokens);

 private:
  enum class Outcome : std::uint8_t { scanned, incomplete, rescan };
  class LineScan;
  // `skim_early` allows skimming after a first word that matches no block
  // row; rescan tells that the line must be scanned again without it.
  Outcome scan(std::string_view text, std::size_t begin, std::uint32_t line_index, bool at_end, bool skim_early,
               PhysicalLine& line, std::vector<Token>& tokens);

  bool every_word_;
  bool at_statement_start_ = true;
  bool needs_all_ = false;  // the current statement's first word asks for every token
  bool skim_ = false;       // the rest of the current statement is only searched
  bool after_if_ = false;   // an IF stands earlier on the line: its ELSE may follow in any statement
  bool in_remark_ = false;  // the line before ended in a remark that goes on here
};

inline std::string_view token_text(const char* base, const Token& token) {
  return {base + token.begin, token.end - token.begin};
}

}  // namespace quillmar
