// How the spacing reads the bytes of a line: the runs of word bytes that
// both of its readings step over.

#include "modern/spacing_lexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillmar {
namespace {

// A run ends at the first byte that is no word byte, or at the bound though
// word bytes follow it, whatever its length against the steps of four bytes
// that word_run_end takes.
TEST(SpacingLexicon, WordRunsEndAtTheFirstOtherByteOrAtTheBound) {
  const std::string_view word_bytes = "aZ0_.$%&!#9z";
  for (std::size_t length = 0; length <= word_bytes.size(); ++length) {
    for (std::string_view after : {" ", "(", "\"", "\t", "+", ""}) {
      // A word byte before the start, and word bytes past the bound.
      const std::string text = "x" + std::string(word_bytes.substr(0, length)) + std::string(after) + "yyyyyyyy";
      const std::size_t bound = after.empty() ? 1 + length : text.size();
      EXPECT_EQ(word_run_end(text.data(), 1, bound), 1 + length) << '"' << text << "\" to " << bound;
    }
  }
}

}  // namespace
}  // namespace quillmar
