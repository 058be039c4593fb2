#pragma once

// The reserved words of QBasic and QuickBASIC, QB64 and FreeBASIC: the only
// words whose letters a keyword case setting changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modern/modern_options.h"

namespace quillmar {

// For each byte, the lengths of the reserved words that start with it (in
// either case), and of those that end with it, one bit a length.
struct ReservedWordLengths {
  std::array<std::uint32_t, 256> first{};
  std::array<std::uint32_t, 256> last{};
};
extern const ReservedWordLengths reserved_word_lengths;

// Whether some reserved word has the length of `word` and starts and ends
// as it does, in any letter case. Many names of a program (i, x, count%,
// total.width) have none, so two loads turn them away before any hashing;
// inline, so that a caller with many names to try pays no call for those.
inline bool may_be_reserved_word(std::string_view word) {
  if (word.empty() || word.size() >= 32) return false;
  return (reserved_word_lengths.first[static_cast<unsigned char>(word.front())] &
          reserved_word_lengths.last[static_cast<unsigned char>(word.back())] & (std::uint32_t{1} << word.size())) != 0;
}

// Whether `word` (any letter case, with its $ suffix or leading $ or # if it
// has one) is a reserved word.
bool is_reserved_word(std::string_view word);
// The same for the word text[begin, end), looked up faster where eight
// bytes from `begin` lie within `text`.
bool is_reserved_word_at(std::string_view text, std::size_t begin, std::size_t end);

// Sets the letters of `word` in place: upper, lower, or title (the first
// letter upper and the rest lower). keep leaves them.
void set_word_case(char* word, std::size_t length, KeywordCase letter_case);

}  // namespace quillmar
