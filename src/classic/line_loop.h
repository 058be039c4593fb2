// The road of every line from the input to the output, shared by the
// dialogue's run and the command line.
#pragma once

#include "text/decimal_count.h"
#include "text/line_buffer.h"
#include "files/line_sink.h"
#include "files/text_file.h"
#include "classic/indent_line.h"
#include "classic/options.h"

namespace quillmar {

// What the loop tells the face that drives it.
class LineWatcher {
 public:
  virtual ~LineWatcher() = default;
  // A non-empty line was read; `line_count` includes it.
  virtual void line_counted(const DecimalCount& line_count) = 0;
  // The line's indentation could not be built (code 15); the line goes on
  // unindented at case conversion.
  virtual void indentation_failed() = 0;
};

// A face that shows nothing of the lines: the command line, benchmarks, tests.
class SilentWatcher : public LineWatcher {
 public:
  void line_counted(const DecimalCount&) override {}
  void indentation_failed() override {}
};

// One counted line through the steps, in place: preparation, indentation,
// case conversion, initials, then numbering and the write. A dropped comment
// line is not written.
void lay_out_line(LineBuffer& line, const Options& options, BlockState& block,
                  const DecimalCount& line_count,
                  LineSink& output, LineWatcher& watcher);

// Lays out every line until the input is at its end. `line` is the current
// line's storage, `line_count` and `block` the run's counters.
void lay_out_lines(InputFile& input, LineSink& output, const Options& options, BlockState& block,
                   DecimalCount& line_count, LineBuffer& line, LineWatcher& watcher);

}  // namespace quillmar
