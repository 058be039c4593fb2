// Case changes over runs of bytes, sixteen bytes at a time with SSE2 and
// eight at a time otherwise: the hot loops of case conversion. Only a-z and A-Z ever change; every other byte, those
// from 128 up included, stays.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/text.h"

#if defined(__SSE2__)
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

#if defined(__SSE2__)
// The case bit (0x20) of every byte of `x` in [first, first + 25]: moved to
// the bottom of the signed range, those bytes are the only ones below
// -128 + 26 (bytes from 128 up land above it).
inline __m128i case_bits_in_range(__m128i x, char first) {
  const __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(128 - first)));
  const __m128i inside = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  return _mm_and_si128(inside, _mm_set1_epi8(0x20));
}

// Flips the case bit of the letters from `first` (a or A) in a run of at
// least sixteen bytes, sixteen at a time, the last block overlapping the one
// before (a second flip never happens: a changed letter is out of range).
inline void flip_case_run(char* begin, char* end, char first) {
  auto flip_at = [first](char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                     _mm_xor_si128(bytes, case_bits_in_range(bytes, first)));
  };
  for (; end - begin > 16; begin += 16) flip_at(begin);
  flip_at(end - 16);
}
#endif

// Applies `convert` to the run word by word. The change is idempotent, so a
// run of eight bytes or more ends with one word that overlaps the one before.
template <std::uint64_t (*convert)(std::uint64_t), char (*convert_char)(char)>
void convert_run(char* begin, char* end) {
  const auto size = static_cast<std::size_t>(end - begin);
#if defined(__SSE2__)
  if (size >= 16) {
    flip_case_run(begin, end, convert == upper_word ? 'a' : 'A');
    return;
  }
#endif
  if (size < 8) {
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
}

constexpr char upper_byte(char c) { return upper_char(c); }
constexpr char lower_byte(char c) { return lower_char(c); }

}  // namespace letter_case_detail

inline void upper_run(char* begin, char* end) {
  letter_case_detail::convert_run<letter_case_detail::upper_word, letter_case_detail::upper_byte>(
      begin, end);
}

inline void lower_run(char* begin, char* end) {
  letter_case_detail::convert_run<letter_case_detail::lower_word, letter_case_detail::lower_byte>(
      begin, end);
}

}  // namespace quillmar
