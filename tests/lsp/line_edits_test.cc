// The whole-line edits: applied, they give the new text; lines alike stay
// untouched, neighbouring changes make one edit.

#include "lsp/line_edits.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar::lsp {
namespace {

TEST(LineEdits, AppliedGiveTheNewText) {
  const struct {
    const char* name;
    std::string before;
    std::string after;
    std::size_t edits;
  } cases[] = {
      {"equal", "a\nb\n", "a\nb\n", 0},
      {"empty to text", "", "a\n", 1},
      {"text to empty", "a\nb", "", 1},
      {"one line re-indented", "DO\nx\nLOOP\n", "DO\n  x\nLOOP\n", 1},
      {"two runs", "DO\nx\nLOOP\nDO\ny\nLOOP\n", "DO\n  x\nLOOP\nDO\n  y\nLOOP\n", 2},
      {"neighbours make one edit", "IF a THEN\nx\ny\nEND IF\n", "IF a THEN\n  x\n  y\nEND IF\n", 1},
      {"empty lines dropped", "a\n\n\n\n\nb\n", "a\n\n\nb\n", 1},
      {"empty lines at the start dropped", "\n\na\n", "a\n", 1},
      {"a line end added at the end", "a\nb", "a\nb\n", 1},
      {"line ends changed", "a\r\nb\r\n", "a\nb\n", 1},
      {"lone CRs", "a\rb\r", "a\r  b\r", 1},
      {"keyword case only", "for i = 1 to 2\nnext\n", "FOR i = 1 TO 2\nNEXT\n", 1},
      {"lines that differ entirely", "a\nb\nc\n", "x\ny\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LineEdit> edits = line_edits(c.before, c.after);
    EXPECT_EQ(apply_line_edits(c.before, edits), c.after);
    EXPECT_EQ(edits.size(), c.edits);
  }
}

TEST(LineEdits, UnchangedLinesAreLeftOut) {
  const std::vector<LineEdit> edits = line_edits("SUB a\nx\n\n\n\ny\nEND SUB\n", "SUB a\n  x\n\n\n  y\nEND SUB\n");
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].first_line, 1);
  EXPECT_EQ(edits[0].end_line, 2);
  EXPECT_EQ(edits[0].text, "  x\n");
  // One empty line out, and y re-indented: the two empty lines before stay.
  EXPECT_EQ(edits[1].first_line, 4);
  EXPECT_EQ(edits[1].end_line, 6);
  EXPECT_EQ(edits[1].text, "  y\n");
}

// Long texts whose line ends of every kind fall at every place of the blocks
// that the lines are counted in: a change near the end still lands on its
// own line. Some run past the 4,080 bytes counted before a sum.
TEST(LineEdits, LinesCountedRightWhateverTheirEnds) {
  const char* const ends[] = {"\r\n", "\r", "\n", "\r\n", "\n", "\r"};
  for (std::size_t length = 0; length < 40; ++length) {
    SCOPED_TRACE(length);
    std::string before;
    for (std::size_t i = 0; i < 200; ++i) before += std::string(length + i % 3, 'x') + ends[i % std::size(ends)];
    const std::size_t last_line = before.find_last_of('x', before.size() - 3);
    std::string after = before;
    after.insert(last_line == std::string::npos ? 0 : last_line, "DO ");
    const std::vector<LineEdit> edits = line_edits(before, after);
    EXPECT_EQ(apply_line_edits(before, edits), after);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].end_line - edits[0].first_line, 1);
  }
}

TEST(LineEdits, ManyDifferencesStillGiveTheNewText) {
  std::string before;
  std::string after;
  for (int i = 0; i < 3000; ++i) {
    before += "line " + std::to_string(i) + "\n";
    after += "other " + std::to_string(i) + "\n";
  }
  const std::vector<LineEdit> edits = line_edits(before, after);
  EXPECT_EQ(apply_line_edits(before, edits), after);
  EXPECT_EQ(edits.size(), 1u);
}

}  // namespace
}  // namespace quillmar::lsp
