#include "classic/line_chain.h"

#include "classic/line_loop.h"
#include "support/string_sink.h"

namespace quillmar::testing {

void LineChain::take(std::string_view text) {
  if (text.empty()) return;
  line_count_.count_up();
  line_ = text;
  SilentWatcher watcher;
  lay_out_line(line_, options_, state_, line_count_, output_, watcher);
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
    lines.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace quillmar::testing
