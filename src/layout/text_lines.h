// The lines of a text in memory as an editor counts them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "modern/byte_search.h"

namespace quillmar {

// The lines of `text`, each with its line end (LF, CR LF or a lone CR); the
// last may have none. An empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// The line end that `line` ends with: CR LF, LF, CR, or none.
std::string_view line_end_of(std::string_view line);

// Where the next line starts after the line end (CR, LF or CR LF) that
// begins at `end` in `text`.
inline std::size_t line_start_after(std::string_view text, std::size_t end) {
  return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// The start of the first line after the one that `at` stands in; the
// text's end when none follows.
inline std::size_t next_line_start(std::string_view text, std::size_t at) {
  const std::size_t end = find_line_end(text, at);
  return end == text.size() ? end : line_start_after(text, end);
}

}  // namespace quillmar
