#include <gtest/gtest.h>

#include "dialogue/file_naming.h"
#include "dialogue/fixture_keys.h"
#include "dialogue/run_fixture.h"

namespace quillmar::testing {
namespace {

TEST(DeriveOutputName, FollowsTheThreeRulesInOrder) {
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

TEST_F(Naming, DerivedNameIsShownAfterTheOutputPromptAndUsed) {
  put("prog.bas", "x = 1\r\n");
  RunResult result = run(keys_for("prog.bas", "", all_defaults));
  EXPECT_EQ(result.row(4), "Input Filename (With Full Path) : prog.bas");
  EXPECT_EQ(result.row(5), "Output Filename (With Full Path) : PROG.STR");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(file("PROG.STR"), "x = 1\r\n");
}

TEST_F(Naming, TypedOutputNameIsUsedAsTypedAndNotShownAgain) {
  put("prog.bas", "x = 1\r\n");
  RunResult result = run(keys_for("prog.bas", "  Out.Txt, extra", all_defaults));
  EXPECT_EQ(result.row(5), "Output Filename (With Full Path) :   Out.Txt, extra");
  EXPECT_EQ(file("Out.Txt"), "x = 1\r\n");
}

TEST_F(Naming, DefaultStrIsMadeInTheCurrentFolder) {
  std::filesystem::create_directory(folder_.path() / "src");
  put("src/prog.text", "x = 1\r\n");
  RunResult result = run(keys_for("src/prog.text", "", all_defaults));
  EXPECT_EQ(result.row(5), "Output Filename (With Full Path) : DEFAULT.STR");
  EXPECT_EQ(file("DEFAULT.STR"), "x = 1\r\n");
}

TEST_F(Naming, InputIsFoundWhateverTheCaseOfItsName) {
  put("Game.Bas", "x = 1\r\n");
  RunResult result = run(keys_for("GAME.BAS", "out.txt", all_defaults));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(file("out.txt"), "x = 1\r\n");
}

}  // namespace
}  // namespace quillmar::testing
