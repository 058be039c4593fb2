#include "transform/number_line.h"

#include <cstring>

namespace quillmar {

namespace {

// Room for "[", a sign, 20 digits, "]" and four blanks.
constexpr std::size_t prefix_room = 28;

// Builds the number prefix of `line_count` in `room` and returns where it
// begins; `length` receives its length. The digits are written from the
// right, so no reversal is needed; this runs for every written line.
const char* format_number_prefix(long line_count, char (&room)[prefix_room], std::size_t& length) {
  char* const digits_end = room + 22;
  char* at = put_number_text_before(digits_end, line_count);
  const auto digits = static_cast<std::size_t>(digits_end - at) - 1;  // without the sign
  *--at = '[';
  digits_end[0] = ']';
  std::memset(digits_end + 1, ' ', 4);
  // Up to 999 the text starts in column 8; from 1000 on one blank follows "]".
  const std::size_t blanks = digits >= 3 ? 1 : 4 - digits;
  length = digits + 3 + blanks;
  return at;
}

}  // namespace

Text number_prefix(long line_count) {
  char room[prefix_room];
  std::size_t length = 0;
  const char* prefix = format_number_prefix(line_count, room, length);
  return Text(prefix, length);
}

void number_and_write_line(Text& line, int number_lines, long line_count, LineSink& output) {
  // An empty line stays a bare line end, without a number.
  if (number_lines == 1 && !line.empty()) {
    char room[prefix_room];
    std::size_t length = 0;
    const char* prefix = format_number_prefix(line_count, room, length);
    if (line.size() + length <= text_limit) line.insert(0, prefix, length);
  }
  output.write_line(line);
}

}  // namespace quillmar
