/*
 * Pins down how indent_line turns the block state into leading blanks and moves that state on.
 * Walks carry one state through a run of lines, since a line's blanks depend on the lines before
 * it; the single-line tables start from a chosen state, and the failure tables check what is left
 * when the blanks can't be added. The helper indent turns a thrown Failure into a result, so line,
 * state and sink can be compared afterwards. The sink receives only separator lines; the indented
 * text stays in the line buffer.
 */
#include "classic/indent_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "text/text_sink.h"

namespace quillmar {

// Stands in quillmar itself, not in the unnamed namespace below: gtest finds PrintTo through the
// namespace of BlockState, and that lookup doesn't see into the unnamed one.
void PrintTo(const BlockState& s, std::ostream* os) {
  *os << "{indent " << s.indent << ", else_column " << s.else_column << ", case_column " << s.case_column << "}";
}

namespace {

enum class Spacer { none, written };
enum class Result { indented, text_too_long };

// Runs one line through indent_line and reports whether it raised code 15.
Result indent(LineBuffer& line, BlockState& state, StringSink& sink) {
  try {
    indent_line(line, state, sink, "\r\n");
    return Result::indented;
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), FailureCode::text_too_long);
    return Result::text_too_long;
  }
}

// One line of a walk: the blanks it receives and the state after it. A line
// that fails keeps no blanks, so `blanks` is 0 for those.
struct WalkStep {
  std::string line;
  long blanks;
  BlockState after;
  Spacer spacer = Spacer::none;
  Result result = Result::indented;
};

void walk(const std::vector<WalkStep>& steps) {
  // One state serves the whole walk, so a wrong step can upset those after it. The sink is new for
  // each line, which ties a separator line to its step.
  BlockState state;
  for (const WalkStep& step : steps) {
    SCOPED_TRACE(step.line);
    StringSink sink;
    LineBuffer line(step.line);
    EXPECT_EQ(indent(line, state, sink), step.result);
    EXPECT_EQ(line, std::string(static_cast<std::size_t>(step.blanks), ' ') + step.line);
    EXPECT_EQ(state, step.after);
    EXPECT_EQ(sink.text, step.spacer == Spacer::written ? " \r\n" : "");
  }
}

// An opener adds half its step before its blanks and half after, and a closer takes it off the
// same way: FOR goes from 0 to 4, is written there, then moves to 8. ELSE has a column of its own,
// one left of the level (12 - 1 = 11), kept until END IF clears it. GOSUB stands 2 deeper without
// moving the level.
TEST(IndentWalk, LoopWithBlockIf) {
  walk({{"X = 1", 0, {0, 0, 0}},
        {"FOR I = 1 TO 3", 4, {8, 0, 0}},
        {"IF I = 2 THEN", 10, {12, 0, 0}},
        {"PRINT I", 12, {12, 0, 0}},
        {"ELSE", 11, {12, 11, 0}},
        {"PRINT -I", 12, {12, 11, 0}},
        {"ELSE", 11, {12, 11, 0}},
        {"END IF", 10, {8, 0, 0}},
        {"NEXT I", 4, {0, 0, 0}},
        {"GOSUB 100", 2, {0, 0, 0}}});
}

// The first CASE sets the case column one right of the level (4 + 1 = 5) and moves the level to 6;
// later ones reuse the column. END SELECT takes its level from that column, 5 - 3 = 2, so the code
// after the block stands at 2 although SELECT CASE began from 0.
TEST(IndentWalk, SelectCaseLeavesLevelTwoDeeper) {
  walk({{"SELECT CASE K", 2, {4, 0, 0}},
        {"CASE 1", 5, {6, 0, 5}},
        {"A = 1", 6, {6, 0, 5}},
        {"CASE ELSE", 5, {6, 0, 5}},
        {"A = 2", 6, {6, 0, 5}},
        {"END SELECT", 2, {2, 0, 0}},
        {"B = 3", 2, {2, 0, 0}}});
}

// One case column serves all depths. CASE 2 therefore falls back to column 5 while its body stays
// at 10, and the inner END SELECT clears the column and sets the level to 2. CASE 3 then makes a
// new column, 2 + 1 = 3, from which the last END SELECT gets back to 0.
TEST(IndentWalk, NestedSelectBlocksShareCaseColumn) {
  walk({{"SELECT CASE A", 2, {4, 0, 0}},
        {"CASE 1", 5, {6, 0, 5}},
        {"SELECT CASE B", 8, {10, 0, 5}},
        {"CASE 2", 5, {10, 0, 5}},
        {"X = 1", 10, {10, 0, 5}},
        {"END SELECT", 2, {2, 0, 0}},
        {"CASE 3", 3, {4, 0, 3}},
        {"Y = 1", 4, {4, 0, 3}},
        {"END SELECT", 0, {0, 0, 0}}});
}

// The opening line of a unit sends a separator line to the sink and starts again at level 0. Only
// the SUB body is set one deeper; FUNCTION and DEF FN bodies stay at 0.
TEST(IndentWalk, UnitsWriteSeparatorLines) {
  walk({{"SUB SHOW", 0, {1, 0, 0}, Spacer::written},
        {"PRINT X", 1, {1, 0, 0}},
        {"END SUB", 0, {0, 0, 0}},
        {"FUNCTION F (N)", 0, {0, 0, 0}, Spacer::written},
        {"F = 2 * N", 0, {0, 0, 0}},
        {"END FUNCTION", 0, {0, 0, 0}},
        {"DEF FNA (X)", 0, {0, 0, 0}, Spacer::written},
        {"FNA = X", 0, {0, 0, 0}},
        {"END DEF", 0, {0, 0, 0}}});
}

// WEND would need -4 - 2 = -6 blanks and fails with the level left at -4, until the plain line
// after it lifts the level to 0. ELSE at level 0 stores column -1 before it fails, and as -1 isn't
// 0, the second ELSE uses it again. The block IF clears it, so the last ELSE gets 4 - 1 = 3.
TEST(IndentWalk, ClosersThatDoNotPairUp) {
  walk({{"FOR I = 1 TO 2", 4, {8, 0, 0}},
        {"END IF", 6, {4, 0, 0}},
        {"NEXT I", 0, {-4, 0, 0}},
        {"WEND", 0, {-4, 0, 0}, Spacer::none, Result::text_too_long},
        {"A = 1", 0, {0, 0, 0}},
        {"ELSE", 0, {0, -1, 0}, Spacer::none, Result::text_too_long},
        {"ELSE", 0, {0, -1, 0}, Spacer::none, Result::text_too_long},
        {"IF A THEN", 2, {4, 0, 0}},
        {"ELSE", 3, {4, 3, 0}}});
}

// A single line met in a given state.
struct LineCase {
  std::string line;
  BlockState before;
  long blanks;
  // The level may end below 0: from 1, END IF drops to -1, is lifted to 0 for its blanks, then
  // drops 2 more and leaves -2.
  BlockState after;
  Spacer spacer = Spacer::none;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << '"' << c.line.substr(0, 40) << (c.line.size() > 40 ? "...\"" : "\"");
}

class IndentSingleLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(IndentSingleLine, GetsItsBlanksAndMovesTheState) {
  const LineCase& c = GetParam();
  BlockState state = c.before;
  StringSink sink;
  LineBuffer line(c.line);
  ASSERT_EQ(indent(line, state, sink), Result::indented);
  EXPECT_EQ(line, std::string(static_cast<std::size_t>(c.blanks), ' ') + c.line);
  EXPECT_EQ(state, c.after);
  EXPECT_EQ(sink.text, c.spacer == Spacer::written ? " \r\n" : "");
}

// Level 4 leaves room on both sides: WEND goes back to 2, GOTO out to 6. A row with at4 before and
// after also says that the state stays put.
constexpr BlockState at4{4, 0, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    BlockIf, IndentSingleLine,
    ::testing::Values(LineCase{"IF X THEN PRINT X", at4, 4, at4},
                      LineCase{"IF X THEN ", at4, 4, at4},
                      LineCase{"if x then", at4, 6, {8, 0, 0}},
                      LineCase{"If X Then", {4, 7, 3}, 6, {8, 0, 3}},
                      LineCase{"THEN", at4, 4, at4},
                      LineCase{"END IF", {8, 7, 0}, 6, {4, 0, 0}},
                      LineCase{"END IF", {1, 5, 0}, 0, {-2, 0, 0}},
                      LineCase{"end if", {-4, 0, 0}, 0, {-2, 0, 0}},
                      LineCase{"ENDIF", at4, 4, at4}, LineCase{"END", at4, 4, at4},
                      LineCase{"ELSEIF X THEN", {12, 0, 0}, 11, {12, 11, 0}},
                      LineCase{"ELSE IF X THEN", {12, 0, 0}, 11, {12, 11, 0}},
                      LineCase{"else", {12, 11, 0}, 11, {12, 11, 0}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Loops, IndentSingleLine,
    ::testing::Values(LineCase{"FOR I = 1 TO 3", at4, 8, {12, 0, 0}},
                      LineCase{"for i = 1 to 3", at4, 8, {12, 0, 0}},
                      LineCase{"FOR I = 1 TO 3: PRINT I: NEXT I", at4, 8, {12, 0, 0}},
                      LineCase{"FORMAT", at4, 4, at4}, LineCase{"FOR\tI = 1 TO 3", at4, 4, at4},
                      LineCase{"NEXT", {8, 0, 0}, 4, {0, 0, 0}},
                      LineCase{"NEXTVAL = 1", {8, 0, 0}, 4, {0, 0, 0}},
                      LineCase{"WHILE X", at4, 6, {8, 0, 0}}, LineCase{"WHILE", at4, 4, at4},
                      LineCase{"WEND", at4, 2, {0, 0, 0}},
                      LineCase{"DO WHILE X", at4, 6, {8, 0, 0}}, LineCase{"DO", at4, 4, at4},
                      LineCase{"DONE = 1", at4, 4, at4},
                      LineCase{"LOOP UNTIL X", at4, 2, {0, 0, 0}}, LineCase{"LOOP", at4, 4, at4},
                      LineCase{"FOR I = 1 TO 3", {-4, 0, 0}, 0, {4, 0, 0}},
                      LineCase{"10 FOR I = 1 TO 3", at4, 4, at4}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Units, IndentSingleLine,
    ::testing::Values(LineCase{"SUB X", {5, 3, 7}, 0, {1, 3, 7}, Spacer::written},
                      LineCase{"SUBTOTAL = 0", at4, 0, {1, 0, 0}, Spacer::written},
                      LineCase{"Function F", at4, 0, {0, 0, 0}, Spacer::written},
                      LineCase{"DEF FNA(X) = X * 2", {9, 3, 7}, 0, {0, 3, 7}, Spacer::written},
                      LineCase{"DEF SEG = 0", at4, 4, at4},
                      LineCase{"END SUB", {5, 3, 7}, 0, {0, 3, 7}},
                      LineCase{"END FUNCTION", at4, 0, {0, 0, 0}},
                      LineCase{"END DEF", at4, 0, {0, 0, 0}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SelectAndJumps, IndentSingleLine,
    ::testing::Values(LineCase{"SELECT CASE X", {4, 0, 5}, 6, {8, 0, 5}},
                      LineCase{"CASES = 2", at4, 5, {6, 0, 5}},
                      LineCase{"CASE ELSE", {6, 0, 5}, 5, {6, 0, 5}},
                      LineCase{"END SELECT", {10, 0, 9}, 6, {6, 0, 0}},
                      LineCase{"END SELECT", {10, 0, 3}, 0, {0, 0, 0}},
                      LineCase{"CALL X", at4, 6, at4}, LineCase{"CALLS = 1", at4, 6, at4},
                      LineCase{"GOTO 10", at4, 6, at4}, LineCase{"GOSUB 100", at4, 6, at4}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ordinary, IndentSingleLine,
    ::testing::Values(LineCase{"", at4, 4, at4}, LineCase{"", {-4, 0, 0}, 0, {0, 0, 0}},
                      LineCase{"X = 1", {-3, 2, 5}, 0, {0, 2, 5}},
                      LineCase{"X = 1", {32762, 0, 0}, 32762, {32762, 0, 0}}));
// clang-format on

// A line whose prefix cannot be built: no blanks, the changes made ahead of
// the prefix stand, the rest are skipped.
struct FailureCase {
  std::string line;
  // Covers both ends of the range: widths below 0, and blanks plus text above 32767 bytes. "X = 1"
  // has 5 bytes, so level 32762 still fits and 32763 fails.
  BlockState before;
  // Shows what is stored before the blanks are built: CASE 1 from level -4 has already set level
  // -2 and column -3, while IF X THEN from -4 has cleared the else column but not moved the level.
  BlockState after;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << '"' << c.line.substr(0, 40) << (c.line.size() > 40 ? "...\"" : "\"");
}

class IndentTextTooLong : public ::testing::TestWithParam<FailureCase> {};

TEST_P(IndentTextTooLong, KeepsLineAndChangesBeforePrefixOnly) {
  const FailureCase& c = GetParam();
  BlockState state = c.before;
  StringSink sink;
  LineBuffer line(c.line);
  EXPECT_EQ(indent(line, state, sink), Result::text_too_long);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(state, c.after);
  EXPECT_EQ(sink.text, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NegativeWidth, IndentTextTooLong,
    ::testing::Values(FailureCase{"NEXT I", {0, 0, 0}, {0, 0, 0}},
                      FailureCase{"NEXT I", {3, 0, 0}, {3, 0, 0}},
                      FailureCase{"WEND", {-4, 0, 0}, {-4, 0, 0}},
                      FailureCase{"LOOP UNTIL X", {1, 0, 0}, {1, 0, 0}},
                      FailureCase{"ELSE", {0, 0, 0}, {0, -1, 0}},
                      FailureCase{"ELSE", {9, -1, 0}, {9, -1, 0}},
                      FailureCase{"END SELECT", {6, 0, 0}, {6, 0, 0}},
                      FailureCase{"END SELECT", {6, 0, 2}, {6, 0, 2}},
                      FailureCase{"CASE 1", {-4, 0, 0}, {-2, 0, -3}},
                      FailureCase{"CASE 2", {8, 0, -3}, {8, 0, -3}},
                      FailureCase{"IF X THEN", {-4, 9, 0}, {-4, 0, 0}},
                      FailureCase{"WHILE X", {-3, 0, 0}, {-3, 0, 0}},
                      FailureCase{"DO UNTIL X", {-3, 0, 0}, {-3, 0, 0}},
                      FailureCase{"SELECT CASE X", {-4, 0, 0}, {-4, 0, 0}},
                      FailureCase{"GOSUB 10", {-3, 0, 0}, {-3, 0, 0}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    PastTextLimit, IndentTextTooLong,
    ::testing::Values(FailureCase{"X = 1", {32763, 0, 0}, {32763, 0, 0}},
                      FailureCase{"FOR I", {32760, 0, 0}, {32760, 0, 0}},
                      // The separator line and the SUB body level come after the prefix.
                      FailureCase{"SUB " + std::string(32764, 'X'), {5, 0, 0}, {0, 0, 0}},
                      FailureCase{"FUNCTION " + std::string(32759, 'X'), {5, 0, 0}, {0, 0, 0}}));
// clang-format on

TEST(IndentPlain, TakesCurrentIndentWithoutKeywordTest) {
  // In indent_line the same text would open a loop; here it gets the 6 blanks of the level and all
  // three values stay.
  BlockState state{6, 5, 7};
  LineBuffer line("FOR I = 1 TO 3");
  indent_plain(line, state);
  EXPECT_EQ(line, "      FOR I = 1 TO 3");
  EXPECT_EQ(state, (BlockState{6, 5, 7}));

  // A negative level is lifted to 0 in the state too, not just for this line.
  state.indent = -4;
  line = "' note";
  indent_plain(line, state);
  EXPECT_EQ(line, "' note");
  EXPECT_EQ(state.indent, 0);
}

}  // namespace
}  // namespace quillmar
