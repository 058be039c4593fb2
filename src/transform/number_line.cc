#include "transform/number_line.h"

#include <cstring>

namespace quillmar {

namespace {

// Room for "[", the number text, "]" and four blanks.
constexpr std::size_t prefix_room = DecimalCount::text_room + 6;
constexpr std::size_t digits_end = DecimalCount::text_room + 1;

// Builds the number prefix in `room` and returns it. This runs for every
// written line, so it copies the count's text rather than writing it out.
std::string_view format_number_prefix(const DecimalCount& line_count, char (&room)[prefix_room]) {
  char* const end = room + digits_end;
  char* at = line_count.put_number_text_before(end);
  const auto digits = static_cast<std::size_t>(end - at) - 1;  // without the blank
  *--at = '[';
  std::memcpy(end, "]    ", 5);
  // Up to 999 the text starts in column 8; from 1000 on one blank follows "]".
  const std::size_t blanks = digits >= 3 ? 1 : 4 - digits;
  return {at, digits + 3 + blanks};
}

}  // namespace

Text number_prefix(long line_count) {
  char room[prefix_room];
  return Text(format_number_prefix(DecimalCount(line_count), room));
}

void number_and_write_line(LineBuffer& line, int number_lines, const DecimalCount& line_count,
                           LineSink& output) {
  // An empty line stays a bare line end, without a number.
  if (number_lines == 1 && !line.empty()) {
    char room[prefix_room];
    const std::string_view prefix = format_number_prefix(line_count, room);
    if (line.size() + prefix.size() <= text_limit) line.put_in_front(prefix);
  }
  output.write_line(line);
}

}  // namespace quillmar
