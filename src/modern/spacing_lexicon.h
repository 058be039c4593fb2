#pragma once

// How the spacing inside lines reads bytes and words: what each byte
// starts, which runs read as numbers, which operators are two bytes, and the
// traits of the reserved words that set the blanks around them. Both
// readings of a line share them: the quick proof that a line is spaced
// already (settled_spacing.h) and the tokens of StatementSpacing
// (spacing.h), so that the two never read one line two ways.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modern/word_edge_lengths.h"

namespace quillmar {

// What a byte starts, for the spacing's own reading of a line.
enum class SpaceClass : std::uint8_t {
  other,
  blank,
  word,  // letters, digits, _, ., and the type suffixes $ % & ! #: no blank ever goes inside a run of them
  quote,
  op,
  open_paren,
  close_paren,
  comma,
  semicolon,
  colon,
};

constexpr std::array<SpaceClass, 256> make_space_classes() {
  std::array<SpaceClass, 256> classes{};
  const auto set = [&classes](char c, SpaceClass kind) { classes[static_cast<unsigned char>(c)] = kind; };
  for (char c = 'A'; c <= 'Z'; ++c) set(c, SpaceClass::word);
  for (char c = 'a'; c <= 'z'; ++c) set(c, SpaceClass::word);
  for (char c = '0'; c <= '9'; ++c) set(c, SpaceClass::word);
  for (char c : {'_', '.', '$', '%', '&', '!', '#'}) set(c, SpaceClass::word);
  set(' ', SpaceClass::blank);
  set('\t', SpaceClass::blank);
  set('"', SpaceClass::quote);
  for (char c : {'+', '-', '*', '/', '\\', '^', '=', '<', '>'}) set(c, SpaceClass::op);
  set('(', SpaceClass::open_paren);
  set(')', SpaceClass::close_paren);
  set(',', SpaceClass::comma);
  set(';', SpaceClass::semicolon);
  set(':', SpaceClass::colon);
  return classes;
}

inline constexpr std::array<SpaceClass, 256> space_classes = make_space_classes();

inline SpaceClass space_class(char c) { return space_classes[static_cast<unsigned char>(c)]; }

// Where the run of word bytes from data[i] ends, within `end`. Words are
// most of a line's bytes; four bytes a step keep the bound out of the test
// of each.
inline std::size_t word_run_end(const char* data, std::size_t i, std::size_t end) {
  const auto is_word_byte = [data](std::size_t k) { return space_class(data[k]) == SpaceClass::word; };
  for (; i + 4 <= end; i += 4) {
    if (!is_word_byte(i)) return i;
    if (!is_word_byte(i + 1)) return i + 1;
    if (!is_word_byte(i + 2)) return i + 2;
    if (!is_word_byte(i + 3)) return i + 3;
  }
  while (i < end && is_word_byte(i)) ++i;
  return i;
}

// The traits of a reserved word, as bits, for the blanks around it.
enum KeywordTrait : std::uint8_t {
  function_word = 1,    // takes its arguments in parentheses with no blank: LEFT$(a$, 1)
  expression_word = 2,  // an expression follows, so a sign after it is unary: TO -1
  paren_blank = 4,      // one blank before a `(` after it: IF (a), AND (b)
  operand_word = 8,     // stands for a value, so an operator after it is binary: RND * 6
  is_word = 16,         // CASE IS > 1: a comparison after it is binary
  definer = 32,         // the name after it declares parameters, whose `(` keeps its blanks
  traits_known = 128,
};

// The KeywordTrait bits of `word` (any letter case); 0 for a word with none.
std::uint8_t traits_of_word(std::string_view word);

// For each byte, the lengths of the words with the trait expression_word or
// is_word that start with it (in either case), and of those that end with
// it, one bit a length: the words after which a sign is unary or a `(`
// wants a blank (every word with paren_blank but not function_word is one).
extern const WordEdgeLengths expression_word_lengths;

// Whether `word` (not empty) may be one of those words: false says surely
// not, from two loads, so that most names (i, x, total) are passed at once.
inline bool may_be_expression_word(const char* word, std::size_t size) {
  if (size >= 32) return false;
  return (expression_word_lengths.first[static_cast<unsigned char>(word[0])] &
          expression_word_lengths.last[static_cast<unsigned char>(word[size - 1])] & (std::uint32_t{1} << size)) != 0;
}

constexpr char upper_byte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool is_digit_byte(char c) { return c >= '0' && c <= '9'; }

inline bool is_number_suffix(char c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

// Whether `run` reads as one number: digits with a dot, an exponent
// (E or D, a sign, digits) and type suffixes. Digits that run into letters
// (1TO9, 20ELSE) are a line crunched as GW-BASIC reads it.
bool reads_as_number(std::string_view run);

// &H1F, &O17, &B101, with type suffixes after the digits.
bool reads_as_radix_number(std::string_view run);

inline bool is_radix_letter(char c) {
  const char u = upper_byte(c);
  return u == 'H' || u == 'O' || u == 'B';
}

// The operators of two bytes; other operator bytes side by side are one each.
inline bool is_operator_pair(char a, char b) {
  switch (a) {
    case '<': return b == '=' || b == '>';
    case '>': return b == '=' || b == '<';
    case '=': return b == '<' || b == '>';
    case '+':
    case '*':
    case '/':
    case '\\':
    case '^': return b == '=';
    case '-': return b == '=' || b == '>';
    default: return false;
  }
}

// Where the string that starts with the quote at `begin` ends, within `end`.
inline std::size_t string_stop(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t i = begin + 1;
  while (i < end && text[i] != '"') ++i;
  return i < end ? i + 1 : end;
}

// The tokens of a line as the spacing reads them.
enum class SpacingToken : std::uint8_t {
  word,     // a run of letters and digits not yet read as a name or a keyword
  name,     // a word that is no reserved word, a member (.x) or a file number (#1)
  keyword,  // a reserved word
  number,
  string,
  op,  // + - * / \ ^ = < > and their pairs (<=, +=, ...)
  open_paren,
  close_paren,
  comma,
  semicolon,
  colon,
  data,          // the items of DATA, as they stand
  other,         // any other byte: its blanks stay as they are
  continuation,  // the `_` that joins the next line
  comment,       // a comment, to the line's end
};

// An operator's role: binary after a value, unary (a sign) where a value
// must come, and unclear anywhere else, where its blanks stay as they are.
enum class OperatorRole : std::uint8_t { unclear, binary, unary };

// The token before an operator, as far as its role depends on it.
struct TokenBeforeOperator {
  SpacingToken kind;
  bool binary;          // an operator that is binary
  std::uint8_t traits;  // of a keyword
  bool first;           // a name or keyword that starts its statement
};

// The role of an operator (`sign`: + or -, `equals`: =) after `before`, or at
// its statement's start when that is null. `point_dash`: a - after `)` that
// a `(` or STEP follows, a point's dash (LINE (0, 0)-(9, 9)), not a
// subtraction. Both readings of a line settle roles by this one rule.
inline OperatorRole operator_role(const TokenBeforeOperator* before, bool sign, bool equals, bool point_dash) {
  using Kind = SpacingToken;
  const OperatorRole sign_or_unclear = sign ? OperatorRole::unary : OperatorRole::unclear;
  if (before == nullptr) return sign_or_unclear;
  switch (before->kind) {
    case Kind::open_paren:
    case Kind::comma:
    case Kind::semicolon:
    case Kind::colon: return sign_or_unclear;
    case Kind::number:
    case Kind::string: return OperatorRole::binary;
    case Kind::close_paren: return point_dash ? OperatorRole::unclear : OperatorRole::binary;
    // `Draw -1` at a statement's start may be a call with -1.
    case Kind::name: return before->first && sign ? OperatorRole::unclear : OperatorRole::binary;
    case Kind::keyword: {
      const std::uint8_t traits = before->traits;
      // OPERATOR + (a AS t): the operator is a name here.
      if ((traits & definer) != 0) return OperatorRole::unclear;
      if ((traits & operand_word) != 0) return OperatorRole::binary;
      if ((traits & is_word) != 0) return sign ? OperatorRole::unary : OperatorRole::binary;
      if (before->first) return equals ? OperatorRole::binary : sign_or_unclear;
      if ((traits & expression_word) != 0) return sign_or_unclear;
      return OperatorRole::unclear;
    }
    // An operator after a binary one: `a - -1`.
    case Kind::op: return before->binary ? sign_or_unclear : OperatorRole::unclear;
    default: return OperatorRole::unclear;
  }
}

// DEFINT A-Z and its kin: a statement whose letter ranges are copied as they
// stand, like the items of DATA.
bool is_letter_range_word(std::string_view word);

}  // namespace quillmar
