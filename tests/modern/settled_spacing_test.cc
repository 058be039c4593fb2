// The quick reading that leaves a spaced line alone: it vouches for the
// common shapes of spaced code, never for a line that the tokens would
// change, and the spacing gives the same bytes with it and without it, over
// every line of the corpus and the lines one blank away from their spaced
// form.

#include "modern/settled_spacing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "modern/output_bytes.h"
#include "modern/spacing.h"
#include "support/corpus.h"

namespace quillmar {
namespace {

using LineRole = StatementSpacing::LineRole;

// One physical line that starts a statement and has no comment, spaced by a
// fresh StatementSpacing, with the quick reading or token by token.
std::string respaced(std::string_view line, bool quick, LineRole role) {
  OutputBytes out(line.size() + 16);
  out.append(line.data(), line.size());
  StatementSpacing spacing(quick);
  spacing.respace(out, 0, line.size(), false, role);
  return std::string(out.view());
}

TEST(SettledSpacing, VouchesForSpacedLines) {
  const char* const spaced[] = {
      "x = a + b * (c - 1)",
      "PRINT \"Total:\"; t",
      "CALL Draw(x, y)",
      "IF (a) THEN PRINT (x)",
      "LINE (0, 0)-(9, 9),, B",
      "FOR i = 9 TO 1 STEP -1",
      "y = a * -b",
      "z = f(-1)",
      "x = LEFT$(a$, 1) + CHR$(65)",
      "SUB foo (a)",
      "DATA a ,b: x = 1",
      "x = &H1F + 1.5E+3",
      "a = 1: b = 2",
      "PRINT a;",
      "IF a <> b AND c >= d THEN x = 1",
      "#define f (x) x*2",
      "$CONSOLE:ONLY",
      "SELECT CASE k",
      "i += 1",
      "x(1).y = 2",
      "PRINT -x; -2",
  };
  for (const char* line : spaced) {
    EXPECT_TRUE(spacing_is_settled(line, false)) << line;
    EXPECT_EQ(respaced(line, false, LineRole::first), line) << line << ": the tokens change it";
  }
  // After a line number, code without blanks stays as it is.
  EXPECT_TRUE(spacing_is_settled("C=INT(C-X)", true));
  EXPECT_TRUE(spacing_is_settled("PRINT\"A B\";X", true));
}

TEST(SettledSpacing, LeavesLinesThatChangeToTheTokens) {
  const char* const unspaced[] = {
      "x=1",          "PRINT  x",         "y = f( a)",
      "PRINT a ,b",   "x = - 1",          "DIM a (10)",
      "IF(a) THEN x", "LOCATE ,5",        "PRINT;x",
      "x = 1 :y = 2", "a=1:b=2",          "PRINT\"x\"",
      "x\t= 1",       "x = a -1",         "q = (a )",
      "PRINT a,b",    "z = f( -1)",       "y = a*-b",
      "x = 1:REM c",  "LINE (0,0)-(9,9)", "FOR i = 1 TO 9 STEP- 1",
      "PRINT (x)- 1",
  };
  for (const char* line : unspaced) {
    ASSERT_NE(respaced(line, false, LineRole::first), line) << line << ": the tokens keep it";
    EXPECT_FALSE(spacing_is_settled(line, false)) << line;
    EXPECT_EQ(respaced(line, true, LineRole::first), respaced(line, false, LineRole::first)) << line;
  }
  // Numbered code with blanks is spaced like any other.
  EXPECT_FALSE(spacing_is_settled("PRINT X;Y", true));
}

// The first look answers for the common spaced shapes by itself, and tells
// the usual unspaced ones, without the quick reading; what it cannot judge
// from the piece before a gap it leaves to the quick reading.
TEST(SettledSpacing, FirstLookReadsTheCommonShapes) {
  struct Case {
    const char* line;
    FirstLook look;
  };
  constexpr FirstLook settled = FirstLook::settled;
  constexpr FirstLook changes = FirstLook::changes;
  constexpr FirstLook unsure = FirstLook::unsure;
  const Case cases[] = {
      {"x = a + b * (c - 1)", settled},
      {"PRINT \"x\"; y", settled},
      {"a(i) = b(i) * 2", settled},
      {"CALL f(x, y)", settled},
      {"CALL And(x)", settled},  // the name of a SUB, spelt as a keyword
      {"IF a <> b THEN x = 1", settled},
      {"FOR i = 9 TO 1 STEP -1", settled},
      {"y = a * -b: z = f(-1)", settled},
      {"x = LEFT$(a$, 1) + CHR$(65)", settled},
      {"LINE (0, 0)-(9, 9), 1, BF", settled},
      {"IF (a) THEN PRINT (x)", settled},
      {"mesh(a).v0 = t.x", settled},
      {"OUT &H3C8, c%", settled},
      {"PRINT #1, a$", settled},
      {"DATA 1,0,0: x = 1", settled},
      {"DEFINT A-Z", settled},
      {"ELSE PRINT a(1)", settled},
      {"x=1", changes},
      {"PRINT:PRINT", changes},
      {"PRINT a,b", changes},
      {"PRINT a ,b", changes},
      {"y = f( a)", changes},
      {"A$(N)=\"O\"", changes},
      {"PRINT\"x\"", changes},
      {"SUB foo (a)", unsure},  // a declared name's `(` keeps its blank
      {"x = a AND(b)", unsure},
      {"THEN LOCATE(1)", unsure},  // a statement's keyword wants a blank before `(`
      {"x = .5 + 1E-3", unsure},
      {"PRINT , x", unsure},
      {"x\t= 1", unsure},
      {"x  = 1", unsure},
  };
  for (const Case& example : cases) {
    const std::string_view line = example.line;
    EXPECT_EQ(first_look(line), example.look) << line;
    const std::string tokens = respaced(line, false, LineRole::first);
    if (example.look == settled) {
      EXPECT_EQ(tokens, line) << line << ": the tokens change it";
    } else if (example.look == changes) {
      EXPECT_NE(tokens, line) << line << ": the tokens keep it";
    }
  }
}

// A line whose every gap the first look judges is respaced from its edits,
// and gives what the tokens give; a REM, a number the tokens read otherwise
// or a gap it cannot judge after a change leaves the line to the tokens.
TEST(SettledSpacing, FirstLookRespacesTheLinesItJudgesWhole) {
  struct Case {
    const char* line;
    bool whole;          // the edits are all that changes
    const char* spaced;  // as the tokens space it
  };
  const Case cases[] = {
      {"x=1", true, "x = 1"},
      {"PRINT a,b;c", true, "PRINT a, b; c"},
      {"y = f( a)", true, "y = f(a)"},
      {"y=a(i)+1", true, "y = a(i) + 1"},
      {"x = - 1: PRINT:PRINT x", true, "x = -1: PRINT: PRINT x"},
      {"IF a=1 THEN b=c*2", true, "IF a = 1 THEN b = c * 2"},
      {"n=n+1", true, "n = n + 1"},
      {"x=1 REM y=2", false, "x = 1 REM y=2"},
      {"x=1: y=1.2.3", false, "x=1: y=1.2.3"},  // a number that reads otherwise: the line stands
      {"x=1:SUB foo (a)", false, "x = 1: SUB foo (a)"},
      {"x=1: y  = 2", false, "x = 1: y = 2"},
  };
  for (const Case& example : cases) {
    const std::string_view line = example.line;
    GapEdits edits;
    EXPECT_EQ(first_look(line, edits), FirstLook::changes) << line;
    EXPECT_EQ(edits.complete, example.whole) << line;
    EXPECT_EQ(respaced(line, false, LineRole::first), example.spaced) << line;
    EXPECT_EQ(respaced(line, true, LineRole::first), example.spaced) << line;
  }
}

// The gap between a last `:` and the comment is the tokens' to judge: the
// quick reading sees only the code.
TEST(SettledSpacing, LeavesTheGapBeforeAComment) {
  struct Case {
    const char* line;
    std::size_t comment;  // where the comment starts
    const char* expected;
  };
  const Case cases[] = {
      {"x = 1:' c", 6, "x = 1: ' c"},
      {"x = 1:  ' c", 8, "x = 1: ' c"},
      {"x = 1: ' c", 7, "x = 1: ' c"},
      {"x = 1  ' c", 7, "x = 1  ' c"},
  };
  for (const Case& example : cases) {
    for (bool quick : {true, false}) {
      OutputBytes out(64);
      const std::string_view line = example.line;
      out.append(line.data(), line.size());
      StatementSpacing spacing(quick);
      spacing.respace(out, 0, example.comment, false, LineRole::first);
      EXPECT_EQ(out.view(), example.expected) << example.line << (quick ? ", quick" : ", tokens only");
    }
  }
}

// The lines of a program, without their leading blanks and line ends.
std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    std::size_t start = text.find_first_not_of(" \t", begin);
    if (start < end) lines.push_back(text.substr(start, end - start));
    begin = end + 1;
  }
  return lines;
}

// Each corpus line, its spaced form, and every line one blank away from the
// spaced form (a blank taken out, or one put between two bytes): the quick
// reading must give what the tokens give, as a first line and after a line
// number.
TEST(SettledSpacing, AgreesWithTheTokensOverTheCorpus) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  std::size_t lines_tried = 0;
  std::size_t settled = 0;
  std::size_t looked = 0;
  for (const auto& path : testing::corpus_programs()) {
    for (const std::string& line : lines_of(path)) {
      if (line.size() > 160) continue;
      const std::string spaced = respaced(line, false, LineRole::first);
      std::vector<std::string> variants{line, spaced};
      for (std::size_t i = 0; i < spaced.size(); ++i) {
        if (spaced[i] == ' ') {
          variants.push_back(spaced.substr(0, i) + spaced.substr(i + 1));
        } else if (i + 1 < spaced.size() && spaced[i + 1] != ' ') {
          variants.push_back(spaced.substr(0, i + 1) + " " + spaced.substr(i + 1));
        }
      }
      for (const std::string& variant : variants) {
        std::string_view code = variant;
        while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
        if (spacing_is_settled(code, false)) ++settled;
        const bool first_look_settled = first_look(code) == FirstLook::settled;
        if (first_look_settled) ++looked;
        ++lines_tried;
        for (LineRole role : {LineRole::first, LineRole::first_numbered}) {
          const std::string tokens = respaced(variant, false, role);
          ASSERT_EQ(respaced(variant, true, role), tokens) << path.filename().string() << ": " << variant;
          if (first_look_settled) {
            ASSERT_EQ(tokens, variant) << path.filename().string() << ": the first look vouches for " << variant;
          }
        }
      }
    }
  }
  // A reading that vouched for nothing would agree trivially.
  EXPECT_GT(settled * 5, lines_tried) << settled << " of " << lines_tried;
  // Most of them by the first look alone.
  EXPECT_GT(looked * 4, settled * 3) << looked << " of " << settled;
}

}  // namespace
}  // namespace quillmar
