#include "run/main_loop.h"

#include <array>
#include <cstring>

#include "console/failure.h"
#include "console/signals.h"
#include "run/endings.h"
#include "transform/convert_case.h"
#include "transform/number_line.h"
#include "transform/prepare_line.h"
#include "transform/raise_initials.h"

namespace quillmar {

namespace {

// Composes label and count without a heap allocation: this runs for every line.
void show_count(Run& run, std::string_view label) {
  std::array<char, 64> text;
  std::memcpy(text.data(), label.data(), label.size());
  const Text count = number_text(run.line_count);
  std::memcpy(text.data() + label.size(), count.data(), count.size());
  run.screen.move_cursor(run.progress_row, 1);
  run.screen.write_text(std::string_view(text.data(), label.size() + count.size()));
  run.screen.end_row();
}

}  // namespace

void show_progress(Run& run) {
  show_count(run, "Line : ");
  run.terminal.screen_changed(run.screen);
}

void show_summary(Run& run) { show_count(run, "Lines Processed : "); }

void process_lines(Run& run) {
  InputFile& input = run.files.input(input_file);
  OutputFile& output = run.files.output(output_file);
  const Options& options = run.options;
  Text& line = run.line;
  line.reserve(text_limit);
  while (!input.at_end()) {
    throw_if_interrupted();
    input.read_line(line);
    if (line.empty()) continue;
    ++run.line_count;
    show_progress(run);

    const LineOutcome outcome = prepare_line(line, options.comment_action);
    if (outcome == LineOutcome::dropped) continue;
    if (outcome == LineOutcome::comment_line) {
      indent_plain(line, run.block);
    } else {
      try {
        indent_line(line, run.block, output);
      } catch (const Failure& failure) {
        // A prefix that cannot be built: the line goes on unindented.
        if (failure.error_code() != failure_code::text_too_long) throw;
        on_run_error(run, failure.error_code());
      }
    }
    convert_code_case(line, options.code_case);
    raise_initials(line, options.capitalise_initials);
    number_and_write_line(line, options.number_lines, run.line_count, output);
  }
}

}  // namespace quillmar
