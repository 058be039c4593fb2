#pragma once

// The one table of block keywords: every statement that opens, continues
// (ELSE, CASE, ...) or closes a block is a row here, and nothing else in the
// layout knows a block keyword. A statement is matched on its first words;
// a row's test looks further where the words alone do not decide (IF is a
// block only with nothing after THEN; DEF FN only without `=`; ...).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "modern/statement_scanner.h"

namespace quillmar {

enum class BlockKind : std::uint8_t {
  if_block,
  for_loop,
  while_loop,
  do_loop,
  select_case,
  case_clause,
  sub,
  function,
  def_fn,
  type,
  with,
  enumeration,
  union_block,
  namespace_block,
  scope,
  constructor,
  destructor,
  operator_block,
  property,
  declare_library,
  extern_block,
  metacommand_if,  // $IF ... $END IF
  directive_if,    // #IF ... #ENDIF
  macro,           // #MACRO ... #ENDMACRO
  asm_block,       // FreeBASIC's ASM ... END ASM
};

enum class BlockRole : std::uint8_t { opens, middle, closes };

// What a row looks at beyond its words.
enum class RowTest : std::uint8_t {
  none,
  then_ends_line,  // THEN is the last word of the line (a comment may follow)
  named,           // a name follows: not `FUNCTION = value`
  fn_name,         // the second word starts with FN, and no `=` stands outside parentheses
  not_alias,       // a name follows, and not `TYPE name AS other`
  library,         // LIBRARY is the second or third word
  quoted,          // a string follows: EXTERN "C"
  name_list,       // NEXT i, j closes one block a name
  alone,           // nothing follows on the line: `ASM` with an instruction after it is one line
};

struct BlockRow {
  BlockKind kind;
  BlockRole role;
  std::string_view first;   // in capitals
  std::string_view second;  // empty when the first word is enough
  RowTest test;
};

struct BlockKindInfo {
  std::string_view opener;  // for messages: "SELECT CASE"
  std::string_view closer;  // "END SELECT"
  bool procedure;           // a SUB, FUNCTION or the like: its lines reset the level
  bool container;           // a NAMESPACE: procedures stand inside it
  bool directive;           // $IF, #IF, #MACRO: counted apart from the code's blocks
  bool declarations;        // DECLARE LIBRARY, EXTERN: a SUB or FUNCTION there opens nothing
};

std::span<const BlockRow> block_rows();
const BlockKindInfo& block_kind_info(BlockKind kind);

struct BlockMatch {
  const BlockRow* row = nullptr;  // null: the statement opens or closes nothing
  int count = 1;                  // how many blocks a NEXT closes
  std::size_t keyword_begin = 0;  // token range of the row's words
  std::size_t keyword_end = 0;
  bool single_line_if = false;  // an IF whose statements follow THEN on the same line
  std::size_t rest = 0;         // where a statement nested in this one starts (after ELSE); 0 for none
};

// Whether a statement that starts with `word` needs all its tokens to be
// matched (IF looks for THEN and what follows it, NEXT counts its names,
// ...); the others need only their first four.
bool looks_past_keyword(std::string_view word);

// Whether a statement that starts with `word` can match a row: `word` is
// the first word of a row, or PUBLIC, PRIVATE or STATIC. The tokens after
// any other first word decide nothing.
bool may_match_row(std::string_view word);

// A first word of the rows, or PUBLIC, PRIVATE or STATIC, with the rows it
// starts.
struct FirstWord;

// The entry of `word` when it can match a row, as may_match_row tells; null
// for any other. A reader that has it matches the statement with it, so
// that the word is looked up once.
const FirstWord* find_first_word(std::string_view word);

// Matches the statement made of tokens[begin, end). `line_ends` tells that
// nothing but a comment follows it on its line.
BlockMatch match_block_row(const char* base, std::span<const Token> tokens, std::size_t begin, std::size_t end,
                           bool line_ends);

// A statement's row found from its bytes, as match_block_row finds it from
// its tokens.
struct TextBlockMatch {
  const BlockRow* row;      // null: the statement opens or closes nothing
  bool single_line_if;      // an IF with statements after THEN, none of which opens or closes a block
  int count;                // how many blocks a NEXT closes
  std::size_t words_begin;  // the row's words in the text, for messages
  std::size_t words_end;
};

// Whether a statement that starts with `word` is matched only from all its
// tokens: DEF, whose row looks for an `=` outside parentheses.
bool needs_whole_statement(std::string_view word);

// Matches the statement text[begin, end), which starts with a word and lies
// on one line, with no `:` and no comment in it, and no REM after a THEN or
// ELSE. `line_ends` tells that nothing but a comment follows it on its line,
// and that its last byte is no part of a string. Most block statements are
// settled by their first word or two (a NEXT by its commas, an IF by a THEN
// last on the line, or by the first words after its THEN and ELSE), so they
// need no tokens. False when the statement needs them: an IF with a block
// statement after THEN or ELSE, a DEF FN (is there an `=`?), an ELSE with a
// statement after it, and the like. Its first word ends at `word_end` and
// is `first_word`'s (find_first_word), looked up once by the reader.
bool match_block_row_in_text(std::string_view text, std::size_t begin, std::size_t word_end, std::size_t end,
                             bool line_ends, const FirstWord& first_word, TextBlockMatch& found);

}  // namespace quillmar
