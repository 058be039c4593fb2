// The layout fixture through the real program, answered at its dialogue.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogue/fixture_keys.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

using LayoutProgram = ScratchRun;

// Drives the built program through its dialogue once per answer set and compares the file it
// writes with a stored expected output. Each pass types the same input name, leaves the output
// name empty and sends the option answers plus a final Enter from keys_for. All passes share one
// scratch folder.
TEST_F(LayoutProgram, WholeProgramMatchesTheCheckedOutputsForEachAnswerSet) {
  const std::filesystem::path data = std::filesystem::path(QUILLMAR_TEST_DATA) / "layout";
  const struct {
    const char* expected;
    // Lists differ in length because some answers suppress later questions: "u" at the second
    // skips initials and REM case, leaving four.
    std::vector<std::string> answers;
  } cases[] = {
      {"plain.str", {"n", "n", "n", "n", "n", "n"}},
      {"upper_numbered_no_comments.str", {"n", "u", "y", "y"}},
      {"lower.str", {"n", "l", "n", "n"}},
      {"comments_upper_numbered.str", {"n", "n", "n", "y", "n", "u"}},
      {"comments_lower.str", {"n", "n", "n", "n", "n", "l"}},
      {"initials_no_comments.str", {"n", "n", "y", "n", "y"}},
  };
  const std::string program = read_file(data / "program.bas");
  put("program.bas", program);
  for (const auto& c : cases) {
    const ProgramResult result = quillmar({}, keys_for("program.bas", "", c.answers));
    ASSERT_EQ(result.exit_status, 0) << c.expected << "\n" << result.out;
    EXPECT_NE(result.out.find("Output Filename (With Full Path) : PROGRAM.STR"), std::string::npos);
    EXPECT_NE(result.out.find("Program Complete."), std::string::npos) << c.expected;
    // Compared inside the loop, since the next pass writes the same name again.
    EXPECT_EQ(file("PROGRAM.STR"), read_file(data / c.expected)) << c.expected;
  }
  EXPECT_EQ(file("program.bas"), program);
}

}  // namespace
}  // namespace quillmar::testing
