/*
 * Turns layouts into edits for an editor: the document or a range of it is laid out into a string,
 * which line_edits compares with the old text. The range and Enter edits go through lay_out_range,
 * so that blocks opened above count though only the asked lines come out. Both give false when
 * that range cannot be laid out on its own.
 */
#include "lsp/document_formatting.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "layout/layout.h"
#include "text/text_sink.h"

namespace quillmar::lsp {

std::string_view first_line_end(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string formatted_text(std::string_view text, const Settings& settings) {
  Settings whole = settings;
  // Overrides the line ends chosen in the settings, on a copy, so that the modern style keeps
  // those of the document.
  whole.modern.line_ends = LineEnding::as_input;
  StringSink output(text.size() + text.size() / 4);
  lay_out_text(text, whole, output, nullptr, first_line_end(text));
  return std::move(output.text);
}

std::vector<LineEdit> formatting_edits(std::string_view text, const Settings& settings) {
  return line_edits(text, formatted_text(text, settings));
}

bool range_formatting_edits(std::string_view text, std::int64_t first_line, std::int64_t last_line,
                            const Settings& settings, std::vector<LineEdit>& edits) {
  edits.clear();
  const std::vector<std::string_view> lines = split_lines(text);
  const std::int64_t count = static_cast<std::int64_t>(lines.size());
  first_line = std::max(std::int64_t{0}, first_line);
  last_line = std::min(count - 1, last_line);
  // Both ends are inclusive and clamped; an empty text makes last_line -1 and leaves here with no
  // edits.
  if (first_line > last_line) return true;
  const std::string_view last = lines[static_cast<std::size_t>(last_line)];
  // The lines are views into text, so pointer differences are byte offsets in it.
  const std::size_t prefix_end = static_cast<std::size_t>(last.data() + last.size() - text.data());
  const std::size_t range_begin =
      static_cast<std::size_t>(lines[static_cast<std::size_t>(first_line)].data() - text.data());
  const std::string_view range = text.substr(range_begin, prefix_end - range_begin);

  StringSink after;
  if (!lay_out_range(text, range_begin, prefix_end, settings, after, first_line_end(text))) return false;
  edits = line_edits(range, after.text);
  for (LineEdit& edit : edits) {
    edit.first_line += first_line;
    edit.end_line += first_line;
  }
  return true;
}

namespace {

// The blanks at the start of `line`.
std::size_t leading_blanks(std::string_view line) {
  const std::size_t end = line.find_first_not_of(" \t");
  return end == std::string_view::npos ? line.size() : end;
}

}  // namespace

bool enter_edits(std::string_view text, std::int64_t line, const Settings& settings, EnterEdits& edits) {
  edits = EnterEdits{};
  const std::vector<std::string_view> lines = split_lines(text);
  const std::int64_t count = static_cast<std::int64_t>(lines.size());
  // line may equal count: the empty line after a final line end is not among the split lines.
  if (line < 0 || line > count) return true;
  if (line > 0 && !range_formatting_edits(text, line - 1, line - 1, settings, edits.ended_line)) return false;

  // The new line after the text above it, alone: its blocks come from above.
  const std::string_view current = line < count ? lines[static_cast<std::size_t>(line)] : std::string_view();
  const std::string_view content = current.substr(0, current.size() - line_end_of(current).size());
  edits.blanks = static_cast<std::int64_t>(leading_blanks(content));
  const std::string_view statement = content.substr(static_cast<std::size_t>(edits.blanks));
  const std::size_t begin = line < count ? static_cast<std::size_t>(current.data() - text.data()) : text.size();
  std::string probe(text.substr(0, begin));
  // The classic steps drop an empty line, which would show no indentation, so a statement stands
  // in for it; only the blanks laid out before it are used.
  probe += statement.empty() ? std::string_view("PRINT") : statement;
  StringSink laid_out;
  if (!lay_out_range(probe, begin, probe.size(), settings, laid_out, first_line_end(text))) return false;
  std::string indentation = laid_out.text.substr(0, leading_blanks(laid_out.text));
  // With two blanks there and four laid out, indentation becomes the four; when they agree it is
  // left as it was.
  if (indentation != content.substr(0, static_cast<std::size_t>(edits.blanks)))
    edits.indentation = std::move(indentation);
  return true;
}

}  // namespace quillmar::lsp
