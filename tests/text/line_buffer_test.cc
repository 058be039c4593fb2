#include "text/line_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/failure_code_of.h"

namespace quillmar::testing {
namespace {

TEST(LineBuffer, StepsOfALineInTheirOrder) {
  LineBuffer line;
  const std::string read = "  \tFOR I = 1 TO 9 ' count";
  line.append(read.data(), 10);
  line.append(read.data() + 10, read.size() - 10);
  line.drop_front(3);
  line.keep_front(line.view().find('\''));
  line.put_blanks_in_front(4);
  std::memcpy(line.open_front(7), "[ 1]   ", 7);
  EXPECT_EQ(line, "[ 1]       FOR I = 1 TO 9 ");
  line.clear();
  EXPECT_TRUE(line.empty());
  line.push_back('x');
  EXPECT_EQ(line, "x");
}

// Lines of a run never outgrow the space on either side; any other use moves
// the text once and keeps every byte.
TEST(LineBuffer, TextMovesWhenItsRoomRunsOut) {
  const std::string limit_line(text_limit, 'a');

  LineBuffer behind(limit_line);
  behind.drop_front(text_limit - 2);  // "aa", far to the right
  const std::string tail(text_limit, 'b');
  behind.append(tail.data(), tail.size());
  EXPECT_EQ(behind, "aa" + tail);

  LineBuffer in_front("abc");
  in_front.put_blanks_in_front(text_limit);  // all the space there is in front
  std::memcpy(in_front.open_front(5), "[ 1] ", 5);
  EXPECT_EQ(in_front, "[ 1] " + std::string(text_limit, ' ') + "abc");

  // The storage holds a little more than two texts of the limit; past that,
  // the text is refused and stays as it was.
  LineBuffer full(limit_line + limit_line);
  auto grown_until_refused = [&full](auto grow) {
    std::size_t grown = 0;
    int code = 0;
    while ((code = failure_code_of([&] { grow(); })) == 0 && grown < 1000) ++grown;
    EXPECT_EQ(code, static_cast<int>(FailureCode::text_too_long));
    return grown;
  };
  const std::size_t blanks = grown_until_refused([&] { full.put_blanks_in_front(1); });
  const std::size_t letters = grown_until_refused([&] { full.push_back('c'); });
  EXPECT_EQ(full, std::string(blanks, ' ') + limit_line + limit_line + std::string(letters, 'c'));
}

TEST(LineBuffer, AssignedFromItselfOrCopiedKeepsTheText) {
  LineBuffer line("  PRINT X");
  line = line.view().substr(2);
  EXPECT_EQ(line, "PRINT X");
  line.put_blanks_in_front(2);
  line = line.view();
  EXPECT_EQ(line, "  PRINT X");

  LineBuffer copy(line);
  copy.drop_front(2);
  line = copy;
  copy.push_back('!');
  EXPECT_EQ(line, "PRINT X");
  EXPECT_EQ(copy, "PRINT X!");
}

}  // namespace
}  // namespace quillmar::testing
