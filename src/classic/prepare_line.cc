#include "classic/prepare_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/letter_case.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar {

namespace {

// Blanks and tabs at a line's start carry no layout; a double quote there
// opens a string like any other.
bool carries_no_layout(char c) { return c == ' ' || c == '\t'; }

bool is_whole_line_comment(std::string_view line) {
  if (line.empty()) return false;
  if (line[0] == '\'') return true;
  return line.size() >= 4 && upper_char(line[0]) == 'R' && upper_char(line[1]) == 'E' && upper_char(line[2]) == 'M' &&
         line[3] == ' ';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when the text at `at` begins a statement: only blanks stand between it
// and the line's start, a ":" or a leading line number.
bool starts_statement(std::string_view line, std::size_t at) {
  while (at > 0 && line[at - 1] == ' ') --at;
  if (at == 0 || line[at - 1] == ':') return true;
  for (std::size_t i = 0; i < at; ++i) {
    if (!is_digit(line[i])) return false;
  }
  return true;
}

// The first `c` in [from, end), or `end`.
const char* find_byte(const char* from, const char* end, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// The first upper-case "REM" in [from, end), or `end`.
const char* find_rem(const char* from, const char* end) {
  for (;; ++from) {
    from = find_byte(from, end, 'R');
    if (end - from < 3) return end;
    if (from[1] == 'E' && from[2] == 'M') return from;
  }
}

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
__m128i load_sixteen(const char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }
#endif

// True when the line holds an apostrophe or an upper-case "REM". Most lines
// hold neither, and this one pass settles them. With SSE2 it tests sixteen
// positions at a time, each with the two bytes after it; the 16-byte loads
// run on past the end, where the line buffer is readable.
bool holds_comment_mark(const LineBuffer& line) {
  const char* const begin = line.data();
  const std::size_t size = line.size();
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const __m128i apostrophes = _mm_set1_epi8('\'');
  const __m128i r = _mm_set1_epi8('R');
  const __m128i e = _mm_set1_epi8('E');
  const __m128i m = _mm_set1_epi8('M');
  for (std::size_t at = 0; at < size; at += 16) {
    const char* const from = begin + at;
    const __m128i bytes = load_sixteen(from);
    const __m128i rem = _mm_and_si128(
        _mm_cmpeq_epi8(bytes, r),
        _mm_and_si128(_mm_cmpeq_epi8(load_sixteen(from + 1), e), _mm_cmpeq_epi8(load_sixteen(from + 2), m)));
    const auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, apostrophes), rem)));
    if (marks == 0) continue;
    // The first mark decides: past the end, no later one is in the text;
    // a "REM" that runs past the end leaves only its own letters after it.
    const std::size_t first = at + static_cast<std::size_t>(std::countr_zero(marks));
    return first < size && (begin[first] == '\'' || first + 3 <= size);
  }
  return false;
#else
  const char* const end = begin + size;
  for (const char* at = begin; at != end; ++at) {
    if (*at == '\'' || (*at == 'R' && end - at >= 3 && at[1] == 'E' && at[2] == 'M')) return true;
  }
  return false;
#endif
}

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// How many bytes at the line's start carry no layout meaning, sixteen at a
// time; the last load may reach past the end, where the buffer is readable.
std::size_t leading_without_layout(const LineBuffer& line) {
  if (line.empty() || !carries_no_layout(line[0])) return 0;
  const __m128i blanks = _mm_set1_epi8(' ');
  const __m128i tabs = _mm_set1_epi8('\t');
  const char* const begin = line.data();
  for (std::size_t at = 0;; at += 16) {
    const __m128i bytes = load_sixteen(begin + at);
    const __m128i without_layout = _mm_or_si128(_mm_cmpeq_epi8(bytes, blanks), _mm_cmpeq_epi8(bytes, tabs));
    // A bit above the sixteen stands for "all of them without layout".
    const unsigned others = (~static_cast<unsigned>(_mm_movemask_epi8(without_layout)) & 0xffffu) | 0x10000u;
    if (others != 0x10000u || at + 16 >= line.size()) {
      return std::min(at + static_cast<std::size_t>(std::countr_zero(others)), line.size());
    }
  }
}
#else
std::size_t leading_without_layout(const LineBuffer& line) {
  std::size_t at = 0;
  while (at < line.size() && carries_no_layout(line[at])) ++at;
  return at;
}
#endif

// Where a trailing comment begins (from 1), 0 when there is none: the first
// "'" outside double quotes, or the first upper-case "REM" outside them that
// begins a statement. Text after an unpaired double quote is inside quotes.
std::int64_t find_comment_start(std::string_view line) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* const apostrophe = find_byte(begin, end, '\'');
  const char* rem = find_rem(begin, end);
  auto position = [begin](const char* at) { return static_cast<std::int64_t>(at - begin) + 1; };

  // "REM" counts only as the first word of a statement, so PREMIUM is left alone.
  if (find_byte(begin, end, '"') == end) {
    // Without strings the comment starts at the first apostrophe or at an
    // earlier REM.
    for (; rem < apostrophe; rem = find_rem(rem + 1, end)) {
      if (starts_statement(line, static_cast<std::size_t>(rem - begin))) return position(rem);
    }
    return apostrophe == end ? 0 : position(apostrophe);
  }

  // A comment mark inside a string is text; an unpaired quote opens a string
  // that runs to the end of the line.
  bool inside_quotes = false;
  for (const char* at = begin; at != end; ++at) {
    const char c = *at;
    if (c == '"') {
      inside_quotes = !inside_quotes;
    } else if (!inside_quotes) {
      if (c == '\'') return position(at);
      if (c == 'R' && end - at >= 3 && at[1] == 'E' && at[2] == 'M' &&
          starts_statement(line, static_cast<std::size_t>(at - begin))) {
        return position(at);
      }
    }
  }
  return 0;
}

}  // namespace

LineOutcome prepare_line(LineBuffer& line, CommentAction comment_action) {
  const std::size_t stripped = leading_without_layout(line);
  if (stripped != 0) line.drop_front(stripped);

  if (is_whole_line_comment(line)) {
    switch (comment_action) {
      case CommentAction::remove: return LineOutcome::dropped;
      case CommentAction::upper: upper_run(line.data(), line.data() + line.size()); break;
      case CommentAction::lower: lower_run(line.data(), line.data() + line.size()); break;
      case CommentAction::keep: break;
    }
    return LineOutcome::comment_line;
  }

  if (comment_action == CommentAction::keep) {
    return LineOutcome::code_line;
  }
  if (!holds_comment_mark(line)) return LineOutcome::code_line;
  const std::int64_t start = find_comment_start(line);
  if (start == 0) return LineOutcome::code_line;
  // The blanks in front of the comment mark belong to the code part.
  const auto code_length = static_cast<std::size_t>(start - 1);
  if (comment_action == CommentAction::remove) {
    line.keep_front(code_length);
  } else if (comment_action == CommentAction::upper) {
    upper_run(line.data() + code_length, line.data() + line.size());
  } else {
    lower_run(line.data() + code_length, line.data() + line.size());
  }
  return LineOutcome::code_line;
}

}  // namespace quillmar
