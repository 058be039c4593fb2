// The screen of every ending, row by row, and what the files hold after it.
#include "dialogue/endings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/fixture_keys.h"
#include "dialogue/run_fixture.h"
#include "failure/failure.h"
#include "files/error_text.h"
#include "support/run_binary.h"

namespace quillmar::testing {
namespace {

using Endings = WholeRun;

// One run of the dialogue in an emptied folder: the files put there first,
// the keys typed, and the rows of the screen and the files after it.
struct EndingCase {
  // Names the case in failure messages, through SCOPED_TRACE.
  std::string what;
  std::map<std::string, std::string> files_before;
  std::string keys;
  int status;
  // Rows left out are not checked; an empty text demands a blank row.
  std::vector<std::pair<int, std::string>> rows;  // row number, its text
  // Compared as a whole with contents(), so a file too many fails the case just as a missing one
  // does.
  std::map<std::string, std::string> files_after;
};

TEST_F(Endings, EachEndingShowsItsRowsAndLeavesItsFiles) {
  // Questions start on row 11, one to a row, followed by a blank row, the ready question, another
  // blank row and the summary. Six questions therefore put the ready question on row 18 and the
  // summary on row 20; answering the second with "u" leaves four and moves both up by two. In the
  // quit case the seventh answer, "q", is meant for the ready question itself, hence Ready::none.
  const std::vector<EndingCase> cases = {
      {"normal completion with six questions",
       {{"in.bas", "for i = 1 to 2\r\nprint i\r\nnext i\r\n"}},
       keys_for("in.bas", "out.txt", all_defaults),
       0,
       {{1, "Basic Source Code Structuring Program - Quillmar.Exe Version 2.1"},
        {4, "Input Filename (With Full Path) : in.bas"},
        {5, "Output Filename (With Full Path) : out.txt"},
        {7, "[Important Note]"},
        {11, "Remove Blank Lines (Y/N) : No"},
        {16, "Change REM's to same case (N/U/L) : No"},
        {17, ""},
        {18, "Ready To Continue [Q/Y/N] : Yes"},
        {19, ""},
        {20, "Lines Processed :  3"},
        {21, "Program Complete."},
        {22, ""}},
       {{"in.bas", "for i = 1 to 2\r\nprint i\r\nnext i\r\n"},
        {"out.txt", "    for i = 1 to 2\r\n        print i\r\n    next i\r\n"}}},
      {"normal completion with four questions puts the summary on row 18",
       {{"in.bas", "x = 1\r\n"}},
       keys_for("in.bas", "out.txt", {"", "u", "", ""}),
       0,
       {{16, "Ready To Continue [Q/Y/N] : Yes"}, {18, "Lines Processed :  1"}, {19, "Program Complete."}},
       {{"in.bas", "x = 1\r\n"}, {"out.txt", "X = 1\r\n"}}},
      {"user quit opens no file",
       {{"out.txt", "kept"}},
       keys_for("in.bas", "out.txt", {"", "", "", "", "", "", "q"}, Ready::none),
       0,
       {{18, "Ready To Continue [Q/Y/N] : Quit"},
        {19, ""},
        {20, "Program Ended At User Request."},
        {21, "Program Complete."}},
       {{"out.txt", "kept"}}},
      {"an empty input name ends on row 5",
       {},
       "   \r",
       1,
       {{4, "Input Filename (With Full Path) :"}, {5, "Abnormal Termination."}, {6, ""}},
       {}},
      {"no output name for DEFAULT.STR",
       {},
       "default.str\r\r",
       1,
       {{5, "Output Filename (With Full Path) : You Must Supply An Output Name."},
        {6, ""},
        {7, "Abnormal Termination."}},
       {}},
      {"a full disk shows Disk Full under the progress",
       {{"in.bas", "x = 1\r\ny = 2\r\n"}},
       keys_for("in.bas", "/dev/full", all_defaults),
       1,
       {{20, "Line :  1"}, {21, ""}, {22, "An Error Has Occurred : Disk Full"}, {23, "Abnormal Termination."}},
       {{"in.bas", "x = 1\r\ny = 2\r\n"}}},
      {"an empty input file gives an empty output and zero",
       {{"in.bas", ""}, {"out.txt", "old"}},
       keys_for("in.bas", "out.txt", all_defaults),
       0,
       {{20, "Lines Processed :  0"}},
       {{"in.bas", ""}, {"out.txt", ""}}},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run in one test body and so share one folder; files left by the case before would
    // otherwise show up in contents().
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) std::filesystem::remove_all(entry);
    for (const auto& [name, bytes] : c.files_before) put(name, bytes);
    const RunResult result = run(c.keys);
    EXPECT_EQ(result.status, c.status);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(result.row(row), text) << "row " << row;
    // The full-disk case writes to /dev/full, a Linux device where every write fails for lack of
    // space. It lies outside the folder, so in.bas alone is expected here.
    EXPECT_EQ(contents(), c.files_after);
  }
}

TEST_F(Endings, MissingInputLeavesTheOutputAlone) {
  // The old bytes act as a marker: had the failing run opened this file for writing, they would be
  // gone.
  put("out.txt", "precious");
  RunResult result = run(keys_for("missing.bas", "out.txt", all_defaults));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.row(19), "");
  // No line was processed, so there is no progress row and the message takes row 20 itself; after
  // progress, as in the full-disk case, it stands on row 22.
  EXPECT_EQ(result.row(20), "An Error Has Occurred : Unable To Open File");
  EXPECT_EQ(result.row(21), "Abnormal Termination.");
  EXPECT_EQ(file("out.txt"), "precious");
  // With an empty output name the program derives MISSING.STR from the input name, and the failing
  // run must not leave that file behind.
  RunResult derived = run(keys_for("missing.bas", "", all_defaults));
  EXPECT_EQ(derived.row(20), "An Error Has Occurred : Unable To Open File");
  EXPECT_FALSE(exists("MISSING.STR"));
}

TEST_F(Endings, FileFailuresShowTheirMessages) {
  put("in.bas", "x = 1\r\n");
  // A folder given where a file is wanted, as input or as output, ends in code 75, which has no
  // words and is shown as a number.
  std::filesystem::create_directory(folder_.path() / "folder");
  // The folder "nowhere" does not exist, so a name inside it gives Path Not Found on either side,
  // while the name with a drive letter gives the same message as a missing file.
  struct Case {
    std::string input, output, message;
  } cases[] = {
      {"in.bas", "nowhere/out.txt", "An Error Has Occurred : Path Not Found"},
      {"nowhere/in.bas", "out.txt", "An Error Has Occurred : Path Not Found"},
      {"in.bas", "folder", "An Error Has Occurred :  75"},
      {"folder", "out.txt", "An Error Has Occurred :  75"},
      {"C:\\in.bas", "out.txt", "An Error Has Occurred : Unable To Open File"},
  };
  // The folder is not emptied between these cases, so in.bas must still be there for the later
  // ones after each failure.
  for (const Case& c : cases) {
    RunResult result = run(keys_for(c.input, c.output, all_defaults));
    EXPECT_EQ(result.status, 1) << c.input << " -> " << c.output;
    EXPECT_EQ(result.row(20), c.message) << c.input << " -> " << c.output;
    EXPECT_EQ(result.row(21), "Abnormal Termination.") << c.input << " -> " << c.output;
  }
}

TEST_F(Endings, OutputNamingTheInputIsRefusedAndTheInputKept) {
  const std::string program = "for i = 1 to 2\r\nnext i\r\n";
  put("prog.bas", program);
  // A hard link is a second name for the same file, so comparing names, however carefully, cannot
  // reveal that link.bas is the input.
  std::filesystem::create_hard_link(folder_.path() / "prog.bas", folder_.path() / "link.bas");
  // The upper and mixed case spellings match the input only when case is ignored, and the last one
  // is its full path.
  const std::vector<std::string> spellings = {"prog.bas", "PROG.BAS", "./Prog.Bas", "link.bas", folder_ / "prog.bas"};
  for (const std::string& output : spellings) {
    RunResult result = run(keys_for("prog.bas", output, all_defaults));
    EXPECT_EQ(result.status, 1) << output;
    EXPECT_EQ(result.row(20), "An Error Has Occurred : Output File Is The Input File") << output;
    EXPECT_EQ(result.row(21), "Abnormal Termination.") << output;
    // Checked after every spelling, since opening the input for writing would empty it and spoil
    // the cases that follow.
    EXPECT_EQ(file("prog.bas"), program) << output;
  }
}

TEST(ErrorText, NamedCodesHaveWordsAndOthersTheirNumber) {
  // A code without words comes back as its number with a blank in front. Added to the blank after
  // the colon, this gives the two blanks seen in "An Error Has Occurred :  75".
  const std::pair<int, std::string_view> cases[] = {
      {53, "Unable To Open File"},
      {61, "Disk Full"},
      {70, "Disk Write Protected"},
      {71, "Disk Not Found"},
      {72, "Disk Error"},
      {76, "Path Not Found"},
      {75, " 75"},
      {14, " 14"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(error_text(FailureCode{code}), text) << "code " << code;
}

}  // namespace
}  // namespace quillmar::testing

namespace quillmar::testing {
namespace {

// The headless front end of the real program: the final screen on standard
// output, nothing else, and the exit status of the ending.
using HeadlessProgram = ScratchRun;

TEST_F(HeadlessProgram, PrintsTheFinalScreenAndEndsWithItsStatus) {
  put("in.bas", "sub show\r\nprint x\r\nend sub\r\n");
  // The empty output name leads to IN.STR, and the fourth answer, "y", turns on line numbers; both
  // show in the screen and the file below.
  const ProgramResult done = quillmar({}, keys_for("in.bas", "", {"", "", "", "y", "", ""}));
  EXPECT_EQ(done.exit_status, 0);
  EXPECT_EQ(done.err, "");
  // The whole output is compared, so anything printed besides the final screen fails the test,
  // trailing blanks included.
  EXPECT_EQ(done.out,
            "Basic Source Code Structuring Program - Quillmar.Exe Version 2.1\n"
            "Indents BASIC source by its blocks; can set case, drop comments, number lines.\n"
            "\n"
            "Input Filename (With Full Path) : in.bas\n"
            "Output Filename (With Full Path) : IN.STR\n"
            "\n"
            "[Important Note]\n"
            "Blank Lines Between Subroutines And Functions Will Be Protected.\n"
            "All Text Inside Quotes Will Be Protected.\n"
            "\n"
            "Remove Blank Lines (Y/N) : No\n"
            "Change Entire Code To Upper/Lower Case (N/U/L) : No\n"
            "Capitalize Initials Of All Text : (Y/N) : No\n"
            "Number The Lines In The Output File (Y/N) : Yes\n"
            "Remove REM's Lines (Y/N) : No\n"
            "Change REM's to same case (N/U/L) : No\n"
            "\n"
            "Ready To Continue [Q/Y/N] : Yes\n"
            "\n"
            "Lines Processed :  3\n"
            "Program Complete.\n");
  // The file opens with a line holding one blank, which carries no number: counting starts at the
  // first source line, so the last number, 3, agrees with the summary row.
  EXPECT_EQ(file("IN.STR"), " \r\n[ 1]   sub show\r\n[ 2]    print x\r\n[ 3]   end sub\r\n");

  // Standard input that ends early answers every later question with Enter.
  const ProgramResult cut_short = quillmar({}, "missing.bas\r");
  // The keys stop after the input name, yet the run gets through all its questions and fails only
  // when missing.bas cannot be opened.
  EXPECT_EQ(cut_short.exit_status, 1);
  EXPECT_NE(cut_short.out.find("Output Filename (With Full Path) : MISSING.STR\n"), std::string::npos);
  EXPECT_TRUE(cut_short.out.ends_with("An Error Has Occurred : Unable To Open File\nAbnormal Termination.\n"))
      << cut_short.out;
}

}  // namespace
}  // namespace quillmar::testing
