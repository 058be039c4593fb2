#pragma once

// The reserved words of QBasic and QuickBASIC, QB64 and FreeBASIC: the only
// words whose letters a keyword case setting changes.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "modern/modern_options.h"
#include "modern/word_edge_lengths.h"

namespace quillmar {

// The lengths of the reserved words by their first and last bytes.
extern const WordEdgeLengths reserved_word_lengths;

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

// The reserved words of two to eight bytes by their keys: the bytes in
// capitals, the first in the lowest byte, zero past the word's end (so that
// a key tells its length too). A word of code is mostly as short, and is
// found or turned away by one multiply and, mostly, one comparison.
struct ShortReservedWords {
  static constexpr std::size_t slot_count = 2048;  // a power of two, several times the words
  std::array<std::uint64_t, slot_count> keys{};    // 0 for an empty slot
  static constexpr std::size_t slot_of(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 53) & (slot_count - 1);
  }
};
extern const ShortReservedWords short_reserved_words;

// The key of the word of `length` bytes (1 to 8) whose first eight bytes
// are `bytes`, the first in the lowest byte: the small letters made
// capitals all at once and the bytes past the word cleared. A byte of 128
// or more is left as it is, and is in no reserved word.
inline std::uint64_t short_word_key(std::uint64_t bytes, std::size_t length) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x80 * ones;
  if (length < 8) bytes &= (std::uint64_t{1} << (8 * length)) - 1;
  const std::uint64_t low_bits = bytes & ~high;
  const std::uint64_t from_a = low_bits + (0x80 - 'a') * ones;      // high bit: 'a' or above
  const std::uint64_t past_z = low_bits + (0x80 - 'z' - 1) * ones;  // high bit: above 'z'
  const std::uint64_t small = from_a & ~past_z & ~bytes & high;
  return bytes - (small >> 2);
}

// The eight bytes from text[begin], with 8 bytes there, the first in the
// lowest byte.
inline std::uint64_t eight_bytes_at(std::string_view text, std::size_t begin) {
  std::uint64_t bytes;
  std::memcpy(&bytes, text.data() + begin, 8);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  return bytes;
}

// The key of text[begin, end), a word of 1 to 8 bytes with 8 bytes from
// `begin` inside the text.
inline std::uint64_t short_word_key_at(std::string_view text, std::size_t begin, std::size_t end) {
  return short_word_key(eight_bytes_at(text, begin), end - begin);
}

// short_word_key for a word of the bytes of words only (letters, digits,
// _, the dot, sigils and type suffixes), as the readers of code find them.
// Where every byte is a letter or _, as in most words, clearing the 0x20
// bit of each makes the small letters capitals and changes nothing else.
inline std::uint64_t short_word_key_of_word_bytes(std::uint64_t bytes, std::size_t length) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  const std::uint64_t kept = length < 8 ? (std::uint64_t{1} << (8 * length)) - 1 : ~std::uint64_t{0};
  // Of the bytes of words, the letters and _ alone have the 0x40 bit.
  if ((~bytes & kept & 0x40 * ones) != 0) return short_word_key(bytes, length);
  return bytes & kept & ~(0x20 * ones);
}

// Whether `key` (from short_word_key) is a reserved word's.
inline bool is_short_reserved_key(std::uint64_t key) {
  const std::array<std::uint64_t, ShortReservedWords::slot_count>& keys = short_reserved_words.keys;
  for (std::size_t slot = ShortReservedWords::slot_of(key);; slot = (slot + 1) & (ShortReservedWords::slot_count - 1)) {
    if (keys[slot] == key) return true;
    if (keys[slot] == 0) return false;
  }
}

// The first and the last sizeof(Piece) bytes of the `length` bytes of
// `key` (its first byte lowest), stored at `to` in two stores that may overlap.
template <typename Piece>
inline void store_head_and_tail(char* to, std::uint64_t key, std::size_t length) {
  auto head = static_cast<Piece>(key);
  auto tail = static_cast<Piece>(key >> (8 * (length - sizeof(Piece))));
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof(Piece) == 4) {
      head = __builtin_bswap32(head);
      tail = __builtin_bswap32(tail);
    } else {
      head = __builtin_bswap16(head);
      tail = __builtin_bswap16(tail);
    }
  }
  std::memcpy(to, &head, sizeof(Piece));
  std::memcpy(to + length - sizeof(Piece), &tail, sizeof(Piece));
}

// Writes the `length` bytes (2 to 8) of a key, in upper case as it is or
// in lower case, over the word at `to`: two stores that may overlap, so no
// byte past the word is written.
template <bool upper>
inline void write_short_word(char* to, std::uint64_t key, std::size_t length) {
  if constexpr (!upper) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t high = 0x80 * ones;
    // The key holds no small letter and no byte of 128 or more, where it is a word.
    const std::uint64_t from_a = key + (0x80 - 'A') * ones;
    const std::uint64_t past_z = key + (0x80 - 'Z' - 1) * ones;
    key += (from_a & ~past_z & high) >> 2;
  }
  if (length >= 4) {
    store_head_and_tail<std::uint32_t>(to, key, length);
  } else {
    store_head_and_tail<std::uint16_t>(to, key, length);
  }
}

// Sets the letters of `word` in place: upper, lower, or title (the first
// letter upper and the rest lower). keep leaves them.
void set_word_case(char* word, std::size_t length, KeywordCase letter_case);

}  // namespace quillmar
