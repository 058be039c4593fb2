// The block table, row by row: each case lays out a flat program and shows
// where every line stands (indent 2, LF line ends). Together the cases cover
// every row of the table, and a test checks that they do.

#include "modern/block_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "modern/modern_layout.h"

namespace quillmar {
namespace {

// Lays out small flat programs and compares the whole result with the expected text. block_cases()
// is the shared list: one test runs its inputs through lay_out_modern, another collects the row
// names the cases claim and looks up in them the name row_name() builds for each entry of
// block_rows(). The last two tests use no cases: one lays out lines whose first words merely begin
// with a keyword, the other asks may_match_row directly about right and nearly right spellings.
// The list is constant, so the tests can run in any order.
struct BlockCase {
  // Compared as text with the result of row_name(), so the spelling must agree exactly. An empty
  // list means that the case shows a rule and adds nothing to the coverage.
  std::vector<std::string> rows;  // the rows the case shows, as "FIRST SECOND"
  std::string input;
  // The whole output, trailing blanks included. The input has no indentation, so leading spaces
  // here come from the layout. In the nested FOR case x stands at 4 spaces, and "NEXT j, i" closes
  // both loops at once, so it and the y after it stand at 0.
  std::string expected;
};

// The list is built on the first call and then shared, so the reference stays valid for later
// callers.
const std::vector<BlockCase>& block_cases() {
  static const std::vector<BlockCase> cases = {
      {{"IF", "ELSEIF", "ELSE", "END IF"},
       "IF a THEN\nx\nELSEIF b THEN\ny\nELSE\nz\nEND IF\n",
       "IF a THEN\n  x\nELSEIF b THEN\n  y\nELSE\n  z\nEND IF\n"},
      {{"IF", "ENDIF"}, "if a then ' only a comment\nx\nendif\n", "if a then ' only a comment\n  x\nendif\n"},
      {{}, "IF a THEN x ELSE y\nIF a THEN 100\nz\n", "IF a THEN x ELSE y\nIF a THEN 100\nz\n"},
      {{}, "IF a THEN EXIT SUB: ELSE b = 1\nz\n", "IF a THEN EXIT SUB: ELSE b = 1\nz\n"},
      // THEN ends the line only as its last token: not inside a string, a
      // comment or a longer word.
      {{},
       "IF a$ = \" THEN\" THEN\nx\nEND IF\nif b\tthen  \ny\nend if\n",
       "IF a$ = \" THEN\" THEN\n  x\nEND IF\nif b\tthen\n  y\nend if\n"},
      {{},
       "IF aTHEN\nIF a.THEN\nIF a THENTHEN\nIF a THEN #THEN\nIF a THEN THEN$\nIF a THEN x = 1 ' THEN\n"
       "IF a THEN PRINT \" THEN\"\nIF a THEN PRINT \"x THEN\nx\n",
       "IF aTHEN\nIF a.THEN\nIF a THENTHEN\nIF a THEN #THEN\nIF a THEN THEN$\nIF a THEN x = 1 ' THEN\n"
       "IF a THEN PRINT \" THEN\"\nIF a THEN PRINT \"x THEN\nx\n"},
      {{"ELSE"},
       "IF a THEN\nx\nELSE IF b THEN\ny\nEND IF\nEND IF\n",
       "IF a THEN\n  x\nELSE IF b THEN\n    y\n  END IF\nEND IF\n"},
      {{"FOR", "NEXT"},
       "FOR i = 1 TO 3\nFOR j = 1 TO 3\nx\nNEXT j, i\ny\n",
       "FOR i = 1 TO 3\n  FOR j = 1 TO 3\n    x\nNEXT j, i\ny\n"},
      {{"FOR", "NEXT"}, "FOR i = 1 TO 3: PRINT i: NEXT i\nx\n", "FOR i = 1 TO 3: PRINT i: NEXT i\nx\n"},
      {{"WHILE", "WEND", "END WHILE"},
       "WHILE a\nx\nWEND\nWHILE b\ny\nEND WHILE\n",
       "WHILE a\n  x\nWEND\nWHILE b\n  y\nEND WHILE\n"},
      {{"DO", "LOOP"},
       "DO\nx\nLOOP\nDO WHILE a\ny\nLOOP\nDO\nz\nLOOP UNTIL b\n",
       "DO\n  x\nLOOP\nDO WHILE a\n  y\nLOOP\nDO\n  z\nLOOP UNTIL b\n"},
      {{"SELECT CASE", "CASE", "END SELECT"},
       "SELECT CASE k\nCASE 1\nx\nCASE ELSE\ny\nEND SELECT\nz\n",
       "SELECT CASE k\n  CASE 1\n    x\n  CASE ELSE\n    y\nEND SELECT\nz\n"},
      {{"SUB", "END SUB"},
       "SUB Show (a)\nx\nEND SUB\nDECLARE SUB Show (a)\n",
       "SUB Show (a)\n  x\nEND SUB\nDECLARE SUB Show (a)\n"},
      {{"SUB", "END SUB"},
       "PRIVATE SUB hidden\nEXIT SUB\nEND SUB\nSTATIC SUB kept\nx\nEND SUB\n",
       "PRIVATE SUB hidden\n  EXIT SUB\nEND SUB\nSTATIC SUB kept\n  x\nEND SUB\n"},
      {{"FUNCTION", "END FUNCTION"},
       "PUBLIC FUNCTION f (a)\nFUNCTION = a\nEND FUNCTION\n",
       "PUBLIC FUNCTION f (a)\n  FUNCTION = a\nEND FUNCTION\n"},
      {{"DEF FN", "END DEF"},
       "DEF FNtwice (a) = 2 * a\nDEF FNhalf (a)\nFNhalf = a / 2\nEND DEF\n",
       "DEF FNtwice (a) = 2 * a\nDEF FNhalf (a)\n  FNhalf = a / 2\nEND DEF\n"},
      {{"TYPE", "END TYPE"},
       "TYPE Point\nx AS INTEGER\nEND TYPE\nTYPE Alias AS Point\nv = type(1, 2)\n",
       "TYPE Point\n  x AS INTEGER\nEND TYPE\nTYPE Alias AS Point\nv = type(1, 2)\n"},
      {{"WITH", "END WITH"}, "WITH p\n.x = 1\nEND WITH\n", "WITH p\n  .x = 1\nEND WITH\n"},
      {{"ENUM", "END ENUM"}, "ENUM Colour\nred\nEND ENUM\n", "ENUM Colour\n  red\nEND ENUM\n"},
      {{"UNION", "END UNION"}, "UNION u\na AS LONG\nEND UNION\n", "UNION u\n  a AS LONG\nEND UNION\n"},
      {{"NAMESPACE", "END NAMESPACE"},
       "NAMESPACE n\nSUB s\nx\nEND SUB\nEND NAMESPACE\n",
       "NAMESPACE n\n  SUB s\n    x\n  END SUB\nEND NAMESPACE\n"},
      {{"SCOPE", "END SCOPE"}, "SCOPE\nDIM a\nEND SCOPE\n", "SCOPE\n  DIM a\nEND SCOPE\n"},
      {{"CONSTRUCTOR", "END CONSTRUCTOR", "DESTRUCTOR", "END DESTRUCTOR"},
       "Constructor V()\nx = 0\nEnd Constructor\nDestructor V()\nx = 0\nEnd Destructor\n",
       "Constructor V()\n  x = 0\nEnd Constructor\nDestructor V()\n  x = 0\nEnd Destructor\n"},
      {{"OPERATOR", "END OPERATOR", "PROPERTY", "END PROPERTY"},
       "Operator + (a As V, b As V) As V\nReturn a\nEnd Operator\nProperty V.n() As Long\nReturn 1\nEnd Property\n",
       "Operator + (a As V, b As V) As V\n  Return a\nEnd Operator\nProperty V.n() As Long\n  Return 1\nEnd "
       "Property\n"},
      {{"DECLARE LIBRARY", "END DECLARE"},
       "DECLARE LIBRARY \"x\"\nFUNCTION f&\nEND DECLARE\n",
       "DECLARE LIBRARY \"x\"\n  FUNCTION f&\nEND DECLARE\n"},
      {{"EXTERN", "END EXTERN"},
       "Extern \"C\"\nDeclare Sub s()\nEnd Extern\nExtern shared As Long\n",
       "Extern \"C\"\n  Declare Sub s()\nEnd Extern\nExtern shared As Long\n"},
      {{"$IF", "$ELSEIF", "$ELSE", "$END IF", "$ENDIF"},
       "$IF WIN THEN\na\n$ELSEIF LINUX THEN\nb\n$ELSE\nc\n$END IF\n$IF X THEN\nd\n$ENDIF\n",
       "$IF WIN THEN\n  a\n$ELSEIF LINUX THEN\n  b\n$ELSE\n  c\n$END IF\n$IF X THEN\n  d\n$ENDIF\n"},
      {{"#IF", "#IFDEF", "#IFNDEF", "#ELSEIF", "#ELSE", "#ENDIF"},
       "#if A\na\n#elseif B\nb\n#else\nc\n#endif\n#ifdef D\n#ifndef E\nd\n#endif\n#endif\n",
       "#if A\n  a\n#elseif B\n  b\n#else\n  c\n#endif\n#ifdef D\n  #ifndef E\n    d\n  #endif\n#endif\n"},
      {{"#MACRO", "#ENDMACRO"}, "#macro m(a)\nprint a\n#endmacro\n", "#macro m(a)\n  print a\n#endmacro\n"},
      {{"#ELSEIFDEF", "#ELSEIFNDEF", "#END IF"},
       "#ifdef A\na\n#elseifdef B\nb\n#elseifndef C\nc\n#endif\n#If D Then\nd\n#End If\n",
       "#ifdef A\n  a\n#elseifdef B\n  b\n#elseifndef C\n  c\n#endif\n#If D Then\n  d\n#End If\n"},
      {{"ASM", "END ASM"}, "Asm\nmov eax, 1\nEnd Asm\nAsm nop\nx\n", "Asm\n  mov eax, 1\nEnd Asm\nAsm nop\nx\n"},
      // Each branch of a directive starts from the blocks open at it.
      {{},
       "$IF A THEN\nSUB s\nx\n$ELSE\nSUB s\ny\n$END IF\nEND SUB\n",
       "$IF A THEN\n  SUB s\n    x\n$ELSE\n  SUB s\n    y\n  $END IF\nEND SUB\n"},
      {{},
       "#ifdef A\nif a then\n#else\nif b then\n#endif\nx\nend if\n",
       "#ifdef A\n  if a then\n#else\n  if b then\n  #endif\n  x\nend if\n"},
  };
  return cases;
}

// Gives a row the name that the cases use. First word END with second word IF gives "END IF";
// first word DEF with the test fn_name gives "DEF FN". A new RowTest value that sets apart rows
// with the same words needs its own suffix here, or one case would cover them both.
std::string row_name(const BlockRow& row) {
  std::string name(row.first);
  // An fn_name row leaves out its second word, whatever it holds, because the suffix below stands
  // in its place.
  if (!row.second.empty() && row.test != RowTest::fn_name) name += " " + std::string(row.second);
  if (row.test == RowTest::fn_name) name += " FN";
  if (row.test == RowTest::library) name += " LIBRARY";
  return name;
}

TEST(ModernBlockTable, EachCaseLaysOutAsShown) {
  ModernOptions options;
  options.indent_size = 2;
  for (const BlockCase& c : block_cases()) {
    // The input is the failure message, as the cases have no names. EXPECT lets the remaining
    // cases run after a failure.
    EXPECT_EQ(lay_out_modern(c.input, options), c.expected) << c.input;
  }
}

TEST(ModernBlockTable, TheCasesCoverEveryRow) {
  // A set, because several cases may claim the same row, as two do with IF.
  std::set<std::string> shown;
  for (const BlockCase& c : block_cases()) shown.insert(c.rows.begin(), c.rows.end());
  // The check runs from the table to the cases: a row added to block_rows() fails here until some
  // case lists its name. The claim is taken as it stands; that the row works is shown by the
  // layout test.
  for (const BlockRow& row : block_rows()) {
    EXPECT_TRUE(shown.count(row_name(row))) << "no case shows the row " << row_name(row);
  }
}

TEST(ModernBlockTable, KeywordsAreWholeWords) {
  ModernOptions options;
  options.indent_size = 2;
  // These begin with SUB, DO, FOR, IF and NEXT but run on into a longer word. If one of them
  // opened a block, the lines after it, down to the x, would be indented and differ from the
  // input.
  const std::string flat = "SUBTOTAL = 1\nDONE = 2\nFORMAT = 3\nIFFY = 4\nNEXTONE = 5\nx\n";
  EXPECT_EQ(lay_out_modern(flat, options), flat);
  // The counterpart: the same kind of keyword standing alone does open a block, in small letters
  // too, and a NEXT without a counter closes it.
  EXPECT_EQ(lay_out_modern("for i = 1 to 2\nx\nnext\n", options), "for i = 1 to 2\n  x\nnext\n");
}

// The first words are looked up by their first byte and length: every row's
// first word (in any letter case) and the prefixes of a procedure are found,
// and a word one letter or one byte away from one of them is not.
TEST(ModernBlockTable, FindsTheFirstWordsOfTheRowsAndNoOthers) {
  // The three prefixes are added by hand, since the loop below adds just the first words of rows.
  // The set tests a shared first word once and also tells which near misses are real words.
  std::set<std::string> words = {"PUBLIC", "PRIVATE", "STATIC"};
  for (const BlockRow& row : block_rows()) words.insert(std::string(row.first));
  for (const std::string& word : words) {
    std::string lower = word;
    // The cast matters because tolower is undefined for negative values other than EOF. Signs such
    // as $ and # stay as they are.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string mixed = word;
    // Only the last byte changes case, so SUB becomes SUb. back() needs a word that is not empty,
    // so every row must have a first word.
    mixed.back() = lower.back();
    for (const std::string& spelling : {word, lower, mixed}) EXPECT_TRUE(may_match_row(spelling)) << spelling;
    std::string changed = word;
    // Z would leave a word that ends in Z unchanged, so such a word gets Y instead.
    changed.back() = changed.back() == 'Z' ? 'Y' : 'Z';
    // For SUB the near misses are SUBX, SU and SUZ: one byte too long, one too short, and the
    // right length with a wrong end.
    for (const std::string& near : {word + "X", word.substr(0, word.size() - 1), changed}) {
      if (!words.count(near)) {
        EXPECT_FALSE(may_match_row(near)) << near;
      }
    }
  }
  // Only a letter's case is ignored: the byte that $ becomes with its case
  // bit off is no $.
  EXPECT_TRUE(may_match_row("$if"));
  EXPECT_FALSE(may_match_row("\x04IF"));
  // An empty word has no first byte to look up, so it must be turned down without reading one.
  EXPECT_FALSE(may_match_row(""));
  // At 19 letters this is well past CONSTRUCTOR with its 11, so a length beyond the rows' words
  // must be refused too.
  EXPECT_FALSE(may_match_row("CONSTRUCTORSANDMORE"));
}

}  // namespace
}  // namespace quillmar
