#include "classic/number_line.h"

#include <cstring>

namespace quillmar {

namespace {

// Up to 999 the text starts in column 8; from 1000 on one blank follows "]".
std::size_t blanks_after_number(const DecimalCount& line_count) {
  const std::size_t digits = line_count.number_text().size() - 1;  // without the blank
  return digits >= 3 ? 1 : 4 - digits;
}

// "[", the number text, "]" and the blanks.
std::size_t number_prefix_length(const DecimalCount& line_count) {
  return line_count.number_text().size() + 2 + blanks_after_number(line_count);
}

// Writes the number prefix so that it ends just before `end`. Every store has
// a fixed size: the blanks go first as eight, then the number text's room,
// which reaches up to 24 bytes before "]", and covers what it must; the
// caller gives that room as scratch.
void put_number_prefix_before(char* end, const DecimalCount& line_count) {
  std::memcpy(end - 8, "        ", 8);
  char* const bracket = end - blanks_after_number(line_count) - 1;
  *bracket = ']';
  char* const start = line_count.put_number_text_before(bracket);
  start[-1] = '[';
}

}  // namespace

Text number_prefix(long line_count) {
  const DecimalCount count(line_count);
  char room[DecimalCount::text_room + 8];
  char* const end = room + sizeof room;
  put_number_prefix_before(end, count);
  const std::size_t length = number_prefix_length(count);
  return Text(end - length, length);
}

void number_and_write_line(LineBuffer& line, bool number_lines, const DecimalCount& line_count,
                           LineSink& output) {
  // An empty line stays a bare line end, without a number.
  if (number_lines && !line.empty()) {
    const std::size_t length = number_prefix_length(line_count);
    if (line.size() + length <= text_limit) {
      put_number_prefix_before(line.open_front(length) + length, line_count);
    }
  }
  output.write_line(line);
}

}  // namespace quillmar
