#include "modern/line_keyword_case.h"

#include "modern/byte_search.h"
#include "modern/lexical_core.h"
#include "modern/reserved_words.h"

namespace quillmar {

void set_ordinary_line_case(std::string_view text, const PhysicalLine& line, char* copy, KeywordCase letter_case) {
  const std::size_t begin = line.statement_begin;
  // The REM that starts a comment is a reserved word itself.
  const bool rem_comment = line.has_comment() && text[line.comment_begin] != '\'';
  const std::size_t end = line.comment_begin + (rem_comment ? 3 : 0);
  bool statement_start = true;  // where a sigil starts a word and REM a comment
  bool first_token = true;      // of a statement: where DATA starts its items
  bool in_data = false;         // DATA items keep their letters
  // Code in capitals already, as much of it is, is left so by upper case,
  // whatever its words are.
  if (letter_case == KeywordCase::upper && !holds_byte_between<'a', 'z'>(text.substr(begin, end - begin))) return;
  std::size_t i = begin;
  // One lookup of the byte's kind a token: the kinds part the bytes as the
  // lexical core's readers do (a letter starts a word, a digit a number, ...).
  while (i < end) {
    switch (byte_kind(text[i])) {
      case ByteKind::blank: ++i; continue;
      case ByteKind::sigil:
        if (!starts_word(text, i, statement_start)) {
          ++i;
          break;
        }
        [[fallthrough]];
      case ByteKind::letter: {
        const std::size_t start = i;
        i = word_end(text, start);
        if (in_data) continue;
        const std::string_view word = text.substr(start, i - start);
        // A name after a dot is a member (`.print`; `screen.width` is one word).
        const bool member = start > begin && text[start - 1] == '.';
        if (!member && is_reserved_word_at(text, start, i)) {
          set_word_case(copy + (start - begin), word.size(), letter_case);
        }
        // A comment after THEN, ELSE or `:`, or after a statement (`GOSUB 90 REM ...`).
        if (!member && is_rem(word)) return;
        in_data = first_token && word.size() == 4 && same_word(word, "DATA");
        statement_start = is_clause_word(word);
        first_token = false;
        continue;
      }
      case ByteKind::colon:
        ++i;
        statement_start = first_token = true;
        in_data = false;
        continue;
      case ByteKind::quote: {
        bool open = false;
        i = string_end(text, i, open);
        break;
      }
      case ByteKind::digit: i = number_end(text, i); break;
      case ByteKind::dot: i = dot_end(text, i); break;
      default: ++i; break;
    }
    statement_start = false;
    first_token = false;
  }
}

}  // namespace quillmar
