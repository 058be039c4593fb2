#include "layout/layout.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "classic/line_loop.h"
#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/open_file.h"
#include "files/text_file.h"
#include "layout/output_sinks.h"
#include "layout/text_lines.h"

namespace quillmar {

namespace {

constexpr std::size_t modern_block_size = 1 << 18;

// The classic steps over one text, part after part: the blocks and the line
// count go on from one part to the next.
class ClassicRun {
 public:
  explicit ClassicRun(const Options& options) : options_(options) {}
  void lay_out(InputFile& input, LineSink& output) {
    lay_out_lines(input, output, options_, block_, line_count_, line_, watcher_);
  }
  long line_count() const { return line_count_.value(); }

 private:
  const Options& options_;
  BlockState block_;
  DecimalCount line_count_;
  LineBuffer line_;
  SilentWatcher watcher_;
};

long lay_out_classic_descriptor(int input_fd, const Options& options, TextSink& output, InputRole role) {
  InputFile input{duplicate_descriptor(input_fd, OpenMode::reading)};
  LinesAsBytes lines(output);
  ClassicRun run(options);
  run.lay_out(input, lines);
  if (role == InputRole::only_copy) {
    if (input.has_cut_a_line()) fail(FailureCode::line_over_limit);
    if (input.text_follows_end_mark()) fail(FailureCode::text_after_end_mark);
  }
  return run.line_count();
}

long lay_out_modern_descriptor(int input_fd, const ModernOptions& options, TextSink& output,
                               DiagnosticSink* diagnostics) {
  ModernLayout layout(options, output, diagnostics);
  const auto block = std::make_unique_for_overwrite<char[]>(modern_block_size);
  while (const std::size_t got = read_some(input_fd, block.get(), modern_block_size)) {
    layout.feed({block.get(), got});
    throw_if_interrupted();
  }
  layout.finish();
  return layout.line_count();
}

long lay_out_modern_text(std::string_view text, const ModernOptions& options, TextSink& output,
                         DiagnosticSink* diagnostics) {
  ModernLayout layout(options, output, diagnostics);
  layout.feed(text);
  layout.finish();
  return layout.line_count();
}

bool lay_out_classic_range(std::string_view above, std::string_view range, const Options& options, TextSink& output,
                           std::string_view line_end) {
  if (above.find('\x1a') != std::string_view::npos || range.find('\x1a') != std::string_view::npos) return false;
  ClassicRun run(options);
  // The lines above are laid out only for the blocks and the count they leave.
  StringOutput laid_out(above.size() + range.size());
  LinesAsBytes lines(laid_out, line_end);
  InputFile above_lines(above);
  run.lay_out(above_lines, lines);
  const std::size_t range_start = laid_out.text.size();
  InputFile range_lines(range);
  run.lay_out(range_lines, lines);
  std::string_view after = std::string_view(laid_out.text).substr(range_start);
  const std::vector<std::string_view> input_lines = split_lines(range);
  if (!input_lines.empty() && line_end_of(input_lines.back()).empty()) {
    after.remove_suffix(line_end_of(after).size());
  }
  output.write(after);
  return true;
}

// The text up to the range's end, laid out line for line: its last lines
// are the range's, at the level of everything above; each keeps its own
// line end.
bool lay_out_modern_range(std::string_view text, std::size_t begin, std::size_t end, ModernOptions options,
                          TextSink& output) {
  options.keep_every_line = true;
  options.line_ends = LineEnding::lf;
  const std::string_view prefix = text.substr(0, end);
  StringOutput laid_out(prefix.size() + prefix.size() / 4);
  lay_out_modern_text(prefix, options, laid_out, nullptr);
  const std::vector<std::string_view> old_lines = split_lines(prefix);
  const std::vector<std::string_view> new_lines = split_lines(laid_out.text);
  if (new_lines.size() != old_lines.size()) return false;
  const std::size_t first = split_lines(text.substr(0, begin)).size();
  std::string after;
  for (std::size_t i = first; i < old_lines.size(); ++i) {
    std::string_view new_line = new_lines[i];
    new_line.remove_suffix(line_end_of(new_line).size());
    after += new_line;
    after += line_end_of(old_lines[i]);
  }
  output.write(after);
  return true;
}

}  // namespace

long lay_out_descriptor(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                        InputRole role) {
  if (settings.style == Style::classic) return lay_out_classic_descriptor(input_fd, settings.classic, output, role);
  return lay_out_modern_descriptor(input_fd, settings.modern, output, diagnostics);
}

long lay_out_text(std::string_view text, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                  std::string_view classic_line_end) {
  if (settings.style == Style::modern) return lay_out_modern_text(text, settings.modern, output, diagnostics);
  const std::string_view rest = text.substr(std::min(text.size(), text.find('\x1a')));
  text.remove_suffix(rest.size());
  InputFile input(text);
  LinesAsBytes lines(output, classic_line_end);
  ClassicRun run(settings.classic);
  run.lay_out(input, lines);
  output.write(rest);
  return run.line_count();
}

bool lay_out_range(std::string_view text, std::size_t begin, std::size_t end, const Settings& settings,
                   TextSink& output, std::string_view classic_line_end) {
  if (settings.style == Style::modern) return lay_out_modern_range(text, begin, end, settings.modern, output);
  return lay_out_classic_range(text.substr(0, begin), text.substr(begin, end - begin), settings.classic, output,
                               classic_line_end);
}

}  // namespace quillmar
