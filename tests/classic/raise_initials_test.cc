/*
 * Checks raise_initials, which turns the first letter of a word into a capital, in place, outside
 * double quotes, and leaves the line alone when its flag is false. Listed cases show the rule on
 * readable lines. For inputs too many to list, raised_by_rule works out the same result one byte
 * at a time, and the two must agree on length and content.
 */
#include "classic/raise_initials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar {
namespace {

struct InitialsCase {
  std::string before;
  std::string after;
};

void PrintTo(const InitialsCase& c, std::ostream* os) { *os << '"' << c.before << '"'; }

class RaiseInitialsTest : public ::testing::TestWithParam<InitialsCase> {};

TEST_P(RaiseInitialsTest, RaisesWordStartsOutsideQuotes) {
  const InitialsCase& c = GetParam();
  LineBuffer line(c.before);
  raise_initials(line, true);
  EXPECT_EQ(line, c.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, RaiseInitialsTest,
    ::testing::Values(InitialsCase{"print myVar", "Print MyVar"},
                      InitialsCase{"call my_sub(a,b)", "Call My_Sub(A,B)"},
                      InitialsCase{"x=y+z*w", "X=y+Z*W"},
                      InitialsCase{"a(i)=b[j]", "A(I)=b[J]"},
                      InitialsCase{"rem see a-b/x^y", "Rem See A-B/X^Y"},
                      InitialsCase{"print \"hello world\", x.y", "Print \"hello world\", X.Y"},
                      InitialsCase{"x = \"a\"b", "X = \"a\"b"},
                      InitialsCase{"print \"abc def", "Print \"abc def"},
                      InitialsCase{"\"abc\" d", "\"abc\" D"},
                      InitialsCase{"' note here", "' Note Here"},
                      InitialsCase{"'note", "'note"},
                      InitialsCase{"    for i = 1 to 10", "    For I = 1 To 10"},
                      InitialsCase{"PRINT aBC", "PRINT ABC"},
                      InitialsCase{"", ""}, InitialsCase{"   ", "   "}));
// clang-format on

// The characters that begin a word, and some that look as if they might.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Delimiters, RaiseInitialsTest,
    ::testing::Values(InitialsCase{"a b(c[d,e*f+g-h/i^j_k.l", "A B(C[D,E*F+G-H/I^J_K.L"},
                      InitialsCase{"a\tb'c=d:e;f)g]h\"", "A\tb'c=d:e;f)g]h\""},
                      InitialsCase{"x1a 2b", "X1a 2b"}));
// clang-format on

TEST(RaiseInitialsOption, OffLeavesTheLine) {
  // The same text as the first listed case, so the flag alone accounts for the different result.
  LineBuffer line("print myVar");
  raise_initials(line, false);
  EXPECT_EQ(line, "print myVar");
}

// The rule byte by byte, to hold the raised lines against.
std::string raised_by_rule(const std::string& line) {
  // A tab, "=", ":", ";", closing brackets and both kinds of quote are left out on purpose:
  // "x=y+z" becomes "X=y+Z".
  const std::string delimiters = " ([,*+-/^_.";
  std::string result = line;
  bool inside_quotes = false;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char c = result[i];
    // A quote flips the state and is no delimiter itself, so the b in "a"b stays small; after an
    // unpaired quote the rest of the line is left as it is.
    if (c == '"') {
      inside_quotes = !inside_quotes;
    } else if (!inside_quotes && c >= 'a' && c <= 'z' &&
               (i == 0 || delimiters.find(result[i - 1]) != std::string::npos)) {
      // Small and capital ASCII letters lie 32 apart: 'a' is 97 and 'A' is 65. Bytes from 128 up
      // fail the range test above whether char is signed or not.
      result[i] = static_cast<char>(c - 32);
    }
  }
  return result;
}

// Every byte value before a letter, at every offset, and runs of every length
// between quotes.
TEST(RaiseInitialsBytes, EveryByteBeforeALetter) {
  std::string pairs;
  for (int b = 0; b < 256; ++b) {
    // A quote here would put the pairs after it inside a string and leave them untested. The other
    // 255 values give a line of 510 bytes, a zero byte included.
    if (b == '"') continue;
    pairs.push_back(static_cast<char>(b));
    pairs.push_back('a');
  }
  std::vector<std::string> lines;
  // Up to seven x in front move each pair through eight different offsets.
  for (std::size_t shift = 0; shift < 8; ++shift) lines.push_back(std::string(shift, 'x') + pairs);
  const std::string words = "ab c(d.e]f g";
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string run;
    for (std::size_t i = 0; i < length; ++i) run.push_back(words[i % words.size()]);
    lines.push_back(run);
    // The same run stands before, inside and after the quotes, so it must be raised, kept and
    // raised again. At length 40 the line has 123 bytes.
    lines.push_back(run + "\"" + run + "\" " + run);
  }
  for (const std::string& line : lines) {
    LineBuffer raised(line);
    raise_initials(raised, true);
    ASSERT_EQ(raised.size(), line.size());
    ASSERT_EQ(raised, raised_by_rule(line)) << "length " << line.size();
  }
}

TEST(RaiseInitialsBytes, HighBytesAndLengthKept) {
  // The literals are split because a hex escape takes in each hex digit that follows: "\xe9a"
  // would be read as one escape. The a after the high byte stays small, since that byte is no
  // delimiter, while the c after a blank is raised.
  LineBuffer line(
      "\x84\xe9 \xe9"
      "a \"\xe9 b\" c");
  raise_initials(line, true);
  EXPECT_EQ(line,
            "\x84\xe9 \xe9"
            "a \"\xe9 b\" C");
}

}  // namespace
}  // namespace quillmar
