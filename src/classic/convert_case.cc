#include "classic/convert_case.h"

#include "classic/quote_spans.h"
#include "text/letter_case.h"

namespace quillmar {

namespace {

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// Flips the letters from `first` (a or A) sixteen bytes at a time while no double quote
// has come, which settles most lines in one pass; from the first sixteen bytes with a
// quote on, the walk of the spans outside quotes takes over.
void flip_case_outside_quotes(LineBuffer& line, char first) {
  using letter_case_detail::case_bits_in_range;
  using letter_case_detail::first_bytes;
  char* at = line.data();
  char* const end = at + line.size();
  const __m128i quotes = _mm_set1_epi8('"');
  for (; at < end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quotes)) != 0) break;  // perhaps past the end
    __m128i flips = case_bits_in_range(bytes, first);
    if (end - at < 16) flips = _mm_and_si128(flips, first_bytes(end - at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_xor_si128(bytes, flips));
  }
  if (at < end) {
    for_each_unquoted_span(at, end,
                           [first](char* from, char* to) { letter_case_detail::flip_case_in_line(from, to, first); });
  }
}
#endif

}  // namespace

void convert_code_case(LineBuffer& line, CodeCase code_case) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  if (code_case == CodeCase::upper) {
    flip_case_outside_quotes(line, 'a');
  } else if (code_case == CodeCase::lower) {
    flip_case_outside_quotes(line, 'A');
  }
#else
  if (code_case == CodeCase::upper) {
    for_each_unquoted_span(line, [](char* first, char* last) { upper_run(first, last); });
  } else if (code_case == CodeCase::lower) {
    for_each_unquoted_span(line, [](char* first, char* last) { lower_run(first, last); });
  }
#endif
}

}  // namespace quillmar
