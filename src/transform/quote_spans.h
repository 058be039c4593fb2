// Quote protection shared by the case steps: the parts of a line that lie
// outside double quotes. A double quote opens a string and the next one closes
// it; a string left open runs to the end of the line. The quotes themselves
// belong to no span.
#pragma once

#include <cstring>

#include "console/line_buffer.h"

namespace quillmar {

// Calls `visit(first, last)` for each run of bytes outside quotes, left to
// right. A line without any double quote is one run, found by a single search.
template <typename Visit>
void for_each_unquoted_span(LineBuffer& line, Visit visit) {
  char* at = line.data();
  char* const end = at + line.size();
  while (at != end) {
    auto* open = static_cast<char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
    if (open == nullptr) {
      visit(at, end);
      return;
    }
    if (open != at) visit(at, open);
    auto* close =
        static_cast<char*>(std::memchr(open + 1, '"', static_cast<std::size_t>(end - open - 1)));
    if (close == nullptr) return;
    at = close + 1;
  }
}

}  // namespace quillmar
