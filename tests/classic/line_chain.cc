/*
 * Feeds a list of lines through lay_out_lines with fresh state and returns the sink's bytes, and
 * cuts such bytes into lines again.
 */
#include "classic/line_chain.h"

#include <utility>

#include "classic/line_loop.h"
#include "support/line_list.h"
#include "text/text_sink.h"

namespace quillmar::testing {

std::string run_chain(const std::vector<std::string>& lines, const Options& options) {
  StringSink sink;
  LineList source(lines);
  BlockState block;
  DecimalCount line_count;
  LineBuffer line;
  SilentWatcher watcher;
  lay_out_lines(source, sink, "\r\n", options, block, line_count, line, watcher);
  return std::move(sink.text);
}

std::vector<std::string> split_crlf_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find("\r\n");
    lines.emplace_back(bytes.substr(0, end));
    // Without a further CR LF the rest was added whole as the last line; bytes that end in CR LF
    // add no empty line.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace quillmar::testing
