#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "files/failure.h"
#include "support/failure_code_of.h"

namespace quillmar::testing {
namespace {

Text overwritten(Text text, long start, long count, std::string_view source) {
  overwrite_text(text, start, count, source);
  return text;
}

Text bytes(std::initializer_list<int> codes) {
  Text text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

TEST(TextRules, ResultsAtTheEdges) {
  struct Case {
    const char* what;
    Text actual;
    Text expected;
  };
  const Case cases[] = {
      {"left 0", left_text("ABC", 0), ""},
      {"left 2", left_text("ABC", 2), "AB"},
      {"left past the length", left_text("ABC", 5), "ABC"},
      {"right 0", right_text("ABC", 0), ""},
      {"right 2", right_text("ABC", 2), "BC"},
      {"right past the length", right_text("ABC", 5), "ABC"},
      {"mid from 4 for 1", mid_text("ABC", 4, 1), ""},
      {"mid from 2 for 5", mid_text("ABC", 2, 5), "BC"},
      {"mid from 2 for 0", mid_text("ABC", 2, 0), ""},
      {"mid of empty", mid_text("", 1, 3), ""},
      {"overwrite inside", overwritten("ABCDE", 2, 2, "xyz"), "AxyDE"},
      {"overwrite limited by the source", overwritten("ABCDE", 2, 9, "x"), "AxCDE"},
      {"overwrite limited by the end", overwritten("ABC", 3, 5, "xyz"), "ABx"},
      {"overwrite past the end", overwritten("ABC", 4, 1, "x"), "ABC"},
      {"overwrite zero bytes", overwritten("ABC", 1, 0, "xyz"), "ABC"},
      {"char 0", char_text(0), bytes({0})},
      {"char 255", char_text(255), bytes({255})},
      {"blanks 0", blank_text(0), ""},
      {"blanks 3", blank_text(3), "   "},
      {"upper leaves high bytes", upper_text(bytes({132, 49, 97})), bytes({132, 49, 65})},
      {"lower", lower_text("REM 1B"), "rem 1b"},
      {"join", join_text("AB", "CD"), "ABCD"},
      {"number 0", number_text(0), " 0"},
      {"number 7", number_text(7), " 7"},
      {"number 120", number_text(120), " 120"},
      {"number 16777216", number_text(16777216), " 16777216"},
      {"number below 10^16", number_text(9999999999999999LL), " 9999999999999999"},
      {"number -5", number_text(-5), "-5"},
      {"number smallest", number_text(LLONG_MIN), "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(TextRules, FindText) {
  struct Case {
    const char* text;
    const char* pattern;
    long position;
  };
  const Case cases[] = {
      {"ABC", "", 1}, {"", "", 0}, {"", "A", 0}, {"xremx", "REM", 0},
      {"ABAB", "B", 2}, {"ABAB", "AB", 1}, {"ABAB", "BA", 2}, {"AB", "ABC", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_text(c.text, c.pattern), c.position) << '"' << c.text << "\" / \"" << c.pattern << '"';
  }
}

// Only a-z and A-Z change case; every other byte value stays what it is.
TEST(TextRules, CaseChangesOnlyTheTwentySixLetters) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const char upper = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : c;
    const char lower = code >= 'A' && code <= 'Z' ? static_cast<char>(code + 32) : c;
    EXPECT_EQ(upper_text(Text(1, c)), Text(1, upper)) << code;
    EXPECT_EQ(lower_text(Text(1, c)), Text(1, lower)) << code;
  }
}

TEST(TextRules, StartsWithUpper) {
  EXPECT_TRUE(starts_with_upper("rem x", "REM"));
  EXPECT_TRUE(starts_with_upper("Rem", "REM"));
  EXPECT_FALSE(starts_with_upper("re", "REM"));
  EXPECT_FALSE(starts_with_upper("xrem", "REM"));
}

TEST(TextRules, FailureCodes) {
  struct Case {
    const char* what;
    std::function<void()> operation;
    int code;
  };
  Text t = "ABC";
  const Text limit(text_limit, 'x');
  const Case cases[] = {
      {"left negative", [] { left_text("ABC", -1); }, 5},
      {"right negative", [] { right_text("ABC", -1); }, 5},
      {"mid start 0", [] { mid_text("ABC", 0, 1); }, 5},
      {"mid count negative", [] { mid_text("ABC", 1, -1); }, 5},
      {"mid start past end, count negative", [] { mid_text("ABC", 9, -1); }, 5},
      {"overwrite start 0", [&] { overwrite_text(t, 0, 1, "x"); }, 5},
      {"overwrite count negative", [&] { overwrite_text(t, 1, -1, "x"); }, 5},
      {"char 256", [] { char_text(256); }, 5},
      {"char -1", [] { char_text(-1); }, 5},
      {"join to 32768 bytes", [&] { join_text(limit, "y"); }, 15},
      {"join to 32767 bytes", [&] { join_text(left_text(limit, 32766), "y"); }, 0},
      {"join two halves past the limit", [&] { join_text(left_text(limit, 16384), left_text(limit, 16384)); }, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_code_of(c.operation), c.code) << c.what;
  EXPECT_EQ(t, "ABC") << "a failed overwrite changes nothing";
}

}  // namespace
}  // namespace quillmar::testing
