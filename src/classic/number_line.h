// The last step of a written line: its bracketed number, then the write.
#pragma once

#include <string_view>

#include "text/line_buffer.h"
#include "text/text_sink.h"

namespace quillmar {

// Puts "[" + `count_text` (the line count's number text) + "]" and blanks in
// front of the line, so that the text starts in column 8 up to line 999, and
// writes it and then `line_end`, as two writes. An empty line stays bare; a
// line that only its number would push past the text limit is written
// without it.
void number_and_write_line(LineBuffer& line, bool number_lines, std::string_view count_text, TextSink& output,
                           std::string_view line_end);

}  // namespace quillmar
