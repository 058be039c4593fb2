/*
 * Checks how text is cut into lines and which end a line has: LF, CR and CR LF are ends, a CR LF
 * pair counts as one, and each line keeps its own.
 */
#include "layout/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar {
namespace {

TEST(SplitLines, EachLineWithItsOwnEnd) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb", {"a\n", "b"}},
      {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},
      {"a\rb\r", {"a\r", "b\r"}},
      {"\n\r\n\r", {"\n", "\r\n", "\r"}},
      {"a\n\rb", {"a\n", "\r", "b"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> lines = split_lines(c.text);
    // The views are copied into strings to compare them, and PrintToString shows the line ends as
    // escapes.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << ::testing::PrintToString(c.text);
  }
}

TEST(LineEndOf, TheEndALineHas) {
  EXPECT_EQ(line_end_of("a\r\n"), "\r\n");
  EXPECT_EQ(line_end_of("a\n"), "\n");
  EXPECT_EQ(line_end_of("a\r"), "\r");
  EXPECT_EQ(line_end_of("a"), "");
  EXPECT_EQ(line_end_of(""), "");
  EXPECT_EQ(line_end_of("\r\n"), "\r\n");
}

}  // namespace
}  // namespace quillmar
