#include "modern/block_table.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "modern/lexical_core.h"

namespace quillmar {

struct FirstWord {
  // A word of up to 15 bytes as two loads of up to 8 bytes that stay inside
  // it (overlapping where it is shorter than 16), so that comparing it with a
  // first word is two comparisons, not one a byte.
  struct Loads {
    std::uint64_t front = 0;
    std::uint64_t back = 0;
  };
  std::string_view word;  // in capitals
  bool procedure_prefix;  // PUBLIC, PRIVATE, STATIC: a SUB, FUNCTION or the like may follow
  std::uint8_t row_count;
  std::array<std::uint8_t, 24> rows;  // the rows it starts, in the table's order (the END rows are the most)
  Loads loads;                        // of the word
  Loads letters;                      // of a mask that takes the case bit off its letters only
};

namespace {

using enum BlockKind;
using enum BlockRole;
using enum RowTest;

constexpr BlockRow rows[] = {
    {if_block, opens, "IF", "", then_ends_line},
    {if_block, middle, "ELSEIF", "", none},
    {if_block, middle, "ELSE", "", none},
    {if_block, closes, "END", "IF", none},
    {if_block, closes, "ENDIF", "", none},
    {for_loop, opens, "FOR", "", none},
    {for_loop, closes, "NEXT", "", name_list},
    {while_loop, opens, "WHILE", "", none},
    {while_loop, closes, "WEND", "", none},
    {while_loop, closes, "END", "WHILE", none},
    {do_loop, opens, "DO", "", none},
    {do_loop, closes, "LOOP", "", none},
    {select_case, opens, "SELECT", "CASE", none},
    {case_clause, middle, "CASE", "", none},
    {select_case, closes, "END", "SELECT", none},
    {sub, opens, "SUB", "", named},
    {sub, closes, "END", "SUB", none},
    {function, opens, "FUNCTION", "", named},
    {function, closes, "END", "FUNCTION", none},
    {def_fn, opens, "DEF", "FN", fn_name},
    {def_fn, closes, "END", "DEF", none},
    {type, opens, "TYPE", "", not_alias},
    {type, closes, "END", "TYPE", none},
    {with, opens, "WITH", "", none},
    {with, closes, "END", "WITH", none},
    {enumeration, opens, "ENUM", "", none},
    {enumeration, closes, "END", "ENUM", none},
    {union_block, opens, "UNION", "", none},
    {union_block, closes, "END", "UNION", none},
    {namespace_block, opens, "NAMESPACE", "", none},
    {namespace_block, closes, "END", "NAMESPACE", none},
    {scope, opens, "SCOPE", "", none},
    {scope, closes, "END", "SCOPE", none},
    {constructor, opens, "CONSTRUCTOR", "", none},
    {constructor, closes, "END", "CONSTRUCTOR", none},
    {destructor, opens, "DESTRUCTOR", "", none},
    {destructor, closes, "END", "DESTRUCTOR", none},
    {operator_block, opens, "OPERATOR", "", none},
    {operator_block, closes, "END", "OPERATOR", none},
    {property, opens, "PROPERTY", "", none},
    {property, closes, "END", "PROPERTY", none},
    {declare_library, opens, "DECLARE", "", library},
    {declare_library, closes, "END", "DECLARE", none},
    {extern_block, opens, "EXTERN", "", quoted},
    {extern_block, closes, "END", "EXTERN", none},
    {metacommand_if, opens, "$IF", "", none},
    {metacommand_if, middle, "$ELSEIF", "", none},
    {metacommand_if, middle, "$ELSE", "", none},
    {metacommand_if, closes, "$END", "IF", none},
    {metacommand_if, closes, "$ENDIF", "", none},
    {directive_if, opens, "#IF", "", none},
    {directive_if, opens, "#IFDEF", "", none},
    {directive_if, opens, "#IFNDEF", "", none},
    {directive_if, middle, "#ELSEIF", "", none},
    {directive_if, middle, "#ELSEIFDEF", "", none},
    {directive_if, middle, "#ELSEIFNDEF", "", none},
    {directive_if, middle, "#ELSE", "", none},
    {directive_if, closes, "#ENDIF", "", none},
    {directive_if, closes, "#END", "IF", none},
    {macro, opens, "#MACRO", "", none},
    {macro, closes, "#ENDMACRO", "", none},
    {asm_block, opens, "ASM", "", alone},
    {asm_block, closes, "END", "ASM", none},
};

constexpr BlockKindInfo kind_infos[] = {
    {"IF", "END IF", false, false, false, false},
    {"FOR", "NEXT", false, false, false, false},
    {"WHILE", "WEND", false, false, false, false},
    {"DO", "LOOP", false, false, false, false},
    {"SELECT CASE", "END SELECT", false, false, false, false},
    {"CASE", "END SELECT", false, false, false, false},
    {"SUB", "END SUB", true, false, false, false},
    {"FUNCTION", "END FUNCTION", true, false, false, false},
    {"DEF FN", "END DEF", true, false, false, false},
    {"TYPE", "END TYPE", false, false, false, false},
    {"WITH", "END WITH", false, false, false, false},
    {"ENUM", "END ENUM", false, false, false, false},
    {"UNION", "END UNION", false, false, false, false},
    {"NAMESPACE", "END NAMESPACE", false, true, false, false},
    {"SCOPE", "END SCOPE", false, false, false, false},
    {"CONSTRUCTOR", "END CONSTRUCTOR", true, false, false, false},
    {"DESTRUCTOR", "END DESTRUCTOR", true, false, false, false},
    {"OPERATOR", "END OPERATOR", true, false, false, false},
    {"PROPERTY", "END PROPERTY", true, false, false, false},
    {"DECLARE LIBRARY", "END DECLARE", false, false, false, true},
    {"EXTERN", "END EXTERN", false, false, false, true},
    {"$IF", "$END IF", false, false, true, false},
    {"#IF", "#ENDIF", false, false, true, false},
    {"#MACRO", "#ENDMACRO", false, false, true, false},
    {"ASM", "END ASM", false, false, false, false},
};

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The first words of the rows, and PUBLIC, PRIVATE and STATIC, found by
// their first byte and length: most statements start with a word that no
// row can match, and one lookup turns them away; a word that may match is
// compared with the few (at most three) of the same key, and its rows are
// at hand.
constexpr std::size_t longest_first_word = 15;

using WordLoads = FirstWord::Loads;

constexpr std::uint64_t load_bytes(const char* at, std::size_t count) {
  std::uint64_t value = 0;
  if (std::is_constant_evaluated()) {
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  } else {
    // Little-endian, as the table built by the compiler reads them.
    std::memcpy(&value, at, count);
  }
  return value;
}

constexpr WordLoads word_loads(const char* at, std::size_t size) {
  if (size >= 8) return {load_bytes(at, 8), load_bytes(at + size - 8, 8)};
  if (size >= 4) return {load_bytes(at, 4), load_bytes(at + size - 4, 4)};
  if (size >= 2) return {load_bytes(at, 2), load_bytes(at + size - 2, 2)};
  return {load_bytes(at, 1), load_bytes(at, 1)};
}

constexpr FirstWord make_first_word(std::string_view word) {
  std::array<char, longest_first_word> mask{};
  for (std::size_t i = 0; i < word.size(); ++i) {
    mask[i] = static_cast<char>(word[i] >= 'A' && word[i] <= 'Z' ? 0xDF : 0xFF);
  }
  return FirstWord{word, false, 0, {}, word_loads(word.data(), word.size()), word_loads(mask.data(), word.size())};
}

// Whether `word`, of the size of `entry`'s word, spells it ignoring the case
// of its letters, as same_word tells.
inline bool spells(std::string_view word, const FirstWord& entry) {
  const WordLoads loads = word_loads(word.data(), word.size());
  return (loads.front & entry.letters.front) == entry.loads.front &&
         (loads.back & entry.letters.back) == entry.loads.back;
}

// The low five bits of the first byte tell a letter in either case; $ and #
// share theirs with D and C, which costs a comparison more at most.
constexpr std::size_t first_word_key(char first, std::size_t size) {
  return (static_cast<std::size_t>(static_cast<unsigned char>(first)) & 31u) * (longest_first_word + 1) + size;
}

struct FirstWords {
  static constexpr std::size_t capacity = 64;
  static constexpr std::size_t key_count = 32 * (longest_first_word + 1);
  static constexpr std::size_t most_of_a_key = 3;
  std::array<FirstWord, capacity> words{};
  std::size_t count = 0;
  // For each key, the first of its words (times 4) and how many there are:
  // one small table, which stays in the cache beside the text.
  std::array<std::uint8_t, key_count> slots{};

  constexpr FirstWords() {
    // The distinct first words, in the table's order.
    std::array<FirstWord, capacity> found{};
    std::size_t found_count = 0;
    const auto find_or_add = [&](std::string_view word) -> FirstWord& {
      for (std::size_t i = 0; i < found_count; ++i) {
        if (found[i].word == word) return found[i];
      }
      if (found_count == capacity || word.empty() || word.size() > longest_first_word) {
        throw "a first word the lookup cannot hold";  // stops the build
      }
      found[found_count] = make_first_word(word);
      return found[found_count++];
    };
    for (std::size_t i = 0; i < std::size(quillmar::rows); ++i) {
      FirstWord& entry = find_or_add(quillmar::rows[i].first);
      if (entry.row_count == entry.rows.size()) throw "too many rows for one first word";  // stops the build
      entry.rows[entry.row_count++] = static_cast<std::uint8_t>(i);
    }
    for (std::string_view word : {"PUBLIC", "PRIVATE", "STATIC"}) find_or_add(word).procedure_prefix = true;
    // The words of one key next to one another, in the table's order.
    std::array<std::uint8_t, key_count> number{};
    for (std::size_t i = 0; i < found_count; ++i) ++number[first_word_key(found[i].word[0], found[i].word.size())];
    std::array<std::uint8_t, key_count> first{};
    for (std::size_t key = 0; key < key_count; ++key) {
      if (number[key] > most_of_a_key) throw "too many first words of one key";  // stops the build
      first[key] = static_cast<std::uint8_t>(count);
      slots[key] = static_cast<std::uint8_t>(count << 2 | number[key]);
      count += number[key];
    }
    std::array<std::uint8_t, key_count> placed{};
    for (std::size_t i = 0; i < found_count; ++i) {
      const std::size_t key = first_word_key(found[i].word[0], found[i].word.size());
      words[first[key] + placed[key]++] = found[i];
    }
  }
};

// Built by the compiler, so a lookup never waits for a first-use guard.
constexpr FirstWords first_words;

bool is_word(const char* base, const Token& token, std::string_view upper_word) {
  return token.kind == TokenKind::word && same_word(token_text(base, token), upper_word);
}

bool starts_with_fn(std::string_view word) {
  return word.size() >= 2 && upper(word[0]) == 'F' && upper(word[1]) == 'N';
}

// An `=` outside parentheses in tokens[from, end).
bool has_assignment(std::span<const Token> tokens, std::size_t from, std::size_t end) {
  int depth = 0;
  for (std::size_t i = from; i < end; ++i) {
    switch (tokens[i].kind) {
      case TokenKind::open_paren: ++depth; break;
      case TokenKind::close_paren: --depth; break;
      case TokenKind::equals:
        if (depth <= 0) return true;
        break;
      default: break;
    }
  }
  return false;
}

// One more than the commas outside parentheses: the names a NEXT closes.
int count_names(std::span<const Token> tokens, std::size_t from, std::size_t end) {
  int depth = 0;
  int names = 1;
  for (std::size_t i = from; i < end; ++i) {
    if (tokens[i].kind == TokenKind::open_paren) ++depth;
    if (tokens[i].kind == TokenKind::close_paren) --depth;
    if (tokens[i].kind == TokenKind::comma && depth <= 0) ++names;
  }
  return names;
}

bool passes(const BlockRow& row, const char* base, std::span<const Token> tokens, std::size_t after, std::size_t end,
            bool line_ends, BlockMatch& match) {
  switch (row.test) {
    case none: return true;
    case then_ends_line: {
      const bool then_last = end > after && line_ends && is_word(base, tokens[end - 1], "THEN");
      if (!then_last) match.single_line_if = true;
      return then_last;
    }
    case named: return after < end && tokens[after].kind == TokenKind::word;
    case fn_name: return !has_assignment(tokens, after, end);
    case not_alias:
      if (after >= end || tokens[after].kind != TokenKind::word) return false;  // `type(...)` is an expression
      return !(after + 1 < end && tokens[after].kind == TokenKind::word && is_word(base, tokens[after + 1], "AS"));
    case library:
      for (std::size_t i = after; i < end && i < after + 2; ++i) {
        if (is_word(base, tokens[i], "LIBRARY")) {
          match.keyword_end = i + 1;
          return true;
        }
      }
      return false;
    case quoted: return after < end && tokens[after].kind == TokenKind::string;
    case name_list: match.count = after < end ? count_names(tokens, after, end) : 1; return true;
    case alone: return after == end && line_ends;
  }
  return false;
}

// `OPERATOR = (...) AS type`: the definition of the operator `=`, not an
// assignment to the value of an OPERATOR, for an AS stands after the `=`.
bool defines_equals_operator(const char* base, std::span<const Token> tokens, std::size_t first, std::size_t end) {
  if (!is_word(base, tokens[first], "OPERATOR") || tokens[first + 1].kind != TokenKind::equals) return false;
  for (std::size_t i = first + 2; i < end; ++i) {
    if (is_word(base, tokens[i], "AS")) return true;
  }
  return false;
}

// Words and tokens read straight from a statement's bytes, as the statement
// scanner splits them inside a statement (not at its start, where $ and #
// start words): only a word's extent is needed, and the kind of the rest.
bool is_letter(char c) { return has_trait(c, ByteTrait::letter); }

struct TextToken {
  std::size_t begin = 0;
  std::size_t end = 0;  // exact for a word; begin + 1 for anything else
  TokenKind kind = TokenKind::other;
  bool is(TokenKind wanted) const { return kind == wanted; }
};

// The end of the word whose first byte (a letter, or a $ or # before one)
// is at `begin`, with its type suffix.
std::size_t text_word_end(std::string_view text, std::size_t begin, std::size_t end) {
  return word_end({text.data(), end}, begin);
}

// The token at or after `at` in text[.., end); false when none is left.
bool next_text_token(std::string_view text, std::size_t at, std::size_t end, TextToken& token) {
  while (at < end && is_blank(text[at])) ++at;
  if (at >= end) return false;
  token.begin = at;
  if (is_letter(text[at])) {
    token.end = text_word_end(text, at, end);
    token.kind = TokenKind::word;
  } else {
    token.end = at + 1;
    token.kind = text[at] == '"' ? TokenKind::string : TokenKind::other;
  }
  return true;
}

bool is_text_word(std::string_view text, const TextToken& token, std::string_view upper_word) {
  return token.kind == TokenKind::word && token.end - token.begin == upper_word.size() &&
         same_word(text.substr(token.begin, token.end - token.begin), upper_word);
}

// What the tokens after an IF tell: whether the last is THEN (a block IF
// when nothing but a comment follows on the line), and whether a statement
// after a THEN or ELSE (of a one-line IF) starts with a word that may match
// a row. The bytes are split into tokens as the statement scanner splits
// them: after THEN and ELSE a statement starts, where $ and # start words.
struct IfClauses {
  bool then_last = false;
  bool clause_may_match_row = false;
};

IfClauses read_if_clauses(std::string_view text, std::size_t begin, std::size_t end) {
  const std::string_view statement{text.data(), end};  // no line end stands in it
  IfClauses found;
  bool clause_starts = false;  // the token before was THEN or ELSE
  std::size_t i = begin;
  while (i < end) {
    const char c = text[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (starts_word(statement, i, clause_starts)) {
      const std::size_t word_end = text_word_end(text, i, end);
      const std::string_view word = text.substr(i, word_end - i);
      if (clause_starts && may_match_row(word)) found.clause_may_match_row = true;
      found.then_last = word.size() == 4 && same_word(word, "THEN");
      clause_starts = found.then_last || (word.size() == 4 && same_word(word, "ELSE"));
      i = word_end;
      continue;
    }
    clause_starts = false;
    found.then_last = false;
    if (c == '"') {
      bool open = false;
      i = string_end(statement, i, open);
    } else if (is_digit(c)) {
      i = number_end(statement, i);
    } else if (c == '.') {
      i = dot_end(statement, i);
    } else {
      ++i;
    }
  }
  return found;
}

// Whether text[begin, end) ends in THEN after a blank, blanks after it
// aside. No token but a string spans a blank, and a statement whose line
// goes on after it ends in none, so that THEN is its last token, as
// read_if_clauses would find it; without the blank it may end a longer
// word (`aTHEN`, `#THEN`), which the tokens tell.
bool ends_in_then(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && is_blank(text[end - 1])) --end;
  return end - begin >= 5 && same_word(text.substr(end - 4, 4), "THEN") && is_blank(text[end - 5]);
}

// The names a NEXT closes, from its bytes after the keyword: one more than
// the commas outside strings and parentheses, as count_names.
int count_names_in_text(std::string_view text, std::size_t begin, std::size_t end) {
  int depth = 0;
  int names = 1;
  for (std::size_t i = begin; i < end; ++i) {
    switch (text[i]) {
      case '"':
        ++i;
        while (i < end && text[i] != '"') ++i;
        break;
      case '(': ++depth; break;
      case ')': --depth; break;
      case ',':
        if (depth <= 0) ++names;
        break;
      default: break;
    }
  }
  return names;
}

}  // namespace

const FirstWord* find_first_word(std::string_view word) {
  if (word.empty() || word.size() > longest_first_word) return nullptr;
  const std::size_t slot = first_words.slots[first_word_key(word[0], word.size())];
  const std::size_t begin = slot >> 2;
  const std::size_t end = begin + (slot & 3u);
  for (std::size_t i = begin; i < end; ++i) {
    if (spells(word, first_words.words[i])) return &first_words.words[i];
  }
  return nullptr;
}

bool needs_whole_statement(std::string_view word) { return same_word(word, "DEF"); }

bool match_block_row_in_text(std::string_view text, std::size_t begin, std::size_t word_end, std::size_t end,
                             bool line_ends, const FirstWord& first_word, TextBlockMatch& found) {
  found = {nullptr, false, 1, 0, 0};
  TextToken first{begin, word_end, TokenKind::word};
  const FirstWord* entry = &first_word;
  TextToken next;
  bool has_next = next_text_token(text, first.end, end, next);
  // PUBLIC, PRIVATE and STATIC before a SUB, FUNCTION and the like.
  while (has_next && next.is(TokenKind::word) && entry->procedure_prefix) {
    first = next;
    entry = find_first_word(text.substr(first.begin, first.end - first.begin));
    if (entry == nullptr) return true;  // a word that starts no row opens or closes nothing
    has_next = next_text_token(text, first.end, end, next);
  }
  // As in match_block_row: a block word before `=` or AS opens nothing;
  // but `Operator = (a As T, b As T) As Boolean` defines the operator `=`,
  // which the tokens tell.
  if (has_next && ((next.is(TokenKind::other) && text[next.begin] == '=') || is_text_word(text, next, "AS"))) {
    return !is_text_word(text, first, "OPERATOR") || !next.is(TokenKind::other);
  }
  for (std::size_t r = 0; r < entry->row_count; ++r) {
    const BlockRow& row = rows[entry->rows[r]];
    // DEF FN looks at the whole statement.
    if (row.test == fn_name) return false;
    std::size_t words_end = first.end;
    TextToken after = next;
    bool has_after = has_next;
    if (!row.second.empty()) {
      if (!has_next || !is_text_word(text, next, row.second)) continue;
      words_end = next.end;
      has_after = next_text_token(text, next.end, end, after);
    }
    int count = 1;
    bool passes = true;
    TextToken third;
    switch (row.test) {
      case none: break;
      case named: passes = has_after && after.is(TokenKind::word); break;
      case not_alias:
        passes = has_after && after.is(TokenKind::word) &&
                 !(next_text_token(text, after.end, end, third) && is_text_word(text, third, "AS"));
        break;
      case library:
        if (!has_after) {
          passes = false;
        } else if (!after.is(TokenKind::word)) {
          return false;  // LIBRARY may follow a token whose end only the scanner knows
        } else if (is_text_word(text, after, "LIBRARY")) {
          words_end = after.end;
        } else if (next_text_token(text, after.end, end, third) && is_text_word(text, third, "LIBRARY")) {
          words_end = third.end;
        } else {
          passes = false;
        }
        break;
      case quoted: passes = has_after && after.is(TokenKind::string); break;
      case name_list: count = count_names_in_text(text, words_end, end); break;
      case alone: passes = !has_after && line_ends; break;
      case then_ends_line: {
        if (line_ends && ends_in_then(text, first.end, end)) break;
        const IfClauses clauses = read_if_clauses(text, first.end, end);
        if (line_ends && clauses.then_last) break;
        // A one-line IF: the statements after its THEN and ELSE may open and
        // close blocks of their own.
        if (clauses.clause_may_match_row) return false;
        found.single_line_if = true;
        return true;
      }
      case fn_name: return false;
    }
    if (!passes) continue;
    // An ELSE with a statement after it holds that statement.
    if (row.kind == if_block && row.role == middle && row.first == "ELSE" && has_after) return false;
    found.row = &row;
    found.count = count;
    found.words_begin = first.begin;
    found.words_end = words_end;
    return true;
  }
  return true;
}

std::span<const BlockRow> block_rows() { return rows; }

bool looks_past_keyword(std::string_view word) {
  // then_ends_line, fn_name and name_list look to the statement's end; ELSE
  // holds a statement of its own.
  // OPERATOR looks for an AS after `=`.
  return same_word(word, "IF") || same_word(word, "DEF") || same_word(word, "NEXT") || same_word(word, "ELSE") ||
         same_word(word, "OPERATOR");
}

bool may_match_row(std::string_view word) { return find_first_word(word) != nullptr; }

const BlockKindInfo& block_kind_info(BlockKind kind) { return kind_infos[static_cast<std::size_t>(kind)]; }

BlockMatch match_block_row(const char* base, std::span<const Token> tokens, std::size_t begin, std::size_t end,
                           bool line_ends) {
  BlockMatch match;
  if (begin >= end || tokens[begin].kind != TokenKind::word || !may_match_row(token_text(base, tokens[begin]))) {
    return match;
  }
  std::size_t first = begin;
  // PUBLIC, PRIVATE and STATIC before a SUB, FUNCTION and the like.
  while (first + 1 < end && tokens[first + 1].kind == TokenKind::word &&
         (is_word(base, tokens[first], "PUBLIC") || is_word(base, tokens[first], "PRIVATE") ||
          is_word(base, tokens[first], "STATIC"))) {
    ++first;
  }
  if (first >= end || tokens[first].kind != TokenKind::word) return match;
  // A block word before `=` is assigned to (`Operator = x`, `DO=5`), and one
  // before AS is declared (a field named `Function AS INTEGER`, `Type As
  // Long Handle`).
  if (first + 1 < end && (tokens[first + 1].kind == TokenKind::equals || is_word(base, tokens[first + 1], "AS")) &&
      !defines_equals_operator(base, tokens, first, end)) {
    return match;
  }
  const FirstWord* entry = find_first_word(token_text(base, tokens[first]));
  if (entry == nullptr) return match;
  for (std::size_t r = 0; r < entry->row_count; ++r) {
    const BlockRow& row = rows[entry->rows[r]];
    std::size_t after = first + 1;
    if (!row.second.empty()) {
      if (after >= end || tokens[after].kind != TokenKind::word) continue;
      const std::string_view second = token_text(base, tokens[after]);
      if (row.test == fn_name ? !starts_with_fn(second) : !same_word(second, row.second)) continue;
      ++after;
    }
    match.keyword_begin = first;
    match.keyword_end = after;
    if (!passes(row, base, tokens, after, end, line_ends, match)) {
      if (match.single_line_if) return match;
      continue;
    }
    match.row = &row;
    if (row.kind == if_block && row.role == middle && row.first == "ELSE" && after < end) match.rest = after;
    return match;
  }
  return match;
}

}  // namespace quillmar
