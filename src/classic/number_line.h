// The last step of a written line: its bracketed number, then the write.
#pragma once

#include "text/decimal_count.h"
#include "text/line_buffer.h"
#include "files/line_sink.h"

namespace quillmar {

// "[" + number text + "]" + blanks, so the text starts in column 8 up to 999.
Text number_prefix(long line_count);

// A line that only its number would push past the text limit is written without it.
void number_and_write_line(LineBuffer& line, bool number_lines, const DecimalCount& line_count,
                           LineSink& output);

}  // namespace quillmar
