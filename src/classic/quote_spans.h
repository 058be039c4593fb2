// Quote protection shared by the case steps: the parts of a line that lie
// outside double quotes. A double quote opens a string and the next one closes
// it; a string left open runs to the end of the line. The quotes themselves
// belong to no span.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

#include "text/line_buffer.h"

namespace quillmar {

// The first double quote in [at, end), or `end`. The range lies in a line
// buffer, so with SSE2 it is searched sixteen bytes at a time, the last 16-byte load
// reaching past the end.
inline char* find_quote(char* at, char* end) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const __m128i quotes = _mm_set1_epi8('"');
  for (; at < end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quotes)));
    if (found != 0) return std::min(at + std::countr_zero(found), end);
  }
  return end;
#else
  auto* found = static_cast<char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
  return found == nullptr ? end : found;
#endif
}

// Calls `visit(first, last)` for each run of bytes outside quotes, left to
// right. A line without any double quote is one run, found by a single search.
// The same from `at`, outside quotes, to `end`.
template <typename Visit>
void for_each_unquoted_span(char* at, char* const end, Visit visit) {
  while (at != end) {
    char* const open = find_quote(at, end);
    if (open == end) {
      visit(at, end);
      return;
    }
    if (open != at) visit(at, open);
    char* const close = find_quote(open + 1, end);
    if (close == end) return;
    at = close + 1;
  }
}

template <typename Visit>
void for_each_unquoted_span(LineBuffer& line, Visit visit) {
  for_each_unquoted_span(line.data(), line.data() + line.size(), visit);
}

}  // namespace quillmar
