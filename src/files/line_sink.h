// Where finished lines go: the output file in a run, a string in tests.
#pragma once

#include <string_view>

namespace quillmar {

class LineSink {
 public:
  virtual ~LineSink() = default;
  // Writes `text` and then a carriage return and a line feed.
  virtual void write_line(std::string_view text) = 0;
};

}  // namespace quillmar
