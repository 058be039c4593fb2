#pragma once

// The bytes of up to 64 bytes of text sorted into the classes that decide
// how a line reads, one bit a byte (bit i for byte i): line ends, quotes,
// apostrophes, colons, blanks, `_`, the bytes of words and small letters.
// One classification lets a reader find a line's strings, comment, statement
// ends and words by bit operations, where a loop would look at each byte
// again for each question. The classes agree with the byte table of
// lexical_core.h; a test holds every byte value to it.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar {

struct ByteMasks {
  std::uint64_t line_end = 0;    // CR or LF
  std::uint64_t quote = 0;       // "
  std::uint64_t apostrophe = 0;  // '
  std::uint64_t colon = 0;       // :
  std::uint64_t blank = 0;       // blank or tab
  std::uint64_t underscore = 0;  // _
  std::uint64_t letter = 0;      // A-Z, a-z and _: what starts a word
  std::uint64_t word_byte = 0;   // letters, digits, _ and .: what goes on with a word
  std::uint64_t small = 0;       // a-z
};

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// Whether each of 16 bytes is from `low` to low + count - 1, in one signed
// comparison of the bytes moved down by `low` (bytes from 0x80 up are out).
[[gnu::always_inline]] inline __m128i bytes_in_range(__m128i bytes, char low, char count) {
  return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - low))),
                        _mm_set1_epi8(static_cast<char>(-128 + count)));
}
#endif

namespace byte_masks_detail {

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
inline std::uint64_t bits_of(__m128i hits) { return static_cast<std::uint64_t>(_mm_movemask_epi8(hits)) & 0xFFFFu; }

inline void classify_16(const char* at, unsigned shift, ByteMasks& masks) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const auto is = [&bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  const __m128i small = bytes_in_range(bytes, 'a', 26);
  const __m128i capital = bytes_in_range(bytes, 'A', 26);
  const __m128i underscore = is('_');
  const __m128i letter = _mm_or_si128(_mm_or_si128(small, capital), underscore);
  const __m128i word_byte = _mm_or_si128(_mm_or_si128(letter, bytes_in_range(bytes, '0', 10)), is('.'));
  masks.line_end |= bits_of(_mm_or_si128(is('\r'), is('\n'))) << shift;
  masks.quote |= bits_of(is('"')) << shift;
  masks.apostrophe |= bits_of(is('\'')) << shift;
  masks.colon |= bits_of(is(':')) << shift;
  masks.blank |= bits_of(_mm_or_si128(is(' '), is('\t'))) << shift;
  masks.underscore |= bits_of(underscore) << shift;
  masks.letter |= bits_of(letter) << shift;
  masks.word_byte |= bits_of(word_byte) << shift;
  masks.small |= bits_of(small) << shift;
}
#endif

inline void classify_plain(const char* at, std::size_t count, ByteMasks& masks) {
  for (std::size_t i = 0; i < count; ++i) {
    const char c = at[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    const bool small = c >= 'a' && c <= 'z';
    const bool letter = small || (c >= 'A' && c <= 'Z') || c == '_';
    if (c == '\r' || c == '\n') masks.line_end |= bit;
    if (c == '"') masks.quote |= bit;
    if (c == '\'') masks.apostrophe |= bit;
    if (c == ':') masks.colon |= bit;
    if (c == ' ' || c == '\t') masks.blank |= bit;
    if (c == '_') masks.underscore |= bit;
    if (letter) masks.letter |= bit;
    if (letter || (c >= '0' && c <= '9') || c == '.') masks.word_byte |= bit;
    if (small) masks.small |= bit;
  }
}

}  // namespace byte_masks_detail

// The masks of at[0, count), count at most 64; the bits past count are 0.
// Nothing past at + count is read.
inline ByteMasks classify_bytes(const char* at, std::size_t count) {
  ByteMasks masks;
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  if (count < 64) {
    // A zero byte is in no class, so a short piece is classified from a copy.
    alignas(16) char piece[64] = {};
    // An empty piece may have no bytes at all to copy from.
    if (count > 0) std::memcpy(piece, at, count);
    for (unsigned i = 0; i < 64; i += 16) byte_masks_detail::classify_16(piece + i, i, masks);
  } else {
    for (unsigned i = 0; i < 64; i += 16) byte_masks_detail::classify_16(at + i, i, masks);
  }
#else
  byte_masks_detail::classify_plain(at, count < 64 ? count : 64, masks);
#endif
  return masks;
}

// Bit i set when an odd number of bits up to and including i are set in
// `bits`: from the quote masks, the bytes inside strings (with the opening
// quote, without the closing one).
inline std::uint64_t prefix_xor(std::uint64_t bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  bits ^= bits << 16;
  bits ^= bits << 32;
  return bits;
}

// The bits below bit `count` (count at most 64).
inline std::uint64_t bits_below(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

}  // namespace quillmar
