/*
 * Checks number_and_write_line through the bytes that reach the sink: the shape of the number
 * prefix, the lines that get none, and the length at which the number is left off. The count is
 * handed over as text made by number_text.
 */
#include "classic/number_line.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_sink.h"

namespace quillmar {
namespace {

struct PrefixCase {
  long line_count;
  // Three characters surround the digits, and blanks fill the prefix up to 7: 4 + 3 for one digit,
  // 6 + 1 for three. From 1000 on one blank remains, so the prefix grows, to 8 for 1000.
  std::string prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << "line " << c.line_count; }

class NumberPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(NumberPrefixTest, PutsTextInItsColumn) {
  StringSink sink;
  // The line must hold something, since an empty one is written without its number.
  LineBuffer line("X");
  number_and_write_line(line, true, number_text(GetParam().line_count), sink, "\r\n");
  EXPECT_EQ(sink.text, GetParam().prefix + "X\r\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, NumberPrefixTest,
                         ::testing::Values(PrefixCase{1, "[ 1]   "}, PrefixCase{9, "[ 9]   "},
                                           PrefixCase{10, "[ 10]  "}, PrefixCase{99, "[ 99]  "},
                                           PrefixCase{100, "[ 100] "}, PrefixCase{999, "[ 999] "},
                                           PrefixCase{1000, "[ 1000] "},
                                           PrefixCase{9999, "[ 9999] "},
                                           PrefixCase{12345, "[ 12345] "},
                                           PrefixCase{1234567, "[ 1234567] "}));
// clang-format on

struct WriteCase {
  // Empty and blank lines differ: an empty one goes out as a bare line end, while two blanks are
  // numbered like text.
  std::string line;
  bool number_lines;
  long line_count;
  std::string written;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << '"' << c.line << "\" as line " << c.line_count << ", number_lines " << c.number_lines;
}

class NumberWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(NumberWriteTest, WritesOneLineWithItsNumber) {
  const WriteCase& c = GetParam();
  StringSink sink;
  LineBuffer line(c.line);
  number_and_write_line(line, c.number_lines, number_text(c.line_count), sink, "\r\n");
  EXPECT_EQ(sink.text, c.written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, NumberWriteTest,
    ::testing::Values(WriteCase{"PRINT X", true, 7, "[ 7]   PRINT X\r\n"},
                      WriteCase{"    NEXT I", true, 12, "[ 12]      NEXT I\r\n"},
                      WriteCase{"END", true, 12345, "[ 12345] END\r\n"},
                      WriteCase{"X", true, 999, "[ 999] X\r\n"},
                      WriteCase{"X", true, 1000, "[ 1000] X\r\n"},
                      WriteCase{"", true, 5, "\r\n"},
                      WriteCase{"  ", true, 5, "[ 5]     \r\n"},
                      WriteCase{"PRINT X  ", false, 7, "PRINT X  \r\n"}));
// clang-format on

TEST(NumberWriteLimit, LineThatNumberWouldPushPastLimitGoesOutBare) {
  // The prefix for count 7 is 7 bytes long, and 7 + 32760 = 32767 just fits. One more byte makes
  // 32768, and the line then goes out whole without its number.
  for (std::size_t length : {32760u, 32761u}) {
    StringSink sink;
    LineBuffer line(std::string(length, 'X'));
    number_and_write_line(line, true, number_text(7), sink, "\r\n");
    const std::string expected = length == 32760 ? "[ 7]   " + std::string(length, 'X') : std::string(length, 'X');
    EXPECT_EQ(sink.text, expected + "\r\n") << length;
  }
}

}  // namespace
}  // namespace quillmar
