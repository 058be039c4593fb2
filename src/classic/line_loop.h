// The way of every line from the input to the output in the classic layout,
// shared by the dialogue and the command line.
#pragma once

#include <concepts>
#include <string_view>

#include "classic/indent_line.h"
#include "classic/options.h"
#include "files/interrupt.h"
#include "text/decimal_count.h"
#include "text/line_buffer.h"
#include "text/text_sink.h"

namespace quillmar {

// What the loop tells the front end that drives it.
class LineWatcher {
 public:
  virtual ~LineWatcher() = default;
  // A non-empty line was read; `count_text` is the number text of the line
  // count, this line included.
  virtual void line_counted(std::string_view count_text) = 0;
  // The line's indentation could not be built (code 15); the line goes on
  // unindented at case conversion.
  virtual void indentation_failed() = 0;
};

// A front end that shows nothing of the lines: the command line, benchmarks, tests.
class SilentWatcher final : public LineWatcher {
 public:
  void line_counted(std::string_view) override {}
  void indentation_failed() override {}
};

// Where the loop's lines come from: an InputFile, or anything that hands
// out lines the same way.
template <class Source>
concept LineSource = requires(Source& source, LineBuffer& line) {
  { source.at_end() } -> std::convertible_to<bool>;
  source.read_line(line);
};

// One counted line through the steps, in place: preparation, indentation,
// case conversion, initials, then numbering and the write: the line's text,
// then `line_end`, as two writes. A dropped comment line is not written.
void lay_out_line(LineBuffer& line, const Options& options, BlockState& block, std::string_view count_text,
                  TextSink& output, std::string_view line_end, LineWatcher& watcher);

// Lays out every line until the input is at its end, each ended by
// `line_end`: CR LF in a file, the document's own line end in an editor.
// `line` is the current line's storage, `line_count` and `block` the run's
// counters.
template <LineSource Source>
void lay_out_lines(Source& input, TextSink& output, std::string_view line_end, const Options& options,
                   BlockState& block, DecimalCount& line_count, LineBuffer& line, LineWatcher& watcher) {
  while (!input.at_end()) {
    // An interrupt takes effect here, between whole lines.
    throw_if_interrupted();
    input.read_line(line);
    if (line.empty()) continue;
    line_count.count_up();
    watcher.line_counted(line_count.number_text());
    lay_out_line(line, options, block, line_count.number_text(), output, line_end, watcher);
  }
}

}  // namespace quillmar
