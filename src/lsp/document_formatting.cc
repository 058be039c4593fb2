#include "lsp/document_formatting.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "lsp/classic_text.h"
#include "modern/modern_layout.h"

namespace quillmar::lsp {

namespace {

std::string_view line_end_of(std::string_view line) {
  if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n") return line.substr(line.size() - 2);
  if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) return line.substr(line.size() - 1);
  return {};
}

}  // namespace

std::string_view first_line_end(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string formatted_text(std::string_view text, const Settings& settings) {
  if (settings.style == Style::classic) return lay_out_classic(text, settings.classic, first_line_end(text));
  ModernOptions options = settings.modern;
  options.line_ends = LineEnding::as_input;
  return lay_out_modern(text, options);
}

std::vector<LineEdit> formatting_edits(std::string_view text, const Settings& settings) {
  return line_edits(text, formatted_text(text, settings));
}

bool range_formatting_edits(std::string_view text, long first_line, long last_line, const Settings& settings,
                            std::vector<LineEdit>& edits) {
  edits.clear();
  const std::vector<std::string_view> lines = split_lines(text);
  const long count = static_cast<long>(lines.size());
  first_line = std::max(0L, first_line);
  last_line = std::min(count - 1, last_line);
  if (first_line > last_line) return true;
  const std::string_view last = lines[static_cast<std::size_t>(last_line)];
  const std::size_t prefix_end = static_cast<std::size_t>(last.data() + last.size() - text.data());
  const std::size_t range_begin =
      static_cast<std::size_t>(lines[static_cast<std::size_t>(first_line)].data() - text.data());
  const std::string_view range = text.substr(range_begin, prefix_end - range_begin);

  std::string after;
  if (settings.style == Style::classic) {
    // The classic steps may drop lines (empty ones, removed comments) and cut
    // long ones, so the range is laid out as a whole and replaces its lines.
    std::optional<std::string> laid_out =
        lay_out_classic_range(text.substr(0, range_begin), range, settings.classic, first_line_end(text));
    if (!laid_out) return false;
    after = std::move(*laid_out);
    // A last line without a line end keeps it so.
    if (line_end_of(last).empty()) after.resize(after.size() - line_end_of(after).size());
  } else {
    // The text up to the range's end, laid out line for line: its last lines
    // are the range's, at the level of everything above; each keeps its own
    // line end.
    ModernOptions options = settings.modern;
    options.keep_every_line = true;
    options.line_ends = LineEnding::lf;
    const std::string laid_out = lay_out_modern(text.substr(0, prefix_end), options);
    const std::vector<std::string_view> new_lines = split_lines(laid_out);
    if (static_cast<long>(new_lines.size()) != last_line + 1) return false;
    for (long i = first_line; i <= last_line; ++i) {
      std::string_view new_line = new_lines[static_cast<std::size_t>(i)];
      new_line.remove_suffix(line_end_of(new_line).size());
      after += new_line;
      after += line_end_of(lines[static_cast<std::size_t>(i)]);
    }
  }
  edits = line_edits(range, after);
  for (LineEdit& edit : edits) {
    edit.first_line += first_line;
    edit.end_line += first_line;
  }
  return true;
}

std::vector<Diagnostic> structure_diagnostics(std::string_view text) {
  std::vector<Diagnostic> diagnostics;
  lay_out_modern(text, ModernOptions{}, &diagnostics);
  return diagnostics;
}

}  // namespace quillmar::lsp
