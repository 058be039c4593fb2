// Reserved words found whatever their letter case and length, names that
// only look like one turned away, the same whether a word is looked up on
// its own or where it stands in a longer text, and the letters each keyword
// case gives, whether set letter by letter or written from the capitals of
// a short word.

#include "modern/reserved_words.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(ReservedWords, ShortWordsByTheirCapitals) {
  // Words of one to eight bytes of the kinds of bytes a word of code holds:
  // letters of both cases, _, digits, a dot, a sigil first, a type suffix
  // last. The key of letters alone is made the short way; all keys agree.
  struct Case {
    std::string word;
    bool reserved;
    std::string upper;
    std::string lower;
  };
  const Case cases[] = {
      {"pRiNt", true, "PRINT", "print"},
      {"ON", true, "ON", "on"},
      {"_rgb32", true, "_RGB32", "_rgb32"},
      {"chr$", true, "CHR$", "chr$"},
      {"$include", true, "$INCLUDE", "$include"},
      {"#If", true, "#IF", "#if"},
      {"LoNgInT", true, "LONGINT", "longint"},
      {"_ALPHA32", true, "_ALPHA32", "_alpha32"},
      {"Absolute", true, "ABSOLUTE", "absolute"},
      {"_pi", true, "_PI", "_pi"},
      {"x", false, "", ""},
      {"a.b", false, "", ""},
      {"prin", false, "", ""},
      {"x1", false, "", ""},
      {"chr%", false, "", ""},
      {"PRINT_", false, "", ""},
  };
  for (const Case& c : cases) {
    const std::string text = c.word + std::string(8, ' ');
    const std::uint64_t bytes = eight_bytes_at(text, 0);
    const std::uint64_t key = short_word_key(bytes, c.word.size());
    EXPECT_EQ(short_word_key_of_word_bytes(bytes, c.word.size()), key) << c.word;
    EXPECT_EQ(short_word_key_at(text, 0, c.word.size()), key) << c.word;
    EXPECT_EQ(is_short_reserved_key(key), c.reserved) << c.word;
    EXPECT_EQ(is_reserved_word(c.word), c.reserved) << c.word;
    if (!c.reserved) continue;
    // Written over the word only: the blanks after it stay.
    std::string upper = text;
    write_short_word<true>(upper.data(), key, c.word.size());
    EXPECT_EQ(upper, c.upper + std::string(8, ' ')) << c.word;
    std::string lower = text;
    write_short_word<false>(lower.data(), key, c.word.size());
    EXPECT_EQ(lower, c.lower + std::string(8, ' ')) << c.word;
  }
}

}  // namespace
}  // namespace quillmar
