// The keyword case of ordinary lines, read by masks of blocks of bytes:
// words, strings, numbers, DATA items, REM and members placed at every byte
// around the first block boundaries, so that each carry from one block into
// the next is met; and the same letters as the token walk gives, over every
// line of the corpus and over random lines.

#include "modern/line_keyword_case.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "modern/ordinary_line.h"
#include "support/corpus.h"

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
      {"sigils before words of one letter", "print #f, a$;", "$x: print #g, i%; y", "PRINT #f, a$;",
       "$x: PRINT #g, i%; y"},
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
      if (::testing::Test::HasFailure()) return;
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

// Sets the case of the ordinary line at the start of `text` both ways, for
// upper and lower case, and expects the same bytes; false when the layout
// would not read the line as an ordinary line.
bool readings_agree(std::string_view text) {
  PhysicalLine line{};
  LineBlockRows rows;
  if (!read_ordinary_line(text, line, rows)) return false;
  const std::string code(text.substr(line.statement_begin, line.content_end - line.statement_begin));
  for (const KeywordCase letter_case : {KeywordCase::upper, KeywordCase::lower}) {
    std::string by_masks = code;
    std::string by_tokens = code;
    set_ordinary_line_case(text, line, by_masks.data(), letter_case);
    set_ordinary_line_case_by_tokens(text, line, by_tokens.data(), letter_case);
    EXPECT_EQ(by_masks, by_tokens) << (letter_case == KeywordCase::upper ? "upper: " : "lower: ")
                                   << text.substr(0, line.end);
  }
  return true;
}

TEST(LineKeywordCase, EveryCorpusLineAsTheTokenWalkSetsIt) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  std::size_t lines = 0;
  for (const auto& program : quillmar::testing::corpus_programs()) {
    std::ifstream in(program, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (at != 0 && text[at - 1] != '\n') continue;
      // Where the program goes on after the line, and where the line ends the
      // text, whose last bytes are read from a copy.
      const std::string_view rest = std::string_view(text).substr(at);
      if (!readings_agree(rest)) continue;
      ++lines;
      readings_agree(rest.substr(0, rest.find('\n') + 1));
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(lines, 10000u);
}

TEST(LineKeywordCase, RandomLinesAsTheTokenWalkSetsThem) {
  // Pieces that meet every rule of the masks: keywords in each case, names,
  // members, sigils, type suffixes, numbers, strings, DATA, REM, comments,
  // and runs of blanks or of a name long enough to reach across blocks.
  const std::string long_name(70, 'n');
  const std::string blanks(50, ' ');
  const std::string pieces[] = {
      "print",     "PRINT",    "pRiNt",
      "x",         "a1",       "chr$",
      "left$(",    "$include", "#if",
      "#",         "$",        ".",
      "screen.w",  ".print",   "1e5",
      "&hff",      "123",      "3.print",
      "\"",        "\"a b\"",  ":",
      " ",         blanks,     ",",
      "(",         ")",        " = ",
      "+",         "'",        "mod",
      "MoD",       " then ",   " else ",
      "_rgb32",    "Rnd",      "randomize",
      "RANDOMIZX", "data",     "_mousemovementx",
      "DATA ",     "rem",      "REM ",
      "remark",    "dim",      "read",
      "end",       "For",      "to",
      "x$",        "a%",       "b&",
      "c!",        "d#",       "_",
      long_name,   "Do",
  };
  std::mt19937 random(2027);
  std::uniform_int_distribution<std::size_t> piece_of(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> count_of(1, 40);
  std::size_t lines = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    for (std::size_t n = count_of(random); n > 0; --n) line += pieces[piece_of(random)];
    const std::string text = line + "\n" + std::string(80, 'x') + "\n";
    if (!readings_agree(text)) continue;
    ++lines;
    readings_agree(line + "\n");
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(lines, 2000u);
}

TEST(LineKeywordCase, TitleCaseAndKeep) {
  EXPECT_EQ(recased("print x: screenres 640, 480", KeywordCase::title), "Print x: ScreenRes 640, 480");
  EXPECT_EQ(recased("print x: screenres 640, 480", KeywordCase::keep), "print x: screenres 640, 480");
}

}  // namespace
}  // namespace quillmar
