#include "modern/ordinary_line.h"

#include "modern/block_table.h"
#include "modern/byte_search.h"
#include "modern/lexical_core.h"
#include "modern/line_keyword_case.h"

namespace quillmar {

namespace {

// Whether REM may stand in text[begin, end) (as part of a word or not). A REM
// after THEN or ELSE starts a comment, which only the tokens tell; where no
// REM stands, a line's statements end where the bytes say.
bool may_hold_rem(std::string_view text, std::size_t begin, std::size_t end) {
  for (std::size_t i = find_first_stop_before<'M', 'm'>(text, begin, end); i < end;
       i = find_first_stop_before<'M', 'm'>(text, i + 1, end)) {
    if (i >= 2 && same_word(text.substr(i - 2, 3), "REM")) return true;
  }
  return false;
}

// Whether ELSE may stand (as part of a word or not) in the rest of the line
// from `begin`.
bool may_hold_else(std::string_view text, std::size_t begin) {
  const std::string_view line = text.substr(0, find_line_end(text, begin));
  for (std::size_t i = find_first_stop<'E', 'e'>(line, begin); i + 4 <= line.size();
       i = find_first_stop<'E', 'e'>(line, i + 1)) {
    if (same_word(line.substr(i, 4), "ELSE")) return true;
  }
  return false;
}

}  // namespace

bool read_ordinary_line(std::string_view text, PhysicalLine& line, LineBlockRows& rows) {
  rows.count = 0;
  const std::size_t size = text.size();
  if (!read_line_start(text, 0, true, false, line) || line.content_begin == size) [[unlikely]]
    return false;
  const std::size_t statement = line.statement_begin;

  std::size_t comment = std::string_view::npos;
  std::size_t line_end = size;
  std::size_t at = statement;
  std::size_t rem_free_to = statement;  // no REM stands before this
  bool after_other_statement = false;
  bool after_single_line_if = false;
  bool ends_in_string = false;  // the line's last statement runs into its end inside a string
  for (bool statement_follows = true; statement_follows;) {
    statement_follows = false;
    // A statement's first word decides whether it can open or close a
    // block; REM makes the rest of the line a comment.
    while (at < size && is_blank(text[at])) ++at;
    if (at == size) [[unlikely]]
      return false;
    const bool empty = text[at] == ':' || text[at] == '\'' || text[at] == '\r' || text[at] == '\n';
    std::size_t row_word = std::string_view::npos;  // where a word that may match a row starts
    std::size_t row_word_end = 0;
    const FirstWord* first_word = nullptr;
    if (starts_word(text, at, true)) {
      const std::size_t end = word_end(text, at);
      if (end == size) [[unlikely]]
        return false;
      const std::string_view word = text.substr(at, end - at);
      if (is_rem(word)) {
        comment = at;
        line_end = find_line_end(text, end);
        break;
      }
      first_word = find_first_word(word);
      if (first_word != nullptr) {
        if (needs_whole_statement(word)) [[unlikely]]
          return false;
        row_word = at;
        row_word_end = end;
      }
      at = end;
    }
    // The rest of the statement needs looking at only for strings (whose
    // bytes are never looked into), a comment, a `:` and the line end.
    for (;;) {
      at = find_first_stop<'"', '\'', ':', '\r', '\n'>(text, at);
      if (at == size) [[unlikely]]
        return false;
      if (text[at] == '"') {
        at = string_end(text, at, ends_in_string);
        continue;
      }
      break;
    }
    // `at` is where the statement ends: a `:`, a comment or the line end.
    if (row_word != std::string_view::npos) {
      if (may_hold_rem(text, rem_free_to, at)) [[unlikely]]
        return false;
      rem_free_to = at;
      LineBlockRows::Entry entry{{}, after_other_statement};
      const bool line_ends = text[at] != ':' && !ends_in_string;
      if (!match_block_row_in_text(text, row_word, row_word_end, at, line_ends, *first_word, entry.found)) [[unlikely]]
        return false;
      const BlockRow* row = entry.found.row;
      // After a one-line IF, an ELSE on the line is that IF's, which the
      // scanner sorts out.
      if (after_single_line_if && row != nullptr && row->kind == BlockKind::if_block &&
          row->role == BlockRole::middle) {
        return false;
      }
      if (entry.found.single_line_if) after_single_line_if = true;
      if (row != nullptr) {
        if (rows.count == LineBlockRows::capacity) [[unlikely]]
          return false;
        rows.entries[static_cast<std::size_t>(rows.count++)] = entry;
      } else {
        after_other_statement = true;
      }
    } else if (!empty) {
      after_other_statement = true;
    }
    if (text[at] == ':') {
      // A statement after a one-line IF may hold that IF's ELSE, with a
      // block statement after it: the scanner sorts it out.
      if (after_single_line_if && may_hold_else(text, at + 1)) [[unlikely]]
        return false;
      ++at;
      statement_follows = true;
    } else if (text[at] == '\'') {
      comment = at;
      line_end = find_line_end(text, at + 1);
    } else {
      line_end = at;
    }
  }
  // A string left open at the line's end keeps its trailing blanks, a comment
  // does not; a REM after THEN or ELSE may have made it a comment.
  if (ends_in_string && may_hold_rem(text, rem_free_to, line_end)) [[unlikely]]
    return false;
  if (!read_line_end(text, line_end, false, line)) [[unlikely]]
    return false;
  settle_line_text(text, line_end, comment, ends_in_string, line);

  // A remark ending in ` _` goes on over the next line.
  if (line.has_comment() && remark_continues(text, line.comment_begin, line_end)) [[unlikely]]
    return false;
  // A `_` last before the comment or line end may continue the statement
  // (one inside a string left open does not).
  if (!ends_in_string) {
    std::size_t code_end = line.comment_begin;
    while (code_end > line.content_begin && is_blank(text[code_end - 1])) --code_end;
    if (code_end > line.content_begin && text[code_end - 1] == '_') [[unlikely]]
      return false;
  }

  // `' quillmar: off` starts a region that the layout copies as it stands.
  return !is_region_marker(text, line, "QUILLMAR: OFF");
}

void append_ordinary_words(std::string_view text, const PhysicalLine& line, const ModernOptions& options,
                           StatementSpacing& spacing, OutputBytes& out) {
  const std::size_t at = out.size();
  out.append(text.data() + line.statement_begin, line.content_end - line.statement_begin);
  if (options.keywords != KeywordCase::keep) set_ordinary_line_case(text, line, out.data() + at, options.keywords);
  if (options.spacing != Spacing::keep) {
    spacing.respace(out, at, line.comment_begin - line.statement_begin, line.continues,
                    first_line_role(text.data(), line));
  }
}

}  // namespace quillmar
