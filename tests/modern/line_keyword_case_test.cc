// The keyword case of ordinary lines, read 64 bytes at a time: words,
// strings, numbers, DATA items, REM and members placed at every byte around
// the first block boundaries, so that each carry from one block into the
// next is met.

#include "modern/line_keyword_case.h"

#include <gtest/gtest.h>

#include <string>

#include "modern/ordinary_line.h"

namespace quillmar {
namespace {

// The line as the layout writes it with `letter_case`: its code copied and
// set. The line ends the text, as the last line of a program does, so the
// reading of its last bytes is checked by the sanitizer build.
std::string recased(const std::string& line, KeywordCase letter_case) {
  const std::string text = line + "\n";
  PhysicalLine physical{};
  LineBlockRows rows;
  EXPECT_TRUE(read_ordinary_line(text, physical, rows)) << line;
  std::string copy = text.substr(physical.statement_begin, physical.content_end - physical.statement_begin);
  set_ordinary_line_case(text, physical, copy.data(), letter_case);
  return line.substr(0, physical.statement_begin) + copy + line.substr(physical.content_end);
}

struct CaseOfLine {
  const char* what;
  const char* before;  // the blanks go between these two
  const char* after;
  const char* before_upper;  // the same in upper case
  const char* after_upper;
};

TEST(LineKeywordCase, WordsAroundTheBlockBoundaries) {
  // The keywords of each line are small letters, so upper case sets them and
  // lower case, from the upper-case line, gives the line back.
  const CaseOfLine cases[] = {
      {"a word", "print", "print x; chr$(9); screen.width", "PRINT", "PRINT x; CHR$(9); screen.width"},
      {"a word then its type suffix", "x$ = ", "chr$(65) + left$(a$, 1)", "x$ = ", "CHR$(65) + LEFT$(a$, 1)"},
      {"a string", "print \"", "print\" + print", "PRINT \"", "print\" + PRINT"},
      {"a string in the blanks", "print \"print", "print\"; print", "PRINT \"print", "print\"; PRINT"},
      {"a number before a word", "x =", "123mod 2 + a1mod + 1e5 + &hff", "x =", "123MOD 2 + a1mod + 1e5 + &hff"},
      {"a number with dots", "x =", "1.5.print + .5mod 2", "x =", "1.5.print + .5MOD 2"},
      {"DATA after a colon", "cls:", "data print, \"a:b\", cls: print", "CLS:", "DATA print, \"a:b\", cls: PRINT"},
      {"DATA first", "data print,", "cls: locate 1", "DATA print,", "cls: LOCATE 1"},
      {"a REM after a statement", "gosub 90", "rem print: cls", "GOSUB 90", "REM print: cls"},
      {"a REM before the blanks", "x = 1: y = 2 rem", "print: cls", "x = 1: y = 2 REM", "print: cls"},
      {"a word that only starts like REM", "remark = 1:", "print remark", "remark = 1:", "PRINT remark"},
      {"a member", "x = a", ".print + print", "x = a", ".print + PRINT"},
      {"a sigil after a statement", "print", "#f, x: open f$ for input as #g", "PRINT",
       "#f, x: OPEN f$ FOR INPUT AS #g"},
      {"a sigil first in the line", "$include: x = 1 +", "print", "$INCLUDE: x = 1 +", "PRINT"},
      {"a sigil after a colon", "cls:", "#x = 1: print", "CLS:", "#x = 1: PRINT"},
      {"words of one letter", "for i = 1", "to n: print i; x$: next i", "FOR i = 1", "TO n: PRINT i; x$: NEXT i"},
      {"DATA before words of one letter only", "print:", "data a, b", "PRINT:", "DATA a, b"},
      {"a comment", "print 1", "' print", "PRINT 1", "' print"},
      {"a remark after a colon", "print 1:", "rem print", "PRINT 1:", "REM print"},
  };
  for (const CaseOfLine& c : cases) {
    for (std::size_t blanks = 40; blanks <= 140; ++blanks) {
      const std::string gap(blanks, ' ');
      const std::string line = std::string(c.before) + gap + c.after;
      const std::string upper = std::string(c.before_upper) + gap + c.after_upper;
      EXPECT_EQ(recased(line, KeywordCase::upper), upper) << c.what << ", " << blanks << " blanks";
      EXPECT_EQ(recased(upper, KeywordCase::lower), line) << c.what << ", " << blanks << " blanks";
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(LineKeywordCase, WordsOfBothCases) {
  // A word whose letters before a block boundary are in the case asked for
  // already and those after it are not, and one whose only letter to set is
  // the last byte of a block.
  for (std::size_t blanks = 40; blanks <= 140; ++blanks) {
    const std::string gap(blanks, ' ');
    const std::string line = "x = 1:" + gap + "PRint x: prINT LEFt$(a$, 1): pRINT: Cls: ReM Print";
    EXPECT_EQ(recased(line, KeywordCase::upper), "x = 1:" + gap + "PRINT x: PRINT LEFT$(a$, 1): PRINT: CLS: REM Print")
        << blanks;
    EXPECT_EQ(recased(line, KeywordCase::lower), "x = 1:" + gap + "print x: print left$(a$, 1): print: cls: rem Print")
        << blanks;
  }
}

TEST(LineKeywordCase, ARemBeforeTheCommentsRemEndsTheCode) {
  // The REM after the colon starts the comment, but the one before it ends
  // the code first: neither the rest nor the comment's REM is set.
  for (std::size_t blanks = 0; blanks <= 140; blanks += 7) {
    const std::string gap(blanks, ' ');
    EXPECT_EQ(recased("PRINT X REM FOO:" + gap + "rem bar", KeywordCase::upper), "PRINT X REM FOO:" + gap + "rem bar");
    EXPECT_EQ(recased("print x REM FOO:" + gap + "rem bar", KeywordCase::upper), "PRINT x REM FOO:" + gap + "rem bar");
    EXPECT_EQ(recased("print x rem foo:" + gap + "REM BAR", KeywordCase::lower), "print x rem foo:" + gap + "REM BAR");
    EXPECT_EQ(recased("PRINT X: rem bar" + gap, KeywordCase::upper), "PRINT X: REM bar" + gap);
  }
}

TEST(LineKeywordCase, LongWordsAndStrings) {
  // Names and strings longer than a block, with keywords on both sides.
  const std::string name(150, 'n');
  const std::string text(150, 'p');
  for (std::size_t shift = 1; shift < 70; ++shift) {
    const std::string pad(shift, ' ');
    const std::string line = "print" + pad + name + "print; \"" + text + "\"; print " + name + "$: cls";
    const std::string upper = "PRINT" + pad + name + "print; \"" + text + "\"; PRINT " + name + "$: CLS";
    EXPECT_EQ(recased(line, KeywordCase::upper), upper) << shift;
    EXPECT_EQ(recased(upper, KeywordCase::lower), line) << shift;
  }
}

TEST(LineKeywordCase, TitleCaseAndKeep) {
  EXPECT_EQ(recased("print x: screenres 640, 480", KeywordCase::title), "Print x: ScreenRes 640, 480");
  EXPECT_EQ(recased("print x: screenres 640, 480", KeywordCase::keep), "print x: screenres 640, 480");
}

}  // namespace
}  // namespace quillmar
