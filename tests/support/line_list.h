// A source of lines for the line loop that holds them in memory: the lines
// that a reader would deliver, without a file to read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/line_buffer.h"

namespace quillmar::testing {

class LineList {
 public:
  explicit LineList(const std::vector<std::string>& lines) : lines_(lines) {}

  bool at_end() const { return next_ == lines_.size(); }
  void read_line(LineBuffer& line) { line = lines_[next_++]; }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

}  // namespace quillmar::testing
