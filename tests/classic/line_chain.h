// Runs lines through the line steps as the main loop does, without a file
// to read, so tests can look at whole output files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/decimal_count.h"
#include "text/line_buffer.h"
#include "files/line_sink.h"
#include "classic/indent_line.h"
#include "classic/options.h"

namespace quillmar::testing {

class LineChain {
 public:
  LineChain(const Options& options, LineSink& output) : options_(options), output_(output) {}

  // One input line: empty lines are skipped uncounted, every other line is
  // counted and goes through the steps.
  void take(std::string_view text);

  long line_count() const { return line_count_.value(); }
  const BlockState& state() const { return state_; }

 private:
  Options options_;
  LineSink& output_;
  BlockState state_;
  LineBuffer line_;
  DecimalCount line_count_;
};

// The written bytes for `lines` under `options`.
std::string run_chain(const std::vector<std::string>& lines, const Options& options);

// Splits a file's bytes at CR LF line ends into the lines a reader delivers
// (a last line without its line end included).
std::vector<std::string> split_crlf_lines(std::string_view bytes);

}  // namespace quillmar::testing
