#include "classic/raise_initials.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "classic/quote_spans.h"
#include "text/letter_case.h"

namespace quillmar {

namespace {

// The characters after which a word is taken to begin. The tab, the
// apostrophe, "=", ":", ";", ")" and "]" are deliberately not among them.
constexpr char delimiter_chars[] = {' ', '(', '[', ',', '*', '+', '-', '/', '^', '_', '.'};

constexpr std::array<unsigned char, 256> make_delimiters() {
  std::array<unsigned char, 256> table{};
  for (char c : delimiter_chars) table[static_cast<unsigned char>(c)] = 1;
  return table;
}

constexpr std::array<unsigned char, 256> initial_delimiters = make_delimiters();

// One byte: raised when the byte before it is a delimiter (`word_starts` 1).
// Without branches, as word starts are too irregular to predict.
inline char raise_byte(char byte, unsigned word_starts) {
  const auto c = static_cast<unsigned char>(byte);
  const unsigned is_lower = static_cast<unsigned char>(c - 'a') < 26 ? 1 : 0;
  return static_cast<char>(c ^ ((word_starts & is_lower) << 5));
}

// Eight bytes at a time, for little-endian words (byte k in bits 8k to 8k+7).
using letter_case_detail::bytes_in_range;

// The delimiters are " ", "(", "*" to "/" (which takes in "+", ",", "-" and
// "."), "[" and "^" to "_".
constexpr std::uint64_t delimiter_bytes(std::uint64_t x) {
  return bytes_in_range(x, ' ', ' ') | bytes_in_range(x, '(', '(') | bytes_in_range(x, '*', '/') |
         bytes_in_range(x, '[', '[') | bytes_in_range(x, '^', '_');
}

static_assert([] {
  for (int c = 0; c < 256; ++c) {
    const bool in_word = delimiter_bytes(static_cast<std::uint64_t>(c)) != 0;
    if (in_word != (initial_delimiters[static_cast<std::size_t>(c)] != 0)) return false;
  }
  return true;
}());

// Raises the letters of an eight-byte word that follow a delimiter and
// returns the high bit of byte 0 for the next word: set when the last byte of
// this one is a delimiter. `word_starts` is that bit from the word before.
std::uint64_t raise_word(char* at, std::uint64_t word_starts) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  const std::uint64_t delimiters = delimiter_bytes(word);
  const std::uint64_t letters = bytes_in_range(word, 'a', 'z');
  // Code typed in capitals often has no small letter in a whole word.
  if (letters != 0) {
    const std::uint64_t after_delimiter = (delimiters << 8) | word_starts;
    word &= ~((after_delimiter & letters) >> 2);
    std::memcpy(at, &word, 8);
  }
  return delimiters >> 56;
}

void raise_span(char* first, char* last, unsigned word_starts) {
  const auto size = static_cast<std::size_t>(last - first);
  if (std::endian::native != std::endian::little || size < 8) {
    for (; first != last; ++first) {
      const char c = *first;
      *first = raise_byte(c, word_starts);
      word_starts = initial_delimiters[static_cast<unsigned char>(c)];
    }
    return;
  }
  std::uint64_t starts = word_starts ? 0x80 : 0;
  char* at = first;
  for (; last - at > 8; at += 8) starts = raise_word(at, starts);
  // The last word may overlap the one before: raising a byte twice changes
  // nothing, and no letter is a delimiter.
  char* const tail = last - 8;
  if (tail != first) starts = initial_delimiters[static_cast<unsigned char>(tail[-1])] ? 0x80 : 0;
  raise_word(tail, starts);
}

}  // namespace

void raise_initials(LineBuffer& line, bool capitalise_initials) {
  if (!capitalise_initials) return;
  const char* const line_start = line.data();
  for_each_unquoted_span(line, [line_start](char* first, char* last) {
    // The first byte of the line starts a word; a span after a closing quote
    // follows the quote, which is no delimiter.
    raise_span(first, last, first == line_start ? 1 : 0);
  });
}

}  // namespace quillmar
