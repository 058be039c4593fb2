// The whole sample program through the line steps under several option sets,
// compared byte for byte with the answers kept beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "line_chain.h"
#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

struct LayoutCase {
  std::string name;  // the answer file is <name>.str
  Options options;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const std::string layout_folder = std::string(QUILLMAR_TEST_DATA) + "/layout/";

class LayoutFixtureTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutFixtureTest, MatchesKeptAnswer) {
  const std::string program = read_file(layout_folder + "program.bas");
  ASSERT_FALSE(program.empty());
  const std::string written = run_chain(split_crlf_lines(program), GetParam().options);
  const std::string answer_path = layout_folder + GetParam().name + ".str";

  // After a deliberate change of behaviour the answers are written afresh
  // with QUILLMAR_WRITE_LAYOUT=1; they must then be read through again.
  if (std::getenv("QUILLMAR_WRITE_LAYOUT") != nullptr) {
    std::ofstream(answer_path, std::ios::binary) << written;
    GTEST_SKIP() << "wrote " << answer_path;
  }
  // Line by line, so a difference shows where it is.
  const std::vector<std::string> got = split_crlf_lines(written);
  const std::vector<std::string> want = split_crlf_lines(read_file(answer_path));
  for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << "output line " << i + 1;
  }
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(written == read_file(answer_path)) << "line ends differ";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    OptionSets, LayoutFixtureTest,
    ::testing::Values(
        LayoutCase{"plain", Options{}},
        LayoutCase{"upper_numbered_no_comments",
                   Options{.code_case = CodeCase::upper, .number_lines = true, .comment_action = CommentAction::remove}},
        LayoutCase{"lower", Options{.code_case = CodeCase::lower}},
        LayoutCase{"comments_upper_numbered", Options{.number_lines = true, .comment_action = CommentAction::upper}},
        LayoutCase{"comments_lower", Options{.comment_action = CommentAction::lower}},
        LayoutCase{"initials_no_comments",
                   Options{.capitalise_initials = true, .comment_action = CommentAction::remove}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });
// clang-format on

}  // namespace
}  // namespace quillmar::testing
