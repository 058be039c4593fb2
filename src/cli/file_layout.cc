/*
 * Reads a descriptor to the end of its text through one of two layouts and passes the result to
 * the caller's sink. The classic path runs a line loop and the modern path feeds raw blocks; both
 * return their line count. The role matters only to the classic path, the diagnostics only to the
 * modern one.
 */
#include "cli/file_layout.h"

#include <memory>

#include "classic/line_loop.h"
#include "cli/byte_output.h"
#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/open_file.h"
#include "files/text_file.h"

namespace quillmar {

namespace {

constexpr std::size_t modern_block_size = 1 << 18;

long lay_out_classic(int input_fd, const Options& options, TextSink& output, InputRole role) {
  InputFile input{duplicate_descriptor(input_fd, OpenMode::reading)};
  LinesAsBytes lines(output);
  BlockState block;
  DecimalCount line_count;
  LineBuffer line;
  SilentWatcher watcher;
  lay_out_lines(input, lines, options, block, line_count, line, watcher);
  // These flags are known only after the loop, so output may already hold text when this fails; a
  // cut line is reported ahead of text after the end mark.
  if (role == InputRole::only_copy) {
    if (input.has_cut_a_line()) fail(FailureCode::line_over_limit);
    if (input.text_follows_end_mark()) fail(FailureCode::text_after_end_mark);
  }
  return line_count.value();
}

long lay_out_modern_bytes(int input_fd, const ModernOptions& options, TextSink& output, DiagnosticSink* diagnostics) {
  ModernLayout layout(options, output, diagnostics);
  const auto block = std::make_unique_for_overwrite<char[]>(modern_block_size);
  // A read may fill only part of the block, so just the bytes got are fed; zero ends the loop.
  while (const std::size_t got = read_some(input_fd, block.get(), modern_block_size)) {
    layout.feed({block.get(), got});
    throw_if_interrupted();
  }
  layout.finish();
  return layout.line_count();
}

}  // namespace

void lay_out_descriptor(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                        long* line_count, InputRole role) {
  const long lines = settings.style == Style::classic
                         ? lay_out_classic(input_fd, settings.classic, output, role)
                         : lay_out_modern_bytes(input_fd, settings.modern, output, diagnostics);
  // Not reached when a layout throws, which leaves the caller's count as it was.
  if (line_count != nullptr) *line_count = lines;
}

}  // namespace quillmar
