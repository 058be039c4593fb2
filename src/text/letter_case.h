// Case changes over runs of bytes of a line, sixteen bytes at a time with
// SSE2 and eight at a time otherwise: the hot loops of case conversion. Only
// a-z and A-Z ever change; every other byte, those from 128 up included, stays.
#pragma once

#include <cstdint>
#include <cstring>

#include "text/text.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar {

namespace letter_case_detail {

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t high_bits = 0x8080808080808080;

// The high bit of every byte of `x` that lies in [first, last] (both below
// 128), 0 elsewhere.
constexpr std::uint64_t bytes_in_range(std::uint64_t x, unsigned first, unsigned last) {
  const std::uint64_t low_seven = x & ~high_bits;
  // Adding to each byte's low seven bits never carries into the next byte.
  const std::uint64_t at_or_above_first = low_seven + ones * (0x80 - first);
  const std::uint64_t above_last = low_seven + ones * (0x80 - last - 1);
  return at_or_above_first & ~above_last & ~x & high_bits;
}

// 0x20 in every byte of `x` that lies in [first, last], 0 elsewhere.
constexpr std::uint64_t case_bits_in_range(std::uint64_t x, unsigned first, unsigned last) {
  return bytes_in_range(x, first, last) >> 2;
}

constexpr std::uint64_t upper_word(std::uint64_t x) { return x & ~case_bits_in_range(x, 'a', 'z'); }
constexpr std::uint64_t lower_word(std::uint64_t x) { return x | case_bits_in_range(x, 'A', 'Z'); }

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// The case bit (0x20) of every byte of `x` in [first, first + 25]: moved to
// the bottom of the signed range, those bytes are the only ones below
// -128 + 26 (bytes from 128 up land above it).
inline __m128i case_bits_in_range(__m128i x, char first) {
  const __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(128 - first)));
  const __m128i inside = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  return _mm_and_si128(inside, _mm_set1_epi8(0x20));
}

// The first `count` bytes (below 16) set, the others clear.
inline __m128i first_bytes(std::ptrdiff_t count) {
  alignas(16) static constexpr char ones_then_zeros[32] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                           -1, -1, -1, -1, -1, -1, -1, -1};
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(ones_then_zeros + 16 - count));
}

// Flips the case bit of the letters from `first` (a or A) in the run, sixteen
// bytes at a time. The run lies in a line buffer, so the last 16-byte load may read
// past its end; the bytes there are written back as they were.
inline void flip_case_in_line(char* begin, char* end, char first) {
  for (char* at = begin; at < end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i flips = case_bits_in_range(bytes, first);
    if (end - at < 16) flips = _mm_and_si128(flips, first_bytes(end - at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_xor_si128(bytes, flips));
  }
}
#endif

// Applies `convert` to the run, with SSE2 as flip_case_in_line and otherwise
// word by word. The change is idempotent, so a run of eight bytes or more ends
// with one word that overlaps the one before.
template <std::uint64_t (*convert)(std::uint64_t), char (*convert_char)(char)>
void convert_run(char* begin, char* end) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  flip_case_in_line(begin, end, convert == upper_word ? 'a' : 'A');
#else
  if (end - begin < 8) {
    for (; begin != end; ++begin) *begin = convert_char(*begin);
    return;
  }
  auto convert_at = [](char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    word = convert(word);
    std::memcpy(at, &word, 8);
  };
  for (; end - begin > 8; begin += 8) convert_at(begin);
  convert_at(end - 8);
#endif
}

constexpr char upper_byte(char c) { return upper_char(c); }
constexpr char lower_byte(char c) { return lower_char(c); }

}  // namespace letter_case_detail

// The run [begin, end) lies in the text of a line buffer.
inline void upper_run(char* begin, char* end) {
  letter_case_detail::convert_run<letter_case_detail::upper_word, letter_case_detail::upper_byte>(begin, end);
}

inline void lower_run(char* begin, char* end) {
  letter_case_detail::convert_run<letter_case_detail::lower_word, letter_case_detail::lower_byte>(begin, end);
}

}  // namespace quillmar
