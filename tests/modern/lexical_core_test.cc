// Where a line number or label at a line's start ends, whether the first
// bytes alone settle it or the word must be read to its end.

#include "modern/lexical_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quillmar {
namespace {

TEST(LexicalCore, LinePrefixEnd) {
  struct Case {
    std::string_view text;
    std::size_t prefix_end;  // from the text's first byte
  };
  const Case cases[] = {
      {"PRINT x\n", 0},
      {"END\r\n", 0},
      {"END", 0},
      {"here: PRINT 1\n", 5},
      {"here:", 5},
      {"a:b\n", 2},
      {"Loop1:\n", 6},
      {"name.part: x\n", 10},
      // A label longer than the first bytes looked at together.
      {"a_label_name_longer_than_sixteen: x\n", 33},
      {"a_variable_name_longer_than_sixteen = 1\n", 0},
      {"a_variable_name_longer_than_sixteen\n", 0},
      // A colon after something other than the word, or after a keyword.
      {"x(1): y\n", 0},
      {"x = 1: y = 2\n", 0},
      {"PRINT: PRINT\n", 0},
      {"tab\tx: y\n", 0},
      {"10 PRINT\n", 2},
      {"10.5\n", 0},
      {"5: x\n", 2},
  };
  for (const Case& c : cases) {
    // A buffer of the text's own size, so that a read past it shows.
    const auto bytes = std::make_unique<char[]>(c.text.size());
    std::memcpy(bytes.get(), c.text.data(), c.text.size());
    const std::string_view text(bytes.get(), c.text.size());
    EXPECT_EQ(line_prefix_end(text, 0, true), c.prefix_end) << c.text;
    // The same after leading blanks, where the line's content starts later.
    const std::string indented = "    " + std::string(c.text);
    EXPECT_EQ(line_prefix_end(indented, 4, true), c.prefix_end + 4) << c.text;
  }
}

}  // namespace
}  // namespace quillmar
