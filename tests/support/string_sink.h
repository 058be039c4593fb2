// A line sink that keeps what was written, each line with its CR LF.
#pragma once

#include <string>
#include <string_view>

#include "files/line_sink.h"

namespace quillmar::testing {

class StringSink : public LineSink {
 public:
  void write_line(std::string_view text) override {
    written.append(text);
    written.append("\r\n");
  }
  std::string written;
};

}  // namespace quillmar::testing
