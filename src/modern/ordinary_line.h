#pragma once

// Most physical lines of a program decide nothing about its blocks: the
// first word of each of their statements opens and closes nothing, and no
// `_` continues them. Such a line is laid out by copying it with new
// indentation, so the layout reads it in one pass instead of splitting it
// into tokens. Every other line (block keywords, continuations, the start of
// a region left alone) is left to the statement scanner.

#include <cstddef>
#include <string_view>

#include "modern/modern_options.h"
#include "modern/statement_scanner.h"

namespace quillmar {

// Reads the physical line at the start of `text` into `line` (offsets from
// text.data()), when it is an ordinary line (blank ones included) whose end
// is in `text`. False leaves the line to the statement scanner.
bool read_ordinary_line(std::string_view text, PhysicalLine& line);

// Sets the letters of the reserved words of an ordinary line, whose bytes
// from line.statement_begin to line.content_end were copied to `copy`:
// outside strings and comments, and not the items of DATA.
void set_ordinary_line_case(std::string_view text, const PhysicalLine& line, char* copy, KeywordCase letter_case);

}  // namespace quillmar
