#include "cli/quoted_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar {
namespace {

TEST(QuotedName, QuotesOnlyNamesThatCouldNotBeReadBack) {
  struct Case {
    std::string name;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"src/game.bas", "src/game.bas"},
      {"my game.bas", "my game.bas"},
      {"caf\xc3\xa9/\xe6\x97\xa5\xf0\x9f\x98\x80.bas", "caf\xc3\xa9/\xe6\x97\xa5\xf0\x9f\x98\x80.bas"},
      {"new\nline.bas", "\"new\\nline.bas\""},
      {"a\\b.bas", "\"a\\\\b.bas\""},
      {"say \"hi\".bas", "\"say \\\"hi\\\".bas\""},
      {std::string("\a\b\t\v\f\r\x1b\x7f", 8) + std::string(1, '\0'), "\"\\a\\b\\t\\v\\f\\r\\033\\177\\000\""},
      // Bytes that are not UTF-8: a stray continuation byte, a lead byte cut
      // short, an overlong form, a surrogate; the valid letter beside them
      // stays.
      {"\xff\xc3\xa9.bas", "\"\\377\xc3\xa9.bas\""},
      {"x\xc3", "\"x\\303\""},
      {"\xc0\xaf", "\"\\300\\257\""},
      {"\xed\xa0\x80", "\"\\355\\240\\200\""},
      {"\xf4\x90\x80\x80", "\"\\364\\220\\200\\200\""},
  };
  for (const Case &c : cases) EXPECT_EQ(quoted_name(c.name), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace quillmar
