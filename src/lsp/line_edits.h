// The whole-line edits that turn a document's text into its layout: each
// replaces a run of the old lines (with their line ends) by new lines.
// Lines that stay as they are are left out, and neighbouring changed lines
// make one edit, so an editor keeps its marks and folds on the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/text_lines.h"

namespace quillmar::lsp {

struct LineEdit {
  std::int64_t first_line = 0;  // 0-based line of `before` where the replaced run starts
  std::int64_t end_line = 0;    // the line after the run: equal to first_line for an insertion
  std::string text;             // the new lines, each with its line end
};

// The edits from `before` to `after`, in order, none overlapping. Lines are
// paired by their text without the blanks at their ends and without letter
// case, since that is what a layout changes; a paired line whose text differs
// is replaced.
std::vector<LineEdit> line_edits(std::string_view before, std::string_view after);

// `edits` applied to `before`: what the client's buffer becomes.
std::string apply_line_edits(std::string_view before, const std::vector<LineEdit>& edits);

}  // namespace quillmar::lsp
