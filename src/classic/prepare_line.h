// The first step of every counted line: strip what carries no layout meaning
// and deal with comments.
#pragma once

#include "classic/options.h"
#include "text/line_buffer.h"

namespace quillmar {

enum class LineOutcome { dropped, comment_line, code_line };

// Strips leading blanks and tabs. A whole-line comment ("REM " in any case,
// or "'" first) is dropped or re-cased as `comment_action` says; on a code
// line the trailing comment is cut off (the blanks before it stay) or
// re-cased the same way. A trailing comment begins at the first "'" outside
// double quotes, or at the first upper-case "REM" outside them that begins a
// statement (at the line's start, or with only blanks between it and a ":"
// or a leading line number); text after an unpaired double quote is inside
// quotes.
LineOutcome prepare_line(LineBuffer& line, CommentAction comment_action);

}  // namespace quillmar
