#pragma once

// Finding the next byte of a few kinds in a line. Most of a line is ordinary
// bytes that decide nothing, so they are passed over 16 at a time where the
// processor can compare them so; a plain loop does the same elsewhere.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar {

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// A mask of the bytes among the 16 at `at` that equal one of `stops`.
template <char... stops>
inline unsigned stops_among_16(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(stops)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// The first byte at or after `i` that is one of `stops`, or text.size().
template <char... stops>
inline std::size_t find_first_stop(std::string_view text, std::size_t i) {
  const std::size_t size = text.size();
  const char* data = text.data();
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  for (; i + 16 <= size; i += 16) {
    const unsigned mask = stops_among_16<stops...>(data + i);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < size; ++i) {
    const char c = data[i];
    if (((c == stops) || ...)) return i;
  }
  return size;
}

// The first byte at or after `i` and before `end` (at most text.size())
// that is one of `stops`, or `end`. The bytes of `text` past `end` may be
// read (never past its size), so that a short range too is looked at 16
// bytes at a time.
template <char... stops>
inline std::size_t find_first_stop_before(std::string_view text, std::size_t i, std::size_t end) {
  const char* data = text.data();
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  for (; i < end && i + 16 <= text.size(); i += 16) {
    const unsigned mask = stops_among_16<stops...>(data + i);
    if (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      return at < end ? at : end;
    }
  }
#endif
  for (; i < end; ++i) {
    const char c = data[i];
    if (((c == stops) || ...)) return i;
  }
  return end < i ? end : i;
}

// The first byte at or after `i` that is no blank or tab, or text.size().
// Indentation is often many blanks, so they too are passed over 16 at a time.
inline std::size_t skip_blanks(std::string_view text, std::size_t i) {
  const std::size_t size = text.size();
  const char* data = text.data();
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  for (; i + 16 <= size; i += 16) {
    const unsigned others = ~stops_among_16<' ', '\t'>(data + i) & 0xFFFFu;
    if (others != 0) return i + static_cast<std::size_t>(__builtin_ctz(others));
  }
#endif
  while (i < size && (data[i] == ' ' || data[i] == '\t')) ++i;
  return i;
}

// Whether a byte from `low` to `high` (both below 0x80) stands in `text`.
template <char low, char high>
inline bool holds_byte_between(std::string_view text) {
  static_assert(low > 0 && high > low);
  const std::size_t size = text.size();
  const char* data = text.data();
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  // Signed comparisons: bytes from 0x80 up are below `low`.
  const __m128i below = _mm_set1_epi8(static_cast<char>(low - 1));
  const __m128i above = _mm_set1_epi8(static_cast<char>(high + 1));
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i in = _mm_and_si128(_mm_cmpgt_epi8(bytes, below), _mm_cmplt_epi8(bytes, above));
    if (_mm_movemask_epi8(in) != 0) return true;
  }
#endif
  for (; i < size; ++i) {
    if (data[i] >= low && data[i] <= high) return true;
  }
  return false;
}

// The first byte at or after `i` that ends a line (CR or LF), or text.size().
inline std::size_t find_line_end(std::string_view text, std::size_t i) { return find_first_stop<'\r', '\n'>(text, i); }

}  // namespace quillmar
