/*
 * Tests convert_code_case, which changes a line in place and leaves text between double quotes
 * alone. Code 1 raises letters and code 2 lowers them, while the rows with 0, 3 and -1 expect the
 * line back untouched. A table of short lines covers the quoting cases one by one. A second test
 * compares each byte with a small model of the rule, and a third converts two lines in turn to
 * show that no quote state outlives a call.
 */
#include "transform/convert_case.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

struct CaseCase {
  int code_case;
  std::string before;
  std::string after;
};

// GoogleTest finds this by argument lookup and prints it for a failing row; the expected text is
// left out because EXPECT_EQ shows it.
void PrintTo(const CaseCase& c, std::ostream* os) {
  *os << "code_case " << c.code_case << ": \"" << c.before << '"';
}

class ConvertCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ConvertCaseTest, ConvertsOutsideQuotesOnly) {
  const CaseCase& c = GetParam();
  Text line = c.before;
  convert_code_case(line, c.code_case);
  EXPECT_EQ(line, c.after);
}

// Quotes simply toggle: in the row starting with three quotes the third opens again, so Ab is
// kept, the fourth closes, and Cd becomes cd.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertCaseTest,
    ::testing::Values(
        CaseCase{1, "print \"Hello, World\": rem show it", "PRINT \"Hello, World\": REM SHOW IT"},
        CaseCase{2, "PRINT \"ABC\" + X$", "print \"ABC\" + x$"},
        CaseCase{1, "a$ = \"x\" + b$ + \"y\"", "A$ = \"x\" + B$ + \"y\""},
        CaseCase{1, "print \"abc", "PRINT \"abc"},
        CaseCase{1, "x = 1 ' it is \"nice", "X = 1 ' IT IS \"nice"},
        CaseCase{1, "a$ = \"\" + b$", "A$ = \"\" + B$"},
        CaseCase{2, "\"\"\"Ab\"Cd", "\"\"\"Ab\"cd"},
        CaseCase{1, "rem note", "REM NOTE"},
        CaseCase{1, "    for i = 1 to n", "    FOR I = 1 TO N"},
        CaseCase{0, "Print x", "Print x"},
        CaseCase{3, "Print \"x\" y", "Print \"x\" y"},
        CaseCase{-1, "Print x", "Print x"},
        CaseCase{1, "", ""},
        CaseCase{2, "\"", "\""}));

// Every byte value, with and without a quote in the line: only the 52 letters
// outside quotes change, and the length stays.
TEST(ConvertCaseBytes, OnlyLettersOutsideQuotesChange) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // Leaving the quote out gives 255 bytes, so the lines below hold just the quotes they add
    // themselves.
    if (b != '"') all.push_back(static_cast<char>(b));
  }
  for (int code_case : {1, 2}) {
    for (const std::string& line : {all, all + '"' + all, '"' + all + '"' + all}) {
      Text converted = line;
      convert_code_case(converted, code_case);
      // Must stop the test on a mismatch, since converted[i] below is indexed by the length of the
      // original.
      ASSERT_EQ(converted.size(), line.size());
      bool inside_quotes = false;
      for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') inside_quotes = !inside_quotes;
        char expected = c;
        if (!inside_quotes && code_case == 1 && c >= 'a' && c <= 'z') expected = c - 32;
        if (!inside_quotes && code_case == 2 && c >= 'A' && c <= 'Z') expected = c + 32;
        // The mask prints bytes from 128 up as 128 to 255 even where char is signed.
        ASSERT_EQ(converted[i], expected) << "byte " << (static_cast<int>(c) & 0xff) << " at " << i;
      }
    }
  }
}

TEST(ConvertCaseBytes, OpenStringDoesNotCarryToNextLine) {
  Text first = "print \"abc";
  Text second = "print x";
  convert_code_case(first, 1);
  convert_code_case(second, 1);
  EXPECT_EQ(first, "PRINT \"abc");
  EXPECT_EQ(second, "PRINT X");
}

}  // namespace
}  // namespace quillmar
