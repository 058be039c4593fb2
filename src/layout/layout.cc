#include "layout/layout.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/open_file.h"
#include "layout/held_output.h"
#include "layout/line_reading_threads.h"
#include "layout/text_lines.h"
#include "layout/write_behind.h"

namespace quillmar {

namespace {

constexpr std::size_t modern_block_size = 1 << 18;
// With threads to spare, an input that fills its first block has its lines
// read a block ahead (line_reading_threads.h), by at most this many threads:
// four keep up with the layout itself, on one thread; the spacing about
// doubles the reading of a line, and twice as many keep up with it.
std::size_t line_readers(const ModernOptions& options) { return options.spacing == Spacing::normal ? 8 : 4; }

// A sink in `behind` that writes to `output` on a thread of its own, unless
// the system gives no more threads (a limit of its own): then none.
void write_behind_if_possible(std::optional<WriteBehind>& behind, TextSink& output) {
  try {
    behind.emplace(output, modern_block_size);
  } catch (const std::system_error&) {
  }
}

// The classic steps over one text, part after part: the blocks and the line
// count go on from one part to the next. Every line is written as its text
// and then `line_end`.
class ClassicRun {
 public:
  ClassicRun(const Options& options, std::string_view line_end, LineWatcher* watcher)
      : options_(options), line_end_(line_end), watcher_(watcher != nullptr ? *watcher : silent_) {}
  // The reader and the steps are taken into this one body, as every line
  // passes through all of them between two system calls; out of line, so
  // that every run has the same one.
  [[gnu::flatten, gnu::noinline]] void lay_out(InputFile& input, TextSink& output) {
    lay_out_lines(input, output, line_end_, options_, block_, line_count_, line_, watcher_);
  }
  std::int64_t line_count() const { return line_count_.value(); }

 private:
  const Options& options_;
  std::string_view line_end_;
  SilentWatcher silent_;
  LineWatcher& watcher_;
  BlockState block_;
  DecimalCount line_count_;
  LineBuffer line_;
};

std::int64_t lay_out_classic_file(InputFile& input, const Options& options, TextSink& output, InputRole role,
                                  LineWatcher* watcher) {
  ClassicRun run(options, "\r\n", watcher);
  run.lay_out(input, output);
  if (role == InputRole::only_copy) {
    if (input.has_cut_a_line()) fail(FailureCode::line_over_limit);
    if (input.text_follows_end_mark()) fail(FailureCode::text_after_end_mark);
  }
  return run.line_count();
}

// A block found left open takes its step off lines laid out before it is
// found, so the output is held (held_output.h) and passes on at each point
// that settles it.
std::int64_t lay_out_modern_descriptor(int input_fd, const ModernOptions& options, TextSink& output,
                                       DiagnosticSink* diagnostics, LayoutThreads threads) {
  auto block = std::make_unique_for_overwrite<char[]>(modern_block_size);
  std::size_t got = read_some(input_fd, block.get(), modern_block_size);
  // A large input with threads to spare: the lines of each block are read on
  // other threads while the layout lays out the block before, and the output
  // is written on a thread of its own where it may be.
  const bool ahead = threads.count > 1 && got == modern_block_size;
  auto next = ahead ? std::make_unique_for_overwrite<char[]>(modern_block_size) : nullptr;
  std::optional<WriteBehind> behind;
  // Declared after the blocks, so that its threads are done with them
  // before they go.
  std::optional<LineReadingThreads> readers;
  if (ahead) {
    if (threads.write_behind) write_behind_if_possible(behind, output);
    try {
      readers.emplace(std::min(threads.count - 1, line_readers(options)), options);
    } catch (const std::system_error&) {
      // No more threads to be had: this one reads the lines too.
    }
  }
  HeldOutput held(options, behind ? static_cast<TextSink&>(*behind) : output);
  ModernLayout layout(options, held, diagnostics);
  if (readers) {
    readers->start({block.get(), got});
    while (got != 0) {
      const std::size_t next_got = read_some(input_fd, next.get(), modern_block_size);
      LineReadings readings = readers->wait();
      if (next_got != 0) readers->start({next.get(), next_got});
      layout.feed({block.get(), got}, readings);
      held.pass_on(layout);
      throw_if_interrupted();
      std::swap(block, next);
      got = next_got;
    }
  } else {
    for (; got != 0; got = read_some(input_fd, block.get(), modern_block_size)) {
      layout.feed({block.get(), got});
      held.pass_on(layout);
      throw_if_interrupted();
    }
  }
  layout.finish();
  held.pass_on(layout);
  if (behind) behind->finish();
  return layout.line_count();
}

std::int64_t lay_out_modern_file(InputFile& input, const ModernOptions& options, TextSink& output) {
  HeldOutput held(options, output);
  ModernLayout layout(options, held, nullptr);
  for (std::string_view block = input.read_block(); !block.empty(); block = input.read_block()) {
    layout.feed(block);
    held.pass_on(layout);
    throw_if_interrupted();
  }
  layout.finish();
  held.pass_on(layout);
  return layout.line_count();
}

// A text in memory is laid out into memory, and rewritten there if a block
// was left open.
std::int64_t lay_out_modern_text(std::string_view text, const ModernOptions& options, TextSink& output,
                                 DiagnosticSink* diagnostics, bool undo_left_open = true) {
  StringSink laid_out(text.size() + text.size() / 4);
  ModernLayout layout(options, laid_out, diagnostics);
  layout.feed(text);
  layout.finish();
  if (!undo_left_open || layout.left_open().empty()) {
    output.write(laid_out.text);
  } else {
    rewrite_left_open(laid_out.text, layout.left_open(), options, output);
  }
  return layout.line_count();
}

bool lay_out_classic_range(std::string_view above, std::string_view range, const Options& options, TextSink& output,
                           std::string_view line_end) {
  if (above.find('\x1a') != std::string_view::npos || range.find('\x1a') != std::string_view::npos) return false;
  ClassicRun run(options, line_end, nullptr);
  // The lines above are laid out only for the blocks and the count they leave.
  StringSink laid_out(above.size() + range.size());
  InputFile above_lines(above);
  run.lay_out(above_lines, laid_out);
  const std::size_t range_start = laid_out.text.size();
  InputFile range_lines(range);
  run.lay_out(range_lines, laid_out);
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
  StringSink laid_out(prefix.size() + prefix.size() / 4);
  // The blocks open at the range's end may close below it: none is undone.
  lay_out_modern_text(prefix, options, laid_out, nullptr, false);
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

std::int64_t lay_out_descriptor(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                                InputRole role, LayoutThreads threads) {
  if (settings.style == Style::classic) {
    // Nobody counts these reads, as the dialogue's are counted: large blocks.
    InputFile input{duplicate_descriptor(input_fd, OpenMode::reading), large_read_block_size};
    // With a thread to spare, the output is written on it.
    std::optional<WriteBehind> behind;
    if (threads.count > 1 && threads.write_behind) write_behind_if_possible(behind, output);
    const std::int64_t lines =
        lay_out_classic_file(input, settings.classic, behind ? static_cast<TextSink&>(*behind) : output, role, nullptr);
    if (behind) behind->finish();
    return lines;
  }
  return lay_out_modern_descriptor(input_fd, settings.modern, output, diagnostics, threads);
}

std::int64_t lay_out_bytes(std::string_view bytes, const Settings& settings, TextSink& output,
                           DiagnosticSink* diagnostics, InputRole role) {
  if (settings.style == Style::classic) {
    InputFile input(bytes);
    return lay_out_classic_file(input, settings.classic, output, role, nullptr);
  }
  return lay_out_modern_text(bytes, settings.modern, output, diagnostics);
}

std::int64_t lay_out_input_file(InputFile& input, const Settings& settings, TextSink& output, LineWatcher* watcher) {
  if (settings.style == Style::classic) {
    return lay_out_classic_file(input, settings.classic, output, InputRole::source, watcher);
  }
  return lay_out_modern_file(input, settings.modern, output);
}

std::int64_t lay_out_text(std::string_view text, const Settings& settings, TextSink& output,
                          DiagnosticSink* diagnostics, std::string_view classic_line_end) {
  if (settings.style == Style::modern) return lay_out_modern_text(text, settings.modern, output, diagnostics);
  const std::string_view rest = text.substr(std::min(text.size(), text.find('\x1a')));
  text.remove_suffix(rest.size());
  InputFile input(text);
  ClassicRun run(settings.classic, classic_line_end, nullptr);
  run.lay_out(input, output);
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
