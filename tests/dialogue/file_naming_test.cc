/*
 * Checks how the output file gets its name, first by calling derive_output_name alone, then in
 * whole runs where the name must appear both on the screen and in the folder. An empty result
 * means that no name can be derived, and the user has to type one.
 */
#include "dialogue/file_naming.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/fixture_keys.h"
#include "dialogue/run_fixture.h"

namespace quillmar::testing {
namespace {

TEST(DeriveOutputName, FollowsTheThreeRulesInOrder) {
  // The results fit a test on the first dot: with three characters after it they are replaced by
  // STR, so A.B.C gives A.STR, while the dot in V1.0 leaves more than three and gives DEFAULT.STR.
  // PROG.STR would derive itself and also falls back.
  struct Case {
    const char* typed;
    const char* derived;
  } cases[] = {
      {"prog.bas", "PROG.STR"},
      {"C:\\SRC\\PROG", "C:\\SRC\\PROG.STR"},
      {"ABC", "ABC.STR"},
      {"A.B.C", "A.STR"},
      {"PROG.STR", "DEFAULT.STR"},
      {"prog.b", "DEFAULT.STR"},
      {"PROG.TEXT", "DEFAULT.STR"},
      {"PROG.", "DEFAULT.STR"},
      {"C:\\V1.0\\PROG.BAS", "DEFAULT.STR"},
      {"default.str", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derive_output_name(upper_text(c.typed)), c.derived) << c.typed;
  }
}

using Naming = WholeRun;

// Each case runs in an emptied folder holding only `input_file`, with x = 1
// in it; the laid-out line must land in `written`.
struct NamingCase {
  std::string what;
  // The typed input name may differ from the file's in case; an empty output_typed asks for the
  // derived name.
  std::string input_file, input_typed, output_typed;
  std::vector<std::pair<int, std::string>> rows;  // row number, its text
  std::string written;
};

TEST_F(Naming, TheOutputNameIsShownAndUsed) {
  const std::vector<NamingCase> cases = {
      {"the derived name is shown after the output prompt and used",
       "prog.bas",
       "prog.bas",
       "",
       {{4, "Input Filename (With Full Path) : prog.bas"}, {5, "Output Filename (With Full Path) : PROG.STR"}},
       "PROG.STR"},
      {"a typed output name is used as typed and not shown again",
       "prog.bas",
       "prog.bas",
       "  Out.Txt, extra",
       {{5, "Output Filename (With Full Path) :   Out.Txt, extra"}},
       "Out.Txt"},
      {"DEFAULT.STR is made in the current folder",
       "src/prog.text",
       "src/prog.text",
       "",
       {{5, "Output Filename (With Full Path) : DEFAULT.STR"}},
       "DEFAULT.STR"},
      {"the input is found whatever the case of its name", "Game.Bas", "GAME.BAS", "out.txt", {}, "out.txt"},
  };
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) std::filesystem::remove_all(entry);
    put(c.input_file, "x = 1\r\n");
    const RunResult result = run(keys_for(c.input_typed, c.output_typed, all_defaults));
    EXPECT_EQ(result.status, 0);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(result.row(row), text) << "row " << row;
    // A missing file yields a text naming it, so the failure message says which one was not
    // written.
    EXPECT_EQ(exists(c.written) ? file(c.written) : "(no " + c.written + ")", "x = 1\r\n");
  }
}

}  // namespace
}  // namespace quillmar::testing
