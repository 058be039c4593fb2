// The first step of every counted line: strip what carries no layout meaning
// and deal with comments.
#pragma once

#include <string_view>

#include "classic/options.h"
#include "text/line_buffer.h"

namespace quillmar {

enum class LineOutcome { dropped, comment_line, code_line };

// Strips leading blanks and tabs. A whole-line comment ("REM "
// in any case, or "'" first) is dropped or re-cased by `comment_action` (-1
// drop, 1 upper, 2 lower); on a code line the trailing comment is cut off
// (the blanks before it stay) or re-cased the same way.
LineOutcome prepare_line(LineBuffer& line, CommentAction comment_action);

// Position (from 1) where a trailing comment begins, 0 when there is none:
// the first "'" outside double quotes, or the first upper-case "REM" outside
// them that begins a statement (at the line's start, or with only blanks
// between it and a ":" or a leading line number). Text after an unpaired
// double quote is inside quotes.
long comment_start(std::string_view line);

}  // namespace quillmar
