// The classic layout of a text in memory against the command line's output
// for the same bytes.

#include "lsp/classic_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/run_binary.h"
#include "support/temp_folder.h"

namespace quillmar::lsp {
namespace {

TEST(ClassicText, AsTheCommandLineLaysOutAFile) {
  std::ifstream file(std::string(QUILLMAR_CORPUS) + "/bcg__03_Animal_animal.bas", std::ios::binary);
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

}  // namespace
}  // namespace quillmar::lsp
