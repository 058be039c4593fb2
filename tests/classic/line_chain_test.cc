/*
 * Runs short programs through run_chain and compares the whole output as one string, so that the
 * order of the line steps shows. The cases lie where one step depends on another: the indent is in
 * place before the number goes in front, a dropped comment still uses up its number, and a cut
 * comment leaves a blank after THEN, which keeps the block from opening. Each case starts from new
 * state, made in run_chain.
 */
#include "line_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::testing {
namespace {

struct ChainCase {
  // Shown by PrintTo when a case fails; the suite is given no name generator, so gtest numbers the
  // tests instead.
  std::string name;
  Options options;
  std::vector<std::string> lines;
  // Numbers count input lines except empty ones: in EmptyLinesUncountedBlankLinesKept the line of
  // blanks is number 2 and comes out bare, so FOR is 3. The tab inside the loop turns into 8
  // blanks, is no longer empty and gets number 4.
  std::string written;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class TransformChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(TransformChainTest, WritesTheLinesInOrder) {
  EXPECT_EQ(run_chain(GetParam().lines, GetParam().options), GetParam().written);
}

// Fields not named here keep the defaults of Options.
constexpr Options upper_numbered{.code_case = CodeCase::upper, .number_lines = true};
constexpr Options numbered{.number_lines = true};
constexpr Options numbered_no_comments{.number_lines = true, .comment_action = CommentAction::remove};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, TransformChainTest,
    ::testing::Values(
        ChainCase{"LoopUpperNumbered",
                  upper_numbered,
                  {"   for i = 1 to n", "\tprint \"i =\"; i", "next i"},
                  "[ 1]       FOR I = 1 TO N\r\n"
                  "[ 2]           PRINT \"i =\"; I\r\n"
                  "[ 3]       NEXT I\r\n"},
        ChainCase{"UnpairedCloserContinuesAtCaseConversion",
                  upper_numbered,
                  {"next i", "wend", "x = 1"},
                  "[ 1]   NEXT I\r\n[ 2]   WEND\r\n[ 3]   X = 1\r\n"},
        ChainCase{"EmptyLinesUncountedBlankLinesKept",
                  numbered,
                  {"A", "", " \t ", "", "FOR I = 1 TO 2", "\t", "NEXT I"},
                  "[ 1]   A\r\n\r\n[ 3]       FOR I = 1 TO 2\r\n[ 4]           \r\n"
                  "[ 5]       NEXT I\r\n"},
        ChainCase{"DroppedCommentLeavesGapInNumbers",
                  numbered_no_comments,
                  {"X = 1", "  ' gone", "REM gone too", "Y = 2 ' cut"},
                  "[ 1]   X = 1\r\n[ 4]   Y = 2 \r\n"},
        ChainCase{"SeparatorLineCarriesNoNumber",
                  numbered,
                  {"SUB SHOW", "PRINT X", "END SUB", "DEF FNA (X) = X * 2"},
                  " \r\n[ 1]   SUB SHOW\r\n[ 2]    PRINT X\r\n[ 3]   END SUB\r\n"
                  " \r\n[ 4]   DEF FNA (X) = X * 2\r\n"},
        ChainCase{"CommentLineFollowsCodeIndentAndOpensNothing",
                  Options{.comment_action = CommentAction::upper},
                  {"FOR I = 1 TO 2", "  ' for each", "NEXT I", "rem done"},
                  "    FOR I = 1 TO 2\r\n        ' FOR EACH\r\n    NEXT I\r\nREM DONE\r\n"},
        ChainCase{"CutCommentLeavesBlankAfterThen",
                  Options{.comment_action = CommentAction::remove},
                  {"IF X THEN ' check", "Y = 1", "END IF", "Z = 2"},
                  "IF X THEN \r\nY = 1\r\nEND IF\r\nZ = 2\r\n"},
        ChainCase{"ContinuedStringKeepsItsQuoteAndLetters",
                  upper_numbered,
                  {"print _", "  \"hello world\""},
                  "[ 1]   PRINT _\r\n[ 2]   \"hello world\"\r\n"},
        ChainCase{"LowerThenInitials",
                  Options{.code_case = CodeCase::lower, .capitalise_initials = true},
                  {"IF A$ = \"Yes\" THEN", "PRINT \"OK\";X.Y"},
                  "  If A$ = \"Yes\" Then\r\n    Print \"OK\";x.Y\r\n"}));
// clang-format on

}  // namespace
}  // namespace quillmar::testing
