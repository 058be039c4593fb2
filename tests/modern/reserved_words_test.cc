// Reserved words found whatever their letter case and length, names that
// only look like one turned away, the same whether a word is looked up on
// its own or where it stands in a longer text, and the letters each keyword
// case gives.

#include "modern/reserved_words.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmar {
namespace {

TEST(ReservedWords, FoundByLettersAndLengthWhereverTheyStand) {
  struct Case {
    std::string word;
    bool reserved;
  };
  const Case cases[] = {
      {"PRINT", true},
      {"print", true},
      {"PrInT", true},
      {"PRINTS", false},
      {"PRIN", false},
      {"PRINU", false},
      {"END", true},
      {"ELSEIF", true},
      {"CHR$", true},
      {"CHR", false},
      {"$INCLUDE", true},
      {"#ifdef", true},
      {"RANDOMIZE", true},                    // nine letters: past the first eight
      {"RANDOMIZX", false},                   // differs only past the first eight
      {"_mousemovementx", true},              // fifteen
      {"_MOUSEMOVEMENTZ", false},             // differs in the last letter
      {"_MOUSEMOVEMENT", false},              // a prefix of one
      {"SCREENUNLOCK", true},                 // twelve
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", false},  // longer than any
      {"X", false},
      {"_", false},
      {"a.b", false},
      {"ON", true},
      {"TO", true},
      {"T\xcf", false},  // a byte past ASCII is no letter
      {"PRINT\xe9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_reserved_word(c.word), c.reserved) << c.word;
    // The filter that a caller may try first never turns a reserved word away.
    if (c.reserved) {
      EXPECT_TRUE(may_be_reserved_word(c.word)) << c.word;
    }
    // Where eight bytes can be read past the word's start, and where they cannot.
    const std::string inside = "(" + c.word + " AND something";
    EXPECT_EQ(is_reserved_word_at(inside, 1, 1 + c.word.size()), c.reserved) << c.word << " inside a text";
    const std::string last = "(" + c.word;
    EXPECT_EQ(is_reserved_word_at(last, 1, 1 + c.word.size()), c.reserved) << c.word << " last in a text";
    // The bytes after the word are no part of it.
    const std::string glued = "(" + c.word + "S";
    EXPECT_EQ(is_reserved_word_at(glued, 1, 1 + c.word.size()), c.reserved) << c.word << " before a letter";
  }
}

TEST(ReservedWords, EachKeywordCaseSetsTheLetters) {
  struct Case {
    std::string word;
    KeywordCase letter_case;
    std::string expected;
  };
  const Case cases[] = {
      {"pRiNt", KeywordCase::upper, "PRINT"},       {"pRiNt", KeywordCase::lower, "print"},
      {"pRiNt", KeywordCase::title, "Print"},       {"pRiNt", KeywordCase::keep, "pRiNt"},
      {"chr$", KeywordCase::upper, "CHR$"},         {"_RGB32", KeywordCase::lower, "_rgb32"},
      {"_rgb32", KeywordCase::title, "_RGB32"},     {"screenres", KeywordCase::title, "ScreenRes"},
      {"$include", KeywordCase::title, "$Include"}, {"LBOUND", KeywordCase::title, "LBound"},
      {"END", KeywordCase::title, "End"},
  };
  for (const Case& c : cases) {
    std::string word = c.word;
    set_word_case(word.data(), word.size(), c.letter_case);
    EXPECT_EQ(word, c.expected) << c.word << " " << static_cast<int>(c.letter_case);
  }
}

}  // namespace
}  // namespace quillmar
