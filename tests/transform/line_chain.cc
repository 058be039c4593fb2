/*
 * Drives the line steps in memory, so that a test can compare the whole output as one string. Each
 * line is prepared, indented, converted in case, given its initials and written with its number,
 * in that order. The indent state and the line count live in the chain and carry over from line to
 * line.
 */
#include "line_chain.h"

#include "console/failure.h"
#include "support/string_sink.h"
#include "transform/convert_case.h"
#include "transform/number_line.h"
#include "transform/prepare_line.h"
#include "transform/raise_initials.h"

namespace quillmar::testing {

void LineChain::take(Text line) {
  if (line.empty()) return;
  // Counted before preparation, so a dropped line still uses up a number, while an empty one does
  // not.
  ++line_count_;
  const LineOutcome outcome = prepare_line(line, options_.comment_action);
  if (outcome == LineOutcome::dropped) return;
  try {
    if (outcome == LineOutcome::comment_line) {
      indent_plain(line, state_);
    } else {
      indent_line(line, state_, output_);
    }
  } catch (const Failure& failure) {
    // A line that grows too long still goes through the later steps and is written; other failures
    // reach the caller.
    if (failure.error_code() != failure_code::text_too_long) throw;
  }
  convert_code_case(line, options_.code_case);
  raise_initials(line, options_.capitalise_initials);
  number_and_write_line(line, options_.number_lines, line_count_, output_);
}

std::string run_chain(const std::vector<std::string>& lines, const Options& options) {
  StringSink sink;
  LineChain chain(options, sink);
  for (const std::string& line : lines) chain.take(line);
  return sink.written;
}

std::vector<std::string> split_crlf_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find("\r\n");
    // Without a further CR LF, end is npos and substr takes the rest. "a\r\nb\r\n" gives a and b,
    // with no empty line after them.
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace quillmar::testing
