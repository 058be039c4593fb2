#include "classic/line_loop.h"

#include "classic/convert_case.h"
#include "classic/number_line.h"
#include "classic/prepare_line.h"
#include "classic/raise_initials.h"
#include "failure/failure.h"

namespace quillmar {

namespace {

// The indentation step, with everything it calls taken into it: a prefix
// that cannot be built is raised and caught in one frame, which keeps the
// failure cheap to carry.
[[gnu::flatten]] void indent_step(LineBuffer& line, LineOutcome outcome, BlockState& block, TextSink& output,
                                  std::string_view line_end, LineWatcher& watcher) {
  // A prefix that cannot be built, for a kept comment line as for a code
  // line, leaves the line unindented; it goes on at case conversion.
  try {
    if (outcome == LineOutcome::comment_line) {
      indent_plain(line, block);
    } else {
      indent_line(line, block, output, line_end);
    }
  } catch (const Failure& failure) {
    if (failure.code() != FailureCode::text_too_long) throw;
    watcher.indentation_failed();
  }
}

}  // namespace

// The steps are taken into this one body: between two system calls each call
// and return on the way costs more than the little work of a step.
[[gnu::flatten]] void lay_out_line(LineBuffer& line, const Options& options, BlockState& block,
                                   std::string_view count_text, TextSink& output, std::string_view line_end,
                                   LineWatcher& watcher) {
  const LineOutcome outcome = prepare_line(line, options.comment_action);
  if (outcome == LineOutcome::dropped) return;
  indent_step(line, outcome, block, output, line_end, watcher);
  convert_code_case(line, options.code_case);
  raise_initials(line, options.capitalise_initials);
  number_and_write_line(line, options.number_lines, count_text, output, line_end);
}

}  // namespace quillmar
