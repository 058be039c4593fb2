/*
 * Answers what the spacing asks about a whole word or run of bytes: which traits a reserved word
 * has, whether a run is one number, and whether a statement's letter ranges are copied. The traits
 * come from one list of words, from which two tables are built at compile time: a hash table that
 * traits_of_word probes, and the edge lengths that let may_be_expression_word turn most names away
 * without a probe. A word added to the list therefore reaches both. Nothing here keeps state
 * between calls, so calls may come in any order.
 */
#include "modern/spacing_lexicon.h"

#include <iterator>

#include "modern/lexical_core.h"

namespace quillmar {

namespace {

struct KeywordTraits {
  // In capitals and with its type suffix, which is part of the word: `CHR$` is found, `CHR` is
  // not.
  std::string_view word;
  std::uint8_t traits;
};

// The two bits go together because a word with paren_blank alone would be missing from
// expression_word_lengths.
constexpr std::uint8_t expression_paren = expression_word | paren_blank;

// clang-format off
constexpr KeywordTraits keyword_traits[] = {
    {"ABS", function_word}, {"ASC", function_word}, {"ATN", function_word}, {"CDBL", function_word},
    {"CHR$", function_word}, {"CINT", function_word}, {"CLNG", function_word}, {"COS", function_word},
    {"CSNG", function_word}, {"CVD", function_word}, {"CVDMBF", function_word}, {"CVI", function_word},
    {"CVL", function_word}, {"CVS", function_word}, {"CVSMBF", function_word}, {"EOF", function_word},
    {"ENVIRON$", function_word}, {"ERDEV$", function_word}, {"EXP", function_word}, {"FILEATTR", function_word},
    {"FIX", function_word}, {"FRE", function_word}, {"HEX$", function_word}, {"INP", function_word},
    {"INPUT$", function_word}, {"INSTR", function_word}, {"INT", function_word}, {"IOCTL$", function_word},
    {"LBOUND", function_word}, {"LCASE$", function_word}, {"LEFT$", function_word}, {"LEN", function_word},
    {"LOC", function_word}, {"LOF", function_word}, {"LOG", function_word}, {"LPOS", function_word},
    {"LTRIM$", function_word}, {"MID$", function_word}, {"MKD$", function_word}, {"MKDMBF$", function_word},
    {"MKI$", function_word}, {"MKL$", function_word}, {"MKS$", function_word}, {"MKSMBF$", function_word},
    {"OCT$", function_word}, {"PEEK", function_word}, {"PMAP", function_word}, {"POINT", function_word},
    {"POS", function_word}, {"RIGHT$", function_word}, {"RTRIM$", function_word}, {"SADD", function_word},
    {"SCREEN", function_word}, {"SGN", function_word}, {"SIN", function_word}, {"SPACE$", function_word},
    {"SPC", function_word}, {"SQR", function_word}, {"STR$", function_word}, {"STRING$", function_word},
    {"TAB", function_word}, {"TAN", function_word}, {"UBOUND", function_word}, {"UCASE$", function_word},
    {"VAL", function_word}, {"VARPTR", function_word}, {"VARPTR$", function_word}, {"VARSEG", function_word},
    {"KEY", function_word}, {"STRIG", function_word}, {"PEN", function_word}, {"PLAY", function_word},
    {"COM", function_word}, {"UEVENT", function_word}, {"IIF", function_word}, {"SIZEOF", function_word},
    {"CAST", function_word}, {"CPTR", function_word}, {"SQRT", function_word}, {"STRPTR", function_word},
    {"PROCPTR", function_word}, {"ALLOCATE", function_word}, {"DEALLOCATE", function_word},
    {"TYPEOF", function_word}, {"CULNG", function_word}, {"CULNGINT", function_word},
    {"RND", function_word | operand_word}, {"TIMER", function_word | operand_word},
    {"ERR", operand_word}, {"ERL", operand_word}, {"CSRLIN", operand_word}, {"INKEY$", operand_word},
    {"DATE$", operand_word}, {"TIME$", operand_word}, {"FREEFILE", operand_word}, {"TRUE", operand_word},
    {"FALSE", operand_word}, {"COMMAND$", operand_word}, {"THIS", operand_word},
    {"AND", expression_paren}, {"OR", expression_paren}, {"XOR", expression_paren}, {"NOT", expression_paren},
    {"MOD", expression_paren}, {"EQV", expression_paren}, {"IMP", expression_paren}, {"SHL", expression_paren},
    {"SHR", expression_paren}, {"ANDALSO", expression_paren}, {"ORELSE", expression_paren},
    {"THEN", expression_paren}, {"ELSE", expression_paren}, {"ELSEIF", expression_paren},
    {"TO", expression_paren}, {"UNTIL", expression_paren}, {"WHILE", expression_paren},
    {"CASE", expression_paren}, {"RETURN", expression_paren}, {"PRINT", expression_paren},
    {"LPRINT", expression_paren}, {"IS", expression_paren | is_word},
    // PSET STEP(1, 1) as much as FOR ... STEP (n): its `(` keeps its blanks.
    {"STEP", expression_word}, {"USING", expression_word},
    {"SUB", definer}, {"FUNCTION", definer}, {"DEF", definer}, {"PROPERTY", definer}, {"OPERATOR", definer},
    {"CONSTRUCTOR", definer}, {"DESTRUCTOR", definer},
};
// clang-format on

constexpr std::size_t trait_slot_count = 512;  // a power of two, several times the words

// Reads the first, middle and last letters, so the word must not be empty. Letters are raised to
// capitals first, so `to` and `TO` start at the same slot: (84 * 31 + 79) * 31 + 79 + 14 is 83266,
// and its low nine bits give 322.
constexpr std::size_t trait_hash(std::string_view word) {
  const auto letter = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(upper_byte(word[i])));
  };
  return ((letter(0) * 31 + letter(word.size() - 1)) * 31 + letter(word.size() / 2) + word.size() * 7) &
         (trait_slot_count - 1);
}

// Open addressing: an index into keyword_traits plus one, 0 for an empty slot.
struct TraitSlots {
  std::array<std::uint8_t, trait_slot_count> slots{};
  constexpr TraitSlots() {
    // The bound also keeps slots empty among the 512, without which a probe for an unlisted word
    // would never end.
    static_assert(std::size(keyword_traits) < 255, "an index is one byte");
    // Of two entries with the same word the earlier would win, as it takes the slot that a probe
    // reaches first.
    for (std::size_t i = 0; i < std::size(keyword_traits); ++i) {
      std::size_t slot = trait_hash(keyword_traits[i].word);
      while (slots[slot] != 0) slot = (slot + 1) & (trait_slot_count - 1);
      slots[slot] = static_cast<std::uint8_t>(i + 1);
    }
  }
};

constexpr TraitSlots trait_slots;

// Evaluated at compile time, where reaching the throw stops the build, so a wrong entry in the
// list cannot get into a program.
constexpr WordEdgeLengths make_expression_word_lengths() {
  WordEdgeLengths lengths;
  for (const KeywordTraits& entry : keyword_traits) {
    // The filter stands for the words whose `(` wants a blank too.
    if ((entry.traits & paren_blank) != 0 && (entry.traits & expression_word) == 0) throw "paren_blank alone";
    if ((entry.traits & (expression_word | is_word)) != 0) lengths.add(entry.word);
  }
  return lengths;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage; on its own, constexpr
// would keep it inside this source.
constexpr WordEdgeLengths expression_word_lengths = make_expression_word_lengths();

std::uint8_t traits_of_word(std::string_view word) {
  if (word.empty()) return 0;
  // Takes the same steps from slot to slot as the constructor did, so the first empty slot proves
  // that the word is not listed.
  for (std::size_t slot = trait_hash(word); trait_slots.slots[slot] != 0; slot = (slot + 1) & (trait_slot_count - 1)) {
    const KeywordTraits& entry = keyword_traits[trait_slots.slots[slot] - 1];
    if (entry.word.size() == word.size() && same_word(word, entry.word)) return entry.traits;
  }
  return 0;
}

// Each part is optional and taken greedily, and the run is a number only if nothing is left over.
// `1TO9` stops at the T; `20ELSE` takes the E as an exponent and stops at the L. An empty run
// passes too.
bool reads_as_number(std::string_view run) {
  std::size_t i = 0;
  const std::size_t size = run.size();
  while (i < size && is_digit_byte(run[i])) ++i;
  if (i < size && run[i] == '.') {
    ++i;
    while (i < size && is_digit_byte(run[i])) ++i;
  }
  if (i < size && (upper_byte(run[i]) == 'E' || upper_byte(run[i]) == 'D')) {
    ++i;
    // A sign is no word byte, so word_run_end stops before it; it is met here only when the
    // caller's run reaches past it.
    if (i < size && (run[i] == '+' || run[i] == '-')) ++i;
    while (i < size && is_digit_byte(run[i])) ++i;
  }
  while (i < size && is_number_suffix(run[i])) ++i;
  return i == size;
}

// Needs at least two bytes, with the radix letter second. Any letter but H and O is read as
// binary, so the caller settles that first, as is_radix_letter can.
bool reads_as_radix_number(std::string_view run) {
  const char radix = upper_byte(run[1]);
  std::size_t i = 2;
  const auto digit_of_radix = [radix](char c) {
    const char u = upper_byte(c);
    if (radix == 'H') return is_digit_byte(u) || (u >= 'A' && u <= 'F');
    if (radix == 'O') return u >= '0' && u <= '7';
    return u == '0' || u == '1';
  };
  while (i < run.size() && digit_of_radix(run[i])) ++i;
  while (i < run.size() && is_number_suffix(run[i])) ++i;
  // A bare `&H` leaves i at 2 and is refused; `&O18` stops at the 8 and is refused as well.
  return i == run.size() && i > 2;
}

// These words are not in keyword_traits: `DEFINT` is compared whole, so it does not get the
// definer trait of `DEF`.
bool is_letter_range_word(std::string_view word) {
  if (word.size() != 6 && word.size() != 7) return false;
  return same_word(word, "DEFINT") || same_word(word, "DEFLNG") || same_word(word, "DEFSNG") ||
         same_word(word, "DEFDBL") || same_word(word, "DEFSTR") || same_word(word, "_DEFINE");
}

}  // namespace quillmar
