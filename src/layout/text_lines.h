// The lines of a text in memory as an editor counts them.
#pragma once

#include <string_view>
#include <vector>

namespace quillmar {

// The lines of `text`, each with its line end (LF, CR LF or a lone CR); the
// last may have none. An empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// The line end that `line` ends with: CR LF, LF, CR, or none.
std::string_view line_end_of(std::string_view line);

}  // namespace quillmar
