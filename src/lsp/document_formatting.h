// A document laid out in its settings' style: whole, or a range of its lines
// at the level that the lines above give. The results are whole-line edits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_settings.h"
#include "lsp/line_edits.h"

namespace quillmar::lsp {

// The line end of the document's first line: CR LF, LF or CR; CR LF when
// it has none.
std::string_view first_line_end(std::string_view text);

// The whole document laid out.
std::string formatted_text(std::string_view text, const Settings& settings);

std::vector<LineEdit> formatting_edits(std::string_view text, const Settings& settings);

// Lines first_line to last_line (0-based, both in) laid out with the blocks
// that the lines above them leave open; no other line changes. In the modern
// style each line keeps its own line end; the classic steps, which may drop
// and cut lines, lay out the range as a whole, in the document's first line
// end, as they lay out a whole document. False when the range cannot be laid
// out on its own (a byte 26 before its end ends the classic reading).
bool range_formatting_edits(std::string_view text, std::int64_t first_line, std::int64_t last_line,
                            const Settings& settings, std::vector<LineEdit>& edits);

// What Enter at the start of line `line` (0-based) changes: the line just
// ended, above it, laid out at its level, and the blanks that start `line`
// made the indentation that its block gives it. An empty `line` is indented
// as a statement would be there.
struct EnterEdits {
  std::vector<LineEdit> ended_line;        // whole-line edits of the line above
  std::int64_t blanks = 0;                 // the count of blanks that start `line`
  std::optional<std::string> indentation;  // what replaces them, when it differs
};
bool enter_edits(std::string_view text, std::int64_t line, const Settings& settings, EnterEdits& edits);

}  // namespace quillmar::lsp
