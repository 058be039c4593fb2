/*
 * Pins down how numbers become text and which bytes change case, with expected values that are
 * written out or worked out apart from the functions under test.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace quillmar::testing {
namespace {

Text bytes(std::initializer_list<int> codes) {
  Text text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

TEST(TextRules, NumberText) {
  // A number that is not negative has a blank where the minus would stand. LLONG_MIN has no
  // positive counterpart in its type, so it cannot simply be negated.
  const std::pair<long long, const char*> cases[] = {
      {0, " 0"},
      {7, " 7"},
      {120, " 120"},
      {16777216, " 16777216"},
      {9999999999999999LL, " 9999999999999999"},
      {-5, "-5"},
      {LLONG_MIN, "-9223372036854775808"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(number_text(number), text) << number;
}

// Only a-z and A-Z change case; every other byte value stays what it is.
TEST(TextRules, CaseChangesOnlyTheTwentySixLetters) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    // The two cases lie 32 apart: 'a' is 97 and becomes 65, 'A'.
    const char upper = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : c;
    const char lower = code >= 'A' && code <= 'Z' ? static_cast<char>(code + 32) : c;
    EXPECT_EQ(upper_text(Text(1, c)), Text(1, upper)) << code;
    EXPECT_EQ(lower_char(c), lower) << code;
  }
  EXPECT_EQ(upper_text(bytes({132, 49, 97})), bytes({132, 49, 65}));
}

}  // namespace
}  // namespace quillmar::testing
