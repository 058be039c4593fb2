/*
 * Holds convert_code_case to its rule in two ways: a table of lines with written-out answers, and
 * generated lines compared with converted_by_rule, which walks one byte at a time. Both rest on
 * the same reading of quotes: a double quote flips between code and string, and nothing inside a
 * string changes. Each call gets one line, so a string left open must not reach into the next.
 */
#include "classic/convert_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar {
namespace {

struct CaseCase {
  CodeCase code_case;
  std::string before;
  std::string after;
};

void PrintTo(const CaseCase& c, std::ostream* os) {
  *os << "code_case " << static_cast<int>(c.code_case) << ": \"" << c.before << '"';
}

class ConvertCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ConvertCaseTest, ConvertsOutsideQuotesOnly) {
  const CaseCase& c = GetParam();
  LineBuffer line(c.before);
  convert_code_case(line, c.code_case);
  EXPECT_EQ(line, c.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertCaseTest,
    ::testing::Values(
        CaseCase{CodeCase::upper, "print \"Hello, World\": rem show it", "PRINT \"Hello, World\": REM SHOW IT"},
        CaseCase{CodeCase::lower, "PRINT \"ABC\" + X$", "print \"ABC\" + x$"},
        CaseCase{CodeCase::upper, "a$ = \"x\" + b$ + \"y\"", "A$ = \"x\" + B$ + \"y\""},
        CaseCase{CodeCase::upper, "print \"abc", "PRINT \"abc"},
        CaseCase{CodeCase::upper, "x = 1 ' it is \"nice", "X = 1 ' IT IS \"nice"},
        CaseCase{CodeCase::upper, "a$ = \"\" + b$", "A$ = \"\" + B$"},
        CaseCase{CodeCase::lower, "\"\"\"Ab\"Cd", "\"\"\"Ab\"cd"},
        CaseCase{CodeCase::upper, "rem note", "REM NOTE"},
        CaseCase{CodeCase::upper, "    for i = 1 to n", "    FOR I = 1 TO N"},
        CaseCase{CodeCase::unchanged, "Print x", "Print x"},
        CaseCase{CodeCase::upper, "", ""},
        CaseCase{CodeCase::lower, "\"", "\""}));
// clang-format on

// The rule byte by byte, to hold the converted lines against.
std::string converted_by_rule(const std::string& line, CodeCase code_case) {
  std::string result = line;
  bool inside_quotes = false;
  for (char& c : result) {
    if (c == '"') {
      inside_quotes = !inside_quotes;
    } else if (!inside_quotes && code_case == CodeCase::upper && c >= 'a' && c <= 'z') {
      // In ASCII a capital lies 32 below its small letter, so 'a' (97) becomes 'A' (65). The range
      // test keeps out bytes from 0x80 up, whether char is signed or not.
      c = static_cast<char>(c - 32);
    } else if (!inside_quotes && code_case == CodeCase::lower && c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
    }
  }
  return result;
}

// Every byte value, with and without quotes in the line, and runs of every
// length between quotes: only the 52 letters outside quotes change, and the
// length stays.
TEST(ConvertCaseBytes, OnlyLettersOutsideQuotesChange) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // The quote is left out of `all` because it would flip the state halfway; the lines built
    // below place it where they need it.
    if (b != '"') all.push_back(static_cast<char>(b));
  }
  std::vector<std::string> lines = {all, all + '"' + all, '"' + all + '"' + all};
  // Holds the neighbours just outside both letter ranges ('@' and '[', the backtick and '{') and
  // 0xe1, which is 'a' with the top bit set.
  const std::string mixed = "aZ@[`{\x80\xe1zA";
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string run;
    for (std::size_t i = 0; i < length; ++i) run.push_back(mixed[i % mixed.size()]);
    lines.push_back(run);
    // Length 0 gives just a pair of quotes, and the run after the closing quote starts at a
    // different offset, length + 2, each time.
    lines.push_back(run + "\"" + run + "\"" + run);
  }
  for (CodeCase code_case : {CodeCase::upper, CodeCase::lower}) {
    for (const std::string& line : lines) {
      LineBuffer converted(line);
      convert_code_case(converted, code_case);
      ASSERT_EQ(converted.size(), line.size());
      ASSERT_EQ(converted, converted_by_rule(line, code_case))
          << "code_case " << static_cast<int>(code_case) << ", length " << line.size();
    }
  }
}

TEST(ConvertCaseBytes, OpenStringDoesNotCarryToNextLine) {
  LineBuffer first("print \"abc");
  LineBuffer second("print x");
  convert_code_case(first, CodeCase::upper);
  convert_code_case(second, CodeCase::upper);
  EXPECT_EQ(first, "PRINT \"abc");
  EXPECT_EQ(second, "PRINT X");
}

}  // namespace
}  // namespace quillmar
