// A document laid out in its settings' style: whole, or a range of its lines
// at the level that the lines above give. The results are whole-line edits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lsp/document_settings.h"
#include "lsp/line_edits.h"
#include "modern/diagnostic.h"

namespace quillmar::lsp {

// The line end of the document's first line: CR LF, LF or CR; CR LF when
// it has none.
std::string_view first_line_end(std::string_view text);

// The whole document laid out.
std::string formatted_text(std::string_view text, const DocumentSettings& settings,
                           const FormattingOptions& formatting);

std::vector<LineEdit> formatting_edits(std::string_view text, const DocumentSettings& settings,
                                       const FormattingOptions& formatting);

// Lines first_line to last_line (0-based, both in) laid out with the blocks
// that the lines above them leave open; no other line changes, and each
// keeps its own line end. Only the modern style lays out ranges: false for
// the classic one, whose steps drop empty lines.
bool range_formatting_edits(std::string_view text, long first_line, long last_line,
                            const DocumentSettings& settings, const FormattingOptions& formatting,
                            std::vector<LineEdit>& edits);

// The structure faults of the document, by the modern layout's rules.
std::vector<Diagnostic> structure_diagnostics(std::string_view text);

}  // namespace quillmar::lsp
