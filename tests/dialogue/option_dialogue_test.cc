// Which questions are asked, how answers are shown back, and what they set.
#include "dialogue/option_dialogue.h"

#include <gtest/gtest.h>

#include "dialogue/fixture_keys.h"
#include "dialogue/run_fixture.h"
#include "support/screen_rows.h"

namespace quillmar::testing {
namespace {

using Dialogue = WholeRun;

// Checks the option dialogue at two levels. The TEST cases call ask_options directly on a scripted
// terminal and read back the screen rows, the options and the ready answer; the Dialogue cases run
// the whole program in a scratch folder and also look at the files it leaves. The prompts here are
// the expected screen text, each ending in a blank so that the echoed answer can be appended
// directly.
constexpr const char* blank_lines = "Remove Blank Lines (Y/N) : ";
constexpr const char* code_case = "Change Entire Code To Upper/Lower Case (N/U/L) : ";
constexpr const char* initials = "Capitalize Initials Of All Text : (Y/N) : ";
constexpr const char* numbering = "Number The Lines In The Output File (Y/N) : ";
constexpr const char* remove_rems = "Remove REM's Lines (Y/N) : ";
constexpr const char* rem_case = "Change REM's to same case (N/U/L) : ";
constexpr const char* ready = "Ready To Continue [Q/Y/N] : ";

// One scripted pass: the option answers without the closing Enter, which the test loop adds, and
// the screen and options they must lead to.
struct Asked {
  std::vector<std::string> answers;
  std::vector<std::string> rows;  // from row 11 on, up to the ready question
  Options options;
};

// Appends to `rows` without clearing it, so callers pass an empty vector. Index 0 is screen row 7,
// which puts the first question, on row 11, at index 4.
Options run_dialogue(const std::string& keys, std::vector<std::string>& rows, ReadyAnswer& answer) {
  Screen screen;
  ScriptedTerminal terminal(keys);
  quillmar::Run run(screen, terminal);
  // The note and questions are expected at fixed rows below this position, so moving it would
  // shift the indexes used by the tests.
  screen.move_cursor(6, 1);
  answer = ask_options(run);
  for (int row = 7; row <= screen_rows; ++row) {
    rows.push_back(trimmed_row(screen, row));
  }
  return run.options;
}

// Choosing upper or lower case drops both the initials and the REM case questions. Capitalizing
// initials or removing REM lines drops only the REM case question. Skipped questions leave no gap
// on the screen, so the ready row moves up.
TEST(OptionDialogue, AsksOnlyTheQuestionsThatStillMeanSomething) {
  // Strings rather than char pointers, because a prompt pointer can only be joined with + to a
  // std::string; the other echoes are wrapped for the same reason.
  const std::string y = "Yes", n = "No";
  const Asked cases[] = {
      {{"", "", "", "", "", ""},
       {blank_lines + n, code_case + n, initials + n, numbering + n, remove_rems + n, rem_case + n, "", ready + y},
       {CodeCase::unchanged, false, false, CommentAction::keep}},
      {{"y", "u", "y", "n"},
       {blank_lines + y, code_case + std::string("Upper"), numbering + y, remove_rems + n, "", ready + y},
       {CodeCase::upper, false, true, CommentAction::keep}},
      {{"", "l", "", "y"},
       {blank_lines + n, code_case + std::string("Lower"), numbering + n, remove_rems + y, "", ready + y},
       {CodeCase::lower, false, false, CommentAction::remove}},
      {{"", "n", "Y", "", ""},
       {blank_lines + n, code_case + n, initials + y, numbering + n, remove_rems + n, "", ready + y},
       {CodeCase::unchanged, true, false, CommentAction::keep}},
      {{"", "x", "", "", "y"},
       {blank_lines + n, code_case + n, initials + n, numbering + n, remove_rems + y, "", ready + y},
       {CodeCase::unchanged, false, false, CommentAction::remove}},
      {{"", "", "", "", "", "u"},
       {blank_lines + n, code_case + n, initials + n, numbering + n, remove_rems + n, rem_case + std::string("Upper"),
        "", ready + y},
       {CodeCase::unchanged, false, false, CommentAction::upper}},
      {{"", "", "", "", "", "L"},
       {blank_lines + n, code_case + n, initials + n, numbering + n, remove_rems + n, rem_case + std::string("Lower"),
        "", ready + y},
       {CodeCase::unchanged, false, false, CommentAction::lower}},
  };
  for (const Asked& c : cases) {
    std::string keys;
    for (const auto& answer : c.answers) keys += answer + "\r";
    // This Enter answers the ready question, which takes an empty answer as Yes.
    keys += "\r";
    std::vector<std::string> rows;
    ReadyAnswer answer;
    const Options options = run_dialogue(keys, rows, answer);
    EXPECT_EQ(answer, ReadyAnswer::go);
    EXPECT_EQ(rows[0], "[Important Note]");
    EXPECT_EQ(rows[1], "Blank Lines Between Subroutines And Functions Will Be Protected.");
    EXPECT_EQ(rows[2], "All Text Inside Quotes Will Be Protected.");
    EXPECT_EQ(rows[3], "");
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(rows[4 + i], c.rows[i]) << keys;
    // The row below the ready question must be empty, which catches an extra question or leftover
    // text that the loop above would not look at.
    EXPECT_EQ(rows[4 + c.rows.size()], "") << keys;
    EXPECT_EQ(options.code_case, c.options.code_case) << keys;
    EXPECT_EQ(options.capitalise_initials, c.options.capitalise_initials) << keys;
    EXPECT_EQ(options.number_lines, c.options.number_lines) << keys;
    EXPECT_EQ(options.comment_action, c.options.comment_action) << keys;
  }
}

// Reads the raw row because trimmed_row would drop the blanks under test: the sentence has 41
// characters, so 23 blanks fill the 64 compared.
TEST(OptionDialogue, NoteRowCarriesItsTrailingBlanks) {
  Screen screen;
  ScriptedTerminal terminal("");
  quillmar::Run run(screen, terminal);
  ask_options(run);
  EXPECT_EQ(screen.row_text(9).substr(0, 64), "All Text Inside Quotes Will Be Protected.                       ");
}

// An answer counts only when it is the single letter after leading blanks are dropped; a trailing
// blank spoils it.
TEST(OptionDialogue, OnlyTheExactLetterCountsAndTheEchoCoversWhatItCan) {
  std::vector<std::string> rows;
  ReadyAnswer answer;
  // "yes" is not "y", so it means No, and the two-letter echo over three typed letters leaves
  // "Nos". "u " also falls back to No, but there the echo covers both characters.
  const Options options = run_dialogue("yes\ru \r\r y\r\r\r\r", rows, answer);
  EXPECT_EQ(rows[4], blank_lines + std::string("Nos"));
  EXPECT_EQ(rows[5], code_case + std::string("No"));
  EXPECT_EQ(rows[6], initials + std::string("No"));
  EXPECT_EQ(rows[7], numbering + std::string("Yes"));  // leading blanks are skipped
  EXPECT_EQ(options.code_case, CodeCase::unchanged);
  EXPECT_TRUE(options.number_lines);
}

TEST(OptionDialogue, ReadyAnswers) {
  const struct {
    const char* typed;
    ReadyAnswer answer;
    const char* echo;
  } cases[] = {
      {"n", ReadyAnswer::restart, nullptr}, {"N", ReadyAnswer::restart, nullptr}, {"q", ReadyAnswer::quit, "Quit"},
      {"y", ReadyAnswer::go, "Yes"},        {"x", ReadyAnswer::go, "Yes"},        {"", ReadyAnswer::go, "Yes"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> rows;
    ReadyAnswer answer;
    // Six Enters take the default at all six questions, which fixes the ready question at row 18,
    // index 11.
    run_dialogue(std::string("\r\r\r\r\r\r") + c.typed + "\r", rows, answer);
    EXPECT_EQ(answer, c.answer) << c.typed;
    // A null echo marks the restart answers, where the typed letter stays on the row as it was
    // entered, in its own case.
    if (c.echo)
      EXPECT_EQ(rows[11], ready + std::string(c.echo)) << c.typed;
    else
      EXPECT_EQ(rows[11], ready + std::string(c.typed)) << c.typed;
  }
}

// The "n" ending the first list is already the ready answer, since capitals on skips the REM case
// question; hence Ready::none. A restart goes back to the file names, and the first output name
// must not have produced a file.
TEST_F(Dialogue, RestartAsksEverythingAgainWithFreshOptions) {
  put("in.bas", "print x\r\n");
  // First pass: capitals on, then N; second pass: upper case, which skips the capitals question.
  const std::string keys = keys_for("in.bas", "first.txt", {"", "", "y", "", "", "n"}, Ready::none) +
                           keys_for("in.bas", "second.txt", {"", "u", "", ""});
  RunResult result = run(keys);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.row(5), "Output Filename (With Full Path) : second.txt");
  EXPECT_EQ(result.row(12), "Change Entire Code To Upper/Lower Case (N/U/L) : Upper");
  EXPECT_EQ(result.row(13), "Number The Lines In The Output File (Y/N) : No");
  EXPECT_FALSE(exists("first.txt"));
  EXPECT_EQ(file("second.txt"), "PRINT X\r\n");
}

// The prompt takes 27 columns, so 53 of the 60 letters fit on row 11 and 7 run onto row 12. The
// echo starts at column 28, hence 20 blanks after those 7. Sixty letters are not the single "y",
// so the answer is No.
TEST_F(Dialogue, AnAnswerPastColumn80MovesEveryLaterRowDown) {
  put("in.bas", "x = 1\r\n");
  const std::string long_answer(60, 'y');
  RunResult result = run(keys_for("in.bas", "out.txt", {long_answer, "", "", "", "", ""}));
  EXPECT_EQ(result.row(11), blank_lines + std::string(53, 'y'));
  // The echo lands on the row the answer ran onto, at the usual column.
  EXPECT_EQ(result.row(12), std::string(7, 'y') + std::string(20, ' ') + "No");
  EXPECT_EQ(result.row(13), code_case + std::string("No"));
  // One row lower than the usual 18, and the progress and completion rows below shift with it.
  EXPECT_EQ(result.row(19), ready + std::string("Yes"));
  EXPECT_EQ(result.row(21), "Lines Processed :  1");
  EXPECT_EQ(result.row(22), "Program Complete.");
}

}  // namespace
}  // namespace quillmar::testing
