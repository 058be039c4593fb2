/*
 * Feeds scripted key bytes to enter_line and checks both the text it returns and what it leaves on
 * the screen. A table covers how typed bytes become an answer; the other tests follow prompt and
 * echo through wrapping, Backspace, Esc and scrolling. Expected rows and cursor positions count
 * from where the test put the cursor, so each test has its own Screen.
 */
#include "console/line_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_rows.h"
#include "support/scripted_terminal.h"

namespace quillmar::testing {
namespace {

// The terminal lives for this call alone, so keys left unread are lost; a test that takes two
// entries from one script calls enter_line itself.
Text enter(Screen& screen, std::string_view keys, std::string_view prompt = "") {
  ScriptedTerminal terminal(keys);
  return enter_line(screen, terminal, prompt);
}

TEST(LineEntry, AnswerIsTheFirstField) {
  struct Case {
    const char* what;
    std::string keys;
    Text answer;
  };
  // clang-format off
  const Case cases[] = {
      {"leading blanks go, trailing stay", "  y  \r", "y  "},
      {"a comma ends the field", "Y,N\r", "Y"},
      {"a leading comma gives nothing", ",X\r", ""},
      {"Enter alone", "\r", ""},
      {"blanks only", "    \r", ""},
      {"line feed as Enter", "abc\n", "abc"},
      {"Backspace removes the last", "abc\b\bd\r", "ad"},
      {"Delete is Backspace", "abc\x7f\r", "ab"},
      {"Backspace with nothing held", "\b\bx\r", "x"},
      {"Esc removes everything", "abc\x1b" "de\r", "de"},
      {"Esc with nothing held", "\x1b\r", ""},
      {"control bytes ignored", "a\tb\x01\x80" "c\r", "abc"},
      {"quoted field keeps its comma", "\"a,b\"xyz,c\r", "a,b"},
      {"quoted field after blanks", "  \" x \",y\r", " x "},
      {"unclosed quote runs to the end", "\"a,b\r", "a,b"},
      {"quote inside a field is ordinary", "a\"b,c\r", "a\"b"},
      {"end of input acts as Enter", "ab", "ab"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Screen screen;
    EXPECT_EQ(enter(screen, c.keys), c.answer) << c.what;
  }
}

TEST(LineEntry, NextEntryStartsAfresh) {
  Screen screen;
  // One terminal serves both calls, so the first entry must use up ",B" and its Enter, or they
  // would turn up in the second answer.
  ScriptedTerminal terminal("A,B\rC\r");
  EXPECT_EQ(enter_line(screen, terminal, ""), "A");
  EXPECT_EQ(enter_line(screen, terminal, ""), "C");
}

TEST(LineEntry, HoldsAtMost255Characters) {
  std::string typed;
  // 80 is 3 * 26 + 2, so each full row starts two letters after the row above it and a misplaced
  // row cannot compare equal.
  for (int i = 0; i < 300; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  Screen screen;
  EXPECT_EQ(enter(screen, typed + "\r"), typed.substr(0, 255));
  // Only what is held is echoed: three full rows and 15 characters.
  EXPECT_EQ(trimmed_row(screen, 3), typed.substr(160, 80));
  EXPECT_EQ(trimmed_row(screen, 4), typed.substr(240, 15));
  EXPECT_EQ(screen.cursor_row(), 5);
}

TEST(LineEntry, PromptAndEchoThenTheRowEnds) {
  Screen screen;
  screen.move_cursor(3, 5);
  EXPECT_EQ(enter(screen, "ok\r", "Name"), "ok");
  EXPECT_EQ(trimmed_row(screen, 3), "    Nameok");
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 1);
}

// The prompt does not move to a new row to fit; it runs on and wraps.
TEST(LineEntry, PromptWrapsAtColumn80) {
  Screen screen;
  screen.move_cursor(1, 75);
  // The prompt has 13 characters: columns 75 to 80 take "Output" and the other 7 go to row 2.
  EXPECT_EQ(enter(screen, "x\r", "Output file? "), "x");
  EXPECT_EQ(trimmed_row(screen, 1), std::string(74, ' ') + "Output");
  EXPECT_EQ(trimmed_row(screen, 2), " file? x");
}

TEST(LineEntry, BackspaceCrossesBackToColumn80OfTheRowAbove) {
  Screen screen;
  // 'a' lands in column 80 of row 1, 'b' in column 1 of row 2.
  EXPECT_EQ(enter(screen, "ab\b\bz\r", std::string(79, '>')), "z");
  EXPECT_EQ(screen.cell(1, 80), 'z');
  EXPECT_EQ(trimmed_row(screen, 2), "");
  // Writing 'z' in column 80 already moves the cursor to row 2, so Enter ends that row.
  EXPECT_EQ(screen.cursor_row(), 3);
}

TEST(LineEntry, EscBlanksTheEchoButNotThePrompt) {
  Screen screen;
  // The prompt and 100 letters fill row 1 and 22 columns of row 2, so Esc must blank across the
  // row boundary.
  EXPECT_EQ(enter(screen, std::string(100, 'q') + "\x1b" + "x\r", "P>"), "x");
  EXPECT_EQ(trimmed_row(screen, 1), "P>x");
  EXPECT_EQ(trimmed_row(screen, 2), "");
}

TEST(LineEntry, EntryOnTheBottomRowScrolls) {
  Screen screen;
  screen.move_cursor(24, 1);
  EXPECT_EQ(enter(screen, "yes\r", "Go on? "), "yes");
  EXPECT_EQ(trimmed_row(screen, 23), "Go on? yes");
  EXPECT_EQ(screen.cursor_row(), 24);
}

}  // namespace
}  // namespace quillmar::testing
