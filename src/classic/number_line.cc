#include "classic/number_line.h"

#include <cstring>

namespace quillmar {

namespace {

// Up to 999 the text starts in column 8; from 1000 on one blank follows "]".
std::size_t blanks_after_number(std::size_t digits) { return digits >= 3 ? 1 : 4 - digits; }

}  // namespace

void number_and_write_line(LineBuffer& line, bool number_lines, std::string_view count_text, TextSink& output,
                           std::string_view line_end) {
  // An empty line stays a bare line end, without a number.
  if (number_lines && !line.empty()) {
    const std::size_t blanks = blanks_after_number(count_text.size() - 1);  // the digits, without the blank
    const std::size_t length = count_text.size() + 2 + blanks;
    if (line.size() + length <= text_limit) {
      char* const at = line.open_front(length);
      at[0] = '[';
      std::memcpy(at + 1, count_text.data(), count_text.size());
      at[1 + count_text.size()] = ']';
      std::memset(at + 2 + count_text.size(), ' ', blanks);
    }
  }
  output.write(line);
  output.write(line_end);
}

}  // namespace quillmar
