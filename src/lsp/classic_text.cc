#include "lsp/classic_text.h"

#include <algorithm>

#include "classic/line_loop.h"
#include "files/line_sink.h"
#include "files/text_file.h"
#include "text/decimal_count.h"
#include "text/line_buffer.h"

namespace quillmar::lsp {

namespace {

class StringLineSink : public LineSink {
 public:
  StringLineSink(std::string& text, std::string_view line_end) : text_(text), line_end_(line_end) {}
  void write_line(std::string_view line) override {
    text_ += line;
    text_ += line_end_;
  }

 private:
  std::string& text_;
  std::string_view line_end_;
};

class DiscardingLineSink : public LineSink {
 public:
  void write_line(std::string_view) override {}
};

// The run of the classic steps over a document, part after part: the
// blocks and the line count go on from one part to the next.
class ClassicRun {
 public:
  explicit ClassicRun(const Options& options) : options_(options) {}
  void lay_out(std::string_view text, LineSink& output) {
    InputFile input(text);
    lay_out_lines(input, output, options_, block_, line_count_, line_, watcher_);
  }

 private:
  const Options& options_;
  BlockState block_;
  DecimalCount line_count_;
  LineBuffer line_;
  SilentWatcher watcher_;
};

}  // namespace

std::string lay_out_classic(std::string_view text, const Options& options, std::string_view line_end) {
  // The classic reading ends at a byte 26; what an editor's buffer holds
  // after one is kept as it is, not dropped.
  const std::string_view rest = text.substr(std::min(text.size(), text.find('\x1a')));
  text.remove_suffix(rest.size());
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  StringLineSink output(result, line_end);
  ClassicRun(options).lay_out(text, output);
  result += rest;
  return result;
}

std::optional<std::string> lay_out_classic_range(std::string_view above, std::string_view range,
                                                 const Options& options, std::string_view line_end) {
  if (above.find('\x1a') != std::string_view::npos || range.find('\x1a') != std::string_view::npos) {
    return std::nullopt;
  }
  ClassicRun run(options);
  DiscardingLineSink nowhere;
  run.lay_out(above, nowhere);
  std::string result;
  StringLineSink output(result, line_end);
  run.lay_out(range, output);
  return result;
}

}  // namespace quillmar::lsp
