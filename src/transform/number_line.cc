#include "transform/number_line.h"

#include <algorithm>

namespace quillmar {

Text number_prefix(long line_count) {
  Text prefix = "[";
  prefix += number_text(line_count);
  // Up to 999 the text starts in column 8; from 1000 on one blank follows "]".
  const std::size_t blanks = 5 - std::min<std::size_t>(prefix.size() - 1, 4);
  prefix += ']';
  prefix.append(blanks, ' ');
  return prefix;
}

void number_and_write_line(Text& line, int number_lines, long line_count, LineSink& output) {
  // An empty line stays a bare line end, without a number.
  if (number_lines == 1 && !line.empty()) {
    const Text prefix = number_prefix(line_count);
    if (line.size() + prefix.size() <= text_limit) line.insert(0, prefix);
  }
  output.write_line(line);
}

}  // namespace quillmar
