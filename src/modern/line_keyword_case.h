#pragma once

// The keyword case of a line that the layout copies straight from its bytes
// (see ordinary_line.h): the letters of its reserved words set in the copy.

#include <string_view>

#include "modern/lexical_core.h"
#include "modern/modern_options.h"

namespace quillmar {

// Sets the letters of the reserved words of an ordinary line, whose bytes
// from line.statement_begin to line.content_end were copied to `copy`:
// outside strings and comments, and not the items of DATA.
void set_ordinary_line_case(std::string_view text, const PhysicalLine& line, char* copy, KeywordCase letter_case);

// The same, reading the line token by token as the statement scanner
// does: the reading that title case takes, and the one the faster reading
// of upper and lower case is held to.
void set_ordinary_line_case_by_tokens(std::string_view text, const PhysicalLine& line, char* copy,
                                      KeywordCase letter_case);

}  // namespace quillmar
