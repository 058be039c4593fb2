/*
 * Runs prepare_line over single lines and checks both things it gives back: the outcome it returns
 * and the text it leaves in the LineBuffer, which it edits in place. A table of cases feeds one
 * parameterised test in three groups: blanks at the front, whole-line comments, and comments
 * behind code. A last test slides comment marks through lines of many lengths, where the expected
 * text follows from the mark's position instead of being written out. Since a call rewrites its
 * buffer, each check builds a fresh one.
 */
#include "classic/prepare_line.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

// The tables fill these fields by position, so a field added anywhere but at the end shifts the
// meaning of the existing rows.
struct PrepareCase {
  std::string before;
  CommentAction comment_action;
  // An empty result is not the same as a dropped line: blanks alone, or a bare "REM" under remove,
  // leave "" and still count as code_line.
  LineOutcome outcome;
  std::string after;  // ignored for dropped lines
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrepareCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PrepareCase& c, std::ostream* os) {
  *os << '"' << c.before << "\" with comment_action " << static_cast<int>(c.comment_action);
}

class PrepareLineTest : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(PrepareLineTest, StripsAndHandlesComments) {
  const PrepareCase& c = GetParam();
  LineBuffer line(c.before);
  EXPECT_EQ(prepare_line(line, c.comment_action), c.outcome);
  // A dropped line promises nothing about its text, so what the buffer holds then is not compared.
  if (c.outcome != LineOutcome::dropped) {
    EXPECT_EQ(line, c.after);
  }
}

// These short names keep a case on one row of the tables; the loops at the end use code as well.
constexpr auto code = LineOutcome::code_line;
constexpr auto keep = CommentAction::keep;
constexpr auto remove = CommentAction::remove;
constexpr auto upper = CommentAction::upper;
constexpr auto lower = CommentAction::lower;
constexpr auto comment = LineOutcome::comment_line;
constexpr auto dropped = LineOutcome::dropped;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Stripping, PrepareLineTest,
    ::testing::Values(PrepareCase{"    FOR I = 1 TO 10", keep, code, "FOR I = 1 TO 10"},
                      PrepareCase{"\t x = 1", keep, code, "x = 1"},
                      PrepareCase{" \t \t ", keep, code, ""}, PrepareCase{" \t \t ", remove, code, ""},
                      PrepareCase{" \t \t ", upper, code, ""}, PrepareCase{"\"Hello\"", keep, code, "\"Hello\""},
                      PrepareCase{" \"\t\" X", keep, code, "\"\t\" X"},
                      PrepareCase{"X = 1   ", keep, code, "X = 1   "}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WholeLineComments, PrepareLineTest,
    ::testing::Values(PrepareCase{"  rem note", keep, comment, "rem note"},
                      PrepareCase{"rem note", upper, comment, "REM NOTE"},
                      PrepareCase{"REM \"Quoted\" Too", lower, comment, "rem \"quoted\" too"},
                      PrepareCase{"' Note", lower, comment, "' note"},
                      PrepareCase{"' Note", remove, dropped, ""},
                      // A leading double quote opens a string, so no comment follows it.
                      PrepareCase{"\t\"rEm x", remove, code, "\"rEm x"},
                      // REM followed by anything but a blank is no whole-line comment.
                      PrepareCase{"REM\tnote", keep, code, "REM\tnote"},
                      PrepareCase{"rem:x", remove, code, "rem:x"},
                      PrepareCase{"REM", remove, code, ""}, PrepareCase{"REM", upper, code, "REM"},
                      PrepareCase{"rem", remove, code, "rem"}, PrepareCase{"REMARK", remove, code, ""}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TrailingComments, PrepareLineTest,
    ::testing::Values(
        PrepareCase{"x = 1 ' Note", remove, code, "x = 1 "},
        PrepareCase{"x = 1 ' Note", upper, code, "x = 1 ' NOTE"},
        PrepareCase{"X = 1 ' Note", lower, code, "X = 1 ' note"},
        PrepareCase{"x = 1 ' note", keep, code, "x = 1 ' note"},
        PrepareCase{"x = 1 : rem note", remove, code, "x = 1 : rem note"},
        PrepareCase{"X = PREMIUM", remove, code, "X = PREMIUM"},
        PrepareCase{"X = PREMIUM", lower, code, "X = PREMIUM"},
        PrepareCase{"X = 1 : REM don't", remove, code, "X = 1 : "},
        PrepareCase{"X = 1 : REM Don't", lower, code, "X = 1 : rem don't"},
        PrepareCase{"X = 1:REM x", remove, code, "X = 1:"},
        PrepareCase{"PRINT \"A\" ' note", remove, code, "PRINT \"A\" "},
        PrepareCase{"PRINT \"A\" ' note \"B\"", remove, code, "PRINT \"A\" "},
        PrepareCase{"PRINT \"A\" ' note \"b\"", upper, code, "PRINT \"A\" ' NOTE \"B\""},
        PrepareCase{"PRINT \"REMOVE\" ' x", remove, code, "PRINT \"REMOVE\" "},
        PrepareCase{"PRINT \"Don't\" : Y = 1 ' c", remove, code, "PRINT \"Don't\" : Y = 1 "},
        PrepareCase{"PRINT \"it's\" : rem x", remove, code, "PRINT \"it's\" : rem x"},
        PrepareCase{"PRINT \"a\" : REM \"b\"", lower, code, "PRINT \"a\" : rem \"b\""},
        // An unpaired quote protects the rest of the line.
        PrepareCase{"PRINT \"it's", remove, code, "PRINT \"it's"},
        PrepareCase{"PRINT \"x\" + \"a ' b", remove, code, "PRINT \"x\" + \"a ' b"},
        // REM begins a statement behind a leading line number only.
        PrepareCase{"100 REM start", remove, code, "100 "},
        PrepareCase{"100REM start", upper, code, "100REM START"},
        PrepareCase{"X = 100 REM", remove, code, "X = 100 REM"},
        PrepareCase{"A$ = B$:REMAINDER = 1", remove, code, "A$ = B$:"},
        PrepareCase{"PRINT \":\" REM", remove, code, "PRINT \":\" REM"},
        PrepareCase{"X = 1 :\tREM x", remove, code, "X = 1 :\tREM x"},
        // A REM that begins no statement does not hide a later one.
        PrepareCase{"PREMIUM = 1: REM x", remove, code, "PREMIUM = 1: "},
        PrepareCase{"P$ = \"x\": PREMIUM = 1: REM x", remove, code, "P$ = \"x\": PREMIUM = 1: "},
        PrepareCase{"X = 1 ' REM", upper, code, "X = 1 ' REM"},
        PrepareCase{"X = 1 ' a : REM b", remove, code, "X = 1 "},
        // The first mark outside quotes, after a leading line number too.
        PrepareCase{"X = 1 ' a ' b", remove, code, "X = 1 "},
        PrepareCase{"PRINT \"'\" ' x", remove, code, "PRINT \"'\" "},
        PrepareCase{"PRINT \"\" ' x", remove, code, "PRINT \"\" "},
        PrepareCase{"10 PRINT: REM x ' y", remove, code, "10 PRINT: "}));
// clang-format on

// The search for a mark loads sixteen bytes at a time: a mark at every
// place of lines around those lengths, and a "REM" cut short by the line's
// end, whose last letters stay in the buffer past it.
TEST(PrepareLineComments, MarksAtEveryPlaceAroundTheLoads) {
  // Lengths 4 to 50 cover lines shorter than one load of sixteen, and lines just below, at and
  // just above 16, 32 and 48.
  for (std::size_t length = 4; length <= 50; ++length) {
    // X is neither a blank, a quote, a colon nor a letter of REM, so the filler can't form a mark
    // and the line must come back unchanged.
    const std::string plain(length, 'X');
    LineBuffer unmarked(plain);
    EXPECT_EQ(prepare_line(unmarked, CommentAction::remove), code);
    EXPECT_EQ(unmarked, plain) << length;
    // Starts at 1 because a mark at 0 would make a whole-line comment, which remove reports as
    // dropped and not as code_line.
    for (std::size_t at = 1; at < length; ++at) {
      std::string marked = plain;
      marked[at] = '\'';
      LineBuffer line(marked);
      EXPECT_EQ(prepare_line(line, CommentAction::remove), code);
      // Removal cuts from the mark to the end: with length 20 and the mark at 16, the sixteen X
      // before it stay.
      EXPECT_EQ(line, plain.substr(0, at)) << length << " at " << at;
      // ":REM" replaces four characters, so it must fit whole to keep the length. For length 20
      // the last start is 16; beyond that, substr(at + 4) would throw.
      if (at + 4 > length) continue;
      marked = plain.substr(0, at) + ":REM" + plain.substr(at + 4);
      LineBuffer with_rem(marked);
      EXPECT_EQ(prepare_line(with_rem, CommentAction::remove), code);
      // The colon ends the statement before it and stays, hence at + 1 characters: length 8 with
      // at = 3 gives "XXX:REMX", which becomes "XXX:". Behind a colon, REM counts even with a
      // letter right after it.
      EXPECT_EQ(with_rem, marked.substr(0, at + 1)) << length << " REM at " << at + 1;
    }
    // Cutting one character leaves ":RE" at the end and cutting two leaves ":R"; neither is a
    // comment, so nothing may be removed.
    for (std::size_t cut = 1; cut <= 2; ++cut) {
      const std::string whole = plain + ":REM";
      LineBuffer line(whole);
      // Shortening the line, instead of building a short one, is the point: a search that reads
      // past the line's size would find the full REM and cut the line.
      line.keep_front(whole.size() - cut);
      EXPECT_EQ(prepare_line(line, CommentAction::remove), code);
      EXPECT_EQ(line, whole.substr(0, whole.size() - cut)) << length << " cut " << cut;
    }
  }
}

}  // namespace
}  // namespace quillmar
