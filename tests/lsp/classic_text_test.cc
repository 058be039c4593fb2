// The classic layout of a text in memory against the command line's output
// for the same bytes.

#include "lsp/classic_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_folder.h"

namespace quillmar::lsp {
namespace {

TEST(ClassicText, AsTheCommandLineLaysOutAFile) {
  std::ifstream file(testing::corpus_folder() / "bcg__03_Animal_animal.bas", std::ios::binary);
  if (!file) GTEST_SKIP() << "no corpus";
  const std::string program{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  testing::TempFolder folder;
  const testing::ProgramResult command_line =
      testing::run_binary({QUILLMAR_BINARY, "-q", "-u", "-"}, program, folder.path().string());
  ASSERT_EQ(command_line.exit_status, 0);
  Options upper;
  upper.code_case = CodeCase::upper;
  EXPECT_EQ(lay_out_classic(program, upper, "\r\n"), command_line.out);
}

TEST(ClassicText, TextAfterAByte26IsKept) {
  const std::string laid_out = lay_out_classic("x\n\x1a tail\n", Options{}, "\n");
  EXPECT_EQ(laid_out.substr(laid_out.size() - 7), "\x1a tail\n");
}

// The classic steps stream: the layout of the lines above a range followed by
// the range's own layout is the whole document's layout, at every line
// boundary, with numbering (the line count goes on) and the other steps on.
TEST(ClassicText, ARangeIsLaidOutAsInTheWholeDocument) {
  std::ifstream file(testing::fixture_program(), std::ios::binary);
  ASSERT_TRUE(file);
  const std::string program{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Options every_step;
  every_step.code_case = CodeCase::lower;
  every_step.capitalise_initials = true;
  every_step.number_lines = true;
  every_step.comment_action = CommentAction::upper;
  Options comments_removed;
  comments_removed.comment_action = CommentAction::remove;
  for (const Options& options : {Options{}, every_step, comments_removed}) {
    const std::string whole = lay_out_classic(program, options, "\n");
    std::size_t boundaries = 0;
    for (std::size_t at = 0; at <= program.size(); at = program.find('\n', at) + 1) {
      const std::string_view above = std::string_view(program).substr(0, at);
      const std::optional<std::string> range = lay_out_classic_range(above, std::string_view(program).substr(at), options, "\n");
      ASSERT_TRUE(range);
      EXPECT_EQ(lay_out_classic(above, options, "\n") + *range, whole) << "range from byte " << at;
      ++boundaries;
      if (at == program.size() || program.find('\n', at) == std::string::npos) break;
    }
    EXPECT_GT(boundaries, 20u);
  }
  // The classic reading ends at a byte 26: a range after one, or holding one, is not laid out alone.
  EXPECT_FALSE(lay_out_classic_range("x\n\x1a\n", "y\n", Options{}, "\n"));
  EXPECT_FALSE(lay_out_classic_range("x\n", "y\x1a\n", Options{}, "\n"));
}

}  // namespace
}  // namespace quillmar::lsp
