// The rules of the modern layout, each with a few cases: several statements
// on a line, line numbers and labels, continuations, empty lines, line ends,
// keyword case, regions left alone, diagnostics, and streaming.

#include "modern/modern_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modern/open_blocks.h"

namespace quillmar {
namespace {

ModernOptions indent(int size) {
  ModernOptions options;
  options.indent_size = size;
  return options;
}

struct RuleCase {
  const char* rule;
  std::string input;
  std::string expected;
};

class Collect : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The output of a layout fed by hand, with the blocks it found left open
// taken off their lines, as lay_out_modern gives it.
std::string undo_left_open(const std::string& text, const ModernLayout& layout, const ModernOptions& options) {
  if (layout.left_open().empty()) return text;
  StringSink rewritten;
  rewrite_left_open(text, layout.left_open(), options, rewritten);
  return rewritten.text;
}

// Lays `text` out fed whole (most lines settled from their bytes) and one
// byte at a time (every line through the statement scanner); both must give
// `expected`, and laying that out again must change nothing.
void expect_layout_on_both_paths(const std::string& text, const ModernOptions& options, const std::string& expected,
                                 const char* rule) {
  EXPECT_EQ(lay_out_modern(text, options), expected) << rule << ", fed whole";
  Collect out;
  ModernLayout layout(options, out, nullptr);
  for (char c : text) layout.feed(std::string_view(&c, 1));
  layout.finish();
  EXPECT_EQ(undo_left_open(out.text, layout, options), expected) << rule << ", fed a byte at a time";
  EXPECT_EQ(lay_out_modern(expected, options), expected) << rule << ", laid out again";
}

TEST(ModernLayout, Rules) {
  const RuleCase cases[] = {
      {"closers at a line's start set its level", "IF a THEN\nIF b THEN\nx\nEND IF: END IF: y\nz\n",
       "IF a THEN\n  IF b THEN\n    x\nEND IF: END IF: y\nz\n"},
      {"a CASE with its statement", "SELECT CASE k\nCASE 1: GOSUB one\nCASE 2\nx\nEND SELECT\n",
       "SELECT CASE k\n  CASE 1: GOSUB one\n  CASE 2\n    x\nEND SELECT\n"},
      {"an opener after a statement", "x = 1: DO\ny\nLOOP\n", "x = 1: DO\n  y\nLOOP\n"},
      {"a line number keeps column 1", "10 FOR I = 1 TO 3\n20 PRINT I\n30 NEXT I\n",
       "10 FOR I = 1 TO 3\n20   PRINT I\n30 NEXT I\n"},
      {"labels", "FOR i = 1 TO 2\n    again:\n  top: PRINT i\nNEXT\n",
       "FOR i = 1 TO 2\n  again:\n  top: PRINT i\nNEXT\n"},
      {"a number or label alone, blanks after it", "10   \nlbl:  \t\nx\n", "10\nlbl:\nx\n"},
      {"comment lines take the level where they stand", "IF a THEN\nx\n' last\nEND IF\n",
       "IF a THEN\n  x\n  ' last\nEND IF\n"},
      {"continuations move with their statement", "IF a THEN\n      PRINT 1, _\n            2\nEND IF\n",
       "IF a THEN\n  PRINT 1, _\n        2\nEND IF\n"},
      {"a continuation left of its statement goes one step right", "IF a THEN\n    x = 1 + _\n  2\nEND IF\n",
       "IF a THEN\n  x = 1 + _\n    2\nEND IF\n"},
      {"a continued IF is a single line", "IF a THEN _\nPRINT b\nc\n", "IF a THEN _\n  PRINT b\nc\n"},
      {"no continuation in strings, nor after a _ glued to a remark's last word", "PRINT \"a _\"\nx ' b_\ny\n",
       "PRINT \"a _\"\nx ' b_\ny\n"},
      // The blank put after the number must not make a continuation of a
      // line that had none: a _ that begins the statement continues it.
      {"a _ right after a line number continues", "10_\nx\n20 y\n", "10 _\n     x\n20 y\n"},
      {"empty lines: runs cut, edges dropped, blanks emptied", "\n\nx\n \t\n\n\n\ny\n\n", "x\n\n\ny\n"},
      {"trailing blanks go", "x   \n\ty\t\n", "x\ny\n"},
      {"REM is a comment, strings are not looked into", "REM IF a THEN\nPRINT \"FOR\": x\n",
       "REM IF a THEN\nPRINT \"FOR\": x\n"},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(lay_out_modern(c.input, indent(2)), c.expected) << c.rule;
}

std::vector<std::string> shown_diagnostics(const std::string& text, const ModernOptions& options) {
  std::vector<Diagnostic> found;
  lay_out_modern(text, options, &found);
  std::vector<std::string> shown;
  for (const Diagnostic& d : found) {
    shown.push_back(std::to_string(d.line) + ":" + std::to_string(d.first_column) + "-" +
                    std::to_string(d.last_column) + ": " + d.message);
  }
  return shown;
}

// Constructs of one dialect or another that real programs hold: each is laid
// out as its programmers write it, on both paths, and reports nothing.
TEST(ModernLayout, DialectRules) {
  const RuleCase cases[] = {
      {"labels stand at their block's level, a statement one blank after",
       "SUB Play\nDO\nagain:   k$ = INKEY$\nskip:\nLOOP UNTIL k$ = \"q\"\nEND SUB\n",
       "SUB Play\n    DO\n        again: k$ = INKEY$\n        skip:\n    LOOP UNTIL k$ = \"q\"\nEND SUB\n"},
      {"a label before a closer stands where the closer does", "DO\nx\ndone: LOOP\n", "DO\n    x\ndone: LOOP\n"},
      {"a remark ending in ` _` goes on over the next lines",
       "IF a THEN\n' checks the totals _\nFor each order we add _\nthe line amounts\nx\nEND IF\n",
       "IF a THEN\n    ' checks the totals _\n        For each order we add _\n        the line amounts\n    x\nEND "
       "IF\n"},
      {"a REM remark goes on too", "x = 1: REM first _\nNext of it\ny\n", "x = 1: REM first _\n    Next of it\ny\n"},
      {"#End If closes #If", "#If Win64 Then\nx\n#End If\nSub s\ny\nEnd Sub\n",
       "#If Win64 Then\n    x\n#End If\nSub s\n    y\nEnd Sub\n"},
      {"a field of a TYPE may have a reserved name",
       "TYPE T\nOperator AS INTEGER\nFunction AS INTEGER\nNext As Long\nEND TYPE\nx\n",
       "TYPE T\n    Operator AS INTEGER\n    Function AS INTEGER\n    Next As Long\nEND TYPE\nx\n"},
      {"a block word before = is assigned to",
       "Operator T.cents() As Double\nOperator = This.cents / 100\nEnd Operator\nProperty P() As Long\nProperty = "
       "x\nEnd Property\nloop = 3\ny\n",
       "Operator T.cents() As Double\n    Operator = This.cents / 100\nEnd Operator\nProperty P() As Long\n    "
       "Property = x\nEnd Property\nloop = 3\ny\n"},
      {"the operator = is defined, not assigned to",
       "operator = (a as V, b as V) as boolean\nreturn a.x = b.x\nend operator\n",
       "operator = (a as V, b as V) as boolean\n    return a.x = b.x\nend operator\n"},
      {"GW-BASIC variables named like block words", "10 X=1:DO=5\n20 WHILE=2: WEND=1\n30 PRINT X\n",
       "10 X=1:DO=5\n20 WHILE=2: WEND=1\n30 PRINT X\n"},
      {"a _ glued to a reserved word continues the statement",
       "IF ready AND count > 0 AND_\nNOT paused THEN\nx\nEND IF\n",
       "IF ready AND count > 0 AND_\n    NOT paused THEN\n    x\nEND IF\n"},
      {"a _ glued to a name is the name's", "x = last_\ny\n", "x = last_\ny\n"},
      {"a one-line IF holds whole loops in both branches",
       "FOR i = 1 TO 3\nIF i = 1 THEN FOR j = 1 TO 3: PRINT j: NEXT ELSE FOR j = 1 TO 2: PRINT -j: NEXT\nPRINT "
       "i\nNEXT\n",
       "FOR i = 1 TO 3\n    IF i = 1 THEN FOR j = 1 TO 3: PRINT j: NEXT ELSE FOR j = 1 TO 2: PRINT -j: NEXT\n    "
       "PRINT i\nNEXT\n"},
      {"the ELSE of a one-line IF after a statement that opens nothing",
       "FOR i = 1 TO 3\nIF a THEN PRINT 1: PRINT 2 ELSE DO: x: LOOP\nPRINT i\nNEXT\n",
       "FOR i = 1 TO 3\n    IF a THEN PRINT 1: PRINT 2 ELSE DO: x: LOOP\n    PRINT i\nNEXT\n"},
      {"FreeBASIC's ASM block, and ASM with its instruction on the line", "Asm\nmov eax, 1\nEnd Asm\nAsm nop\nx\n",
       "Asm\n    mov eax, 1\nEnd Asm\nAsm nop\nx\n"},
      {"TYPE aliases both ways", "Type As Long Handle\nType Handle2 As Long\nx\n",
       "Type As Long Handle\nType Handle2 As Long\nx\n"},
      {"#elseifdef and #elseifndef are branches", "#ifdef A\nx\n#elseifdef B\ny\n#elseifndef C\nz\n#endif\n",
       "#ifdef A\n    x\n#elseifdef B\n    y\n#elseifndef C\n    z\n#endif\n"},
      {"a loop whose NEXT is reached by GOTO opens no block",
       "10 FOR I=1 TO 5\n20 NEXT I\n30 GOTO 20\n40 FOR I=6 TO 9:IF A(I)=0 THEN END\n50 GOTO 20\n60 PRINT "
       "\"unreached\"\n",
       "10 FOR I=1 TO 5\n20 NEXT I\n30 GOTO 20\n40 FOR I=6 TO 9:IF A(I)=0 THEN END\n50 GOTO 20\n60 PRINT "
       "\"unreached\"\n"},
      {"a numeric label keeps its colon", "IF a THEN\n5: If ok Then\nx\nEnd If\nEND IF\n",
       "IF a THEN\n5:     If ok Then\n        x\n    End If\nEND IF\n"},
  };
  for (const RuleCase& c : cases) {
    expect_layout_on_both_paths(c.input, indent(4), c.expected, c.rule);
    EXPECT_EQ(shown_diagnostics(c.input, indent(4)), std::vector<std::string>{}) << c.rule;
  }
}

TEST(ModernLayout, KeywordCaseStopsAtARemarkAfterAStatement) {
  ModernOptions options = indent(4);
  options.keywords = KeywordCase::lower;
  expect_layout_on_both_paths("10 GOSUB 90 REM PRINT THE TOTAL\n20 X = 1: PRINT X REM PRINT: NEXT\n", options,
                              "10 gosub 90 rem PRINT THE TOTAL\n20 X = 1: print X rem PRINT: NEXT\n", "lower");
}

TEST(ModernLayout, TitleCaseUsesEachDialectsSpelling) {
  ModernOptions options = indent(4);
  options.keywords = KeywordCase::title;
  expect_layout_on_both_paths(
      "_PUTIMAGE (0, 0), a\nx = _newimage(1, 2, 32)\nSCREENRES 640, 480\nmsgbox \"a\"\nif a then\nx\nendif\n_DISPLAY\n",
      options,
      "_PutImage (0, 0), a\nx = _NewImage(1, 2, 32)\nScreenRes 640, 480\nMsgBox \"a\"\nIf a Then\n    "
      "x\nEndIf\n_Display\n",
      "title");
}

TEST(ModernLayout, IndentOptions) {
  const std::string program = "SELECT CASE k\nCASE 1\nx\nEND SELECT\n";
  ModernOptions tabs;
  tabs.indent_with_tabs = true;
  EXPECT_EQ(lay_out_modern(program, tabs), "SELECT CASE k\n\tCASE 1\n\t\tx\nEND SELECT\n");
  ModernOptions flush_case = indent(3);
  flush_case.indent_case = false;
  EXPECT_EQ(lay_out_modern(program, flush_case), "SELECT CASE k\nCASE 1\n   x\nEND SELECT\n");
  EXPECT_EQ(lay_out_modern(program, indent(0)), "SELECT CASE k\nCASE 1\nx\nEND SELECT\n");
  ModernOptions one_blank = indent(2);
  one_blank.blank_lines = 1;
  EXPECT_EQ(lay_out_modern("a\n\n\n\nb\n", one_blank), "a\n\nb\n");
}

// A line's pieces are written in stores of a fixed width: indentation and
// text of more than one store, and every kind of line start, at a depth.
TEST(ModernLayout, LinePiecesOfAnyLength) {
  const std::string program =
      "DO\nDO\nDO\nDO\nDO\nPRINT \"a statement longer than two stores of sixteen bytes\"\nagain: x = 1\n10 y = "
      "2\nlbl:\n20\nLOOP\nLOOP\nLOOP\nLOOP\nLOOP\n";
  const std::string blanks(20, ' ');
  expect_layout_on_both_paths(program, indent(4),
                              "DO\n    DO\n        DO\n            DO\n                DO\n" + blanks +
                                  "PRINT \"a statement longer than two stores of sixteen bytes\"\n" + blanks +
                                  "again: x = 1\n10 " + blanks + "y = 2\n" + blanks +
                                  "lbl:\n20\n                LOOP\n            LOOP\n        LOOP\n    LOOP\nLOOP\n",
                              "blanks");
  ModernOptions tabs;
  tabs.indent_with_tabs = true;
  expect_layout_on_both_paths(program, tabs,
                              "DO\n\tDO\n\t\tDO\n\t\t\tDO\n\t\t\t\tDO\n\t\t\t\t\tPRINT \"a statement longer than two "
                              "stores of sixteen bytes\"\n\t\t\t\t\tagain: x = 1\n10 \t\t\t\t\ty = "
                              "2\n\t\t\t\t\tlbl:\n20\n\t\t\t\tLOOP\n\t\t\tLOOP\n\t\tLOOP\n\tLOOP\nLOOP\n",
                              "tabs");
}

TEST(ModernLayout, IndentSubNoLeavesProcedureBodiesAtTheirLevel) {
  ModernOptions flat = indent(2);
  flat.indent_sub = false;
  const RuleCase cases[] = {
      {"SUB and FUNCTION bodies", "SUB s\nIF a THEN\nx\nEND IF\nEND SUB\nFUNCTION f\nf = 1\nEND FUNCTION\n",
       "SUB s\nIF a THEN\n  x\nEND IF\nEND SUB\nFUNCTION f\nf = 1\nEND FUNCTION\n"},
      {"FreeBASIC's procedures, inside a NAMESPACE",
       "Namespace n\nConstructor T()\nx = 0\nEnd Constructor\nProperty T.v() As Long\nReturn 1\nEnd Property\nEnd "
       "Namespace\n",
       "Namespace n\n  Constructor T()\n  x = 0\n  End Constructor\n  Property T.v() As Long\n  Return 1\n  End "
       "Property\nEnd Namespace\n"},
      {"DEF FN keeps its step, and a label stands at the procedure's level",
       "DEF FNa (x)\nFNa = x\nEND DEF\nSUB s\nagain: x = 1\nEND SUB\n",
       "DEF FNa (x)\n  FNa = x\nEND DEF\nSUB s\nagain: x = 1\nEND SUB\n"},
  };
  for (const RuleCase& c : cases) {
    expect_layout_on_both_paths(c.input, flat, c.expected, c.rule);
    EXPECT_EQ(shown_diagnostics(c.input, flat), std::vector<std::string>{}) << c.rule;
  }
}

TEST(ModernLayout, AlignedContinuations) {
  ModernOptions aligned = indent(4);
  aligned.continuation = Continuation::align;
  const RuleCase cases[] = {
      {"after the innermost bracket left open", "Sub s\nCall Show(first, _\nsecond)\nEnd Sub\n",
       "Sub s\n    Call Show(first, _\n              second)\nEnd Sub\n"},
      {"under the first token after an assignment's =", "total = a + _\nb\n", "total = a + _\n        b\n"},
      {"under the first argument after the keyword", "IF a THEN\nPRINT \"x\", _\n\"y\"\nEND IF\n",
       "IF a THEN\n    PRINT \"x\", _\n          \"y\"\nEND IF\n"},
      {"a bracket still open from an earlier line", "x = f(a, g(b, _\nc), _\nd)\n",
       "x = f(a, g(b, _\n           c), _\n      d)\n"},
      {"after a label and a statement before a colon", "SUB s\nagain: n = 1: Show(a, _\nb)\nEND SUB\n",
       "SUB s\n    again: n = 1: Show(a, _\n                       b)\nEND SUB\n"},
      {"nothing to align to: one step in", "x _\n= 1\n", "x _\n    = 1\n"},
  };
  for (const RuleCase& c : cases) {
    expect_layout_on_both_paths(c.input, aligned, c.expected, c.rule);
    EXPECT_EQ(shown_diagnostics(c.input, aligned), std::vector<std::string>{}) << c.rule;
  }
  // Moved with the statement when a block left open takes its step off.
  expect_layout_on_both_paths("SUB s\nIF a THEN\nx = f(1, _\n2)\nEND SUB\n", aligned,
                              "SUB s\n    IF a THEN\n    x = f(1, _\n          2)\nEND SUB\n", "left open");
}

TEST(ModernLayout, KeepEveryLineKeepsLineNumbers) {
  ModernOptions options = indent(2);
  options.keep_every_line = true;
  EXPECT_EQ(lay_out_modern("\n\nIF a THEN\n\n\n\n x  \nEND IF\n\n\n", options),
            "\n\nIF a THEN\n\n\n\n  x\nEND IF\n\n\n");
}

TEST(ModernLayout, LineEnds) {
  const ModernOptions options = indent(2);
  EXPECT_EQ(lay_out_modern("DO\r\nx\nLOOP\r", options), "DO\r\n  x\r\nLOOP\r\n");
  EXPECT_EQ(lay_out_modern("DO\nx\r\nLOOP", options), "DO\n  x\nLOOP\n");
  EXPECT_EQ(lay_out_modern("DO\rx\rLOOP\r", options), "DO\r  x\rLOOP\r");
  EXPECT_EQ(lay_out_modern("x", options), "x\r\n");
  // Empty lines at the start go, and their line ends with them: the first
  // line written sets the rest, also where it is a region's, copied as it is.
  EXPECT_EQ(lay_out_modern("\r\rDO\nx\rLOOP", options), "DO\n  x\nLOOP\n");
  EXPECT_EQ(lay_out_modern("\r' quillmar: off\n' quillmar: on\nN", options), "' quillmar: off\n' quillmar: on\nN\n");
  ModernOptions every_line = options;
  every_line.keep_every_line = true;
  EXPECT_EQ(lay_out_modern("\rDO\nLOOP", every_line), "\rDO\rLOOP\r");
  ModernOptions lf = options;
  lf.line_ends = LineEnding::lf;
  EXPECT_EQ(lay_out_modern("a\r\nb\r\n", lf), "a\nb\n");
  ModernOptions crlf = options;
  crlf.line_ends = LineEnding::crlf;
  EXPECT_EQ(lay_out_modern("a\nb\n", crlf), "a\r\nb\r\n");
}

TEST(ModernLayout, EveryByteIsData) {
  const std::string odd("PRINT \"\0\x1a\xe9\xb3\"\x1a\n", 14);
  EXPECT_EQ(lay_out_modern(odd, indent(2)), odd);
  // Lines longer than what the layout holds between writes, on both of its
  // paths (a line settled by its bytes, a continued statement), fed whole.
  std::string text;
  for (char c = 'a'; text.size() < (std::size_t{1} << 19); c = c == 'z' ? 'a' : static_cast<char>(c + 1)) text += c;
  const std::string long_lines = "FOR i = 1 TO 2\n  PRINT \"" + text + "\"\nNEXT\nx = 1 + _\n  \"" + text + "\"\n";
  EXPECT_EQ(lay_out_modern(long_lines, indent(2)), long_lines);
}

// The blanks at the end of a line that ends inside a string are printed by
// the program: only the quotes of code count (not those of comments), `""`
// closes and opens, and a ` _` inside a string continues nothing.
TEST(ModernLayout, AStringLeftOpenKeepsItsBlanks) {
  const RuleCase cases[] = {
      {"a line number, then a string left open", "10 PRINT \"ABC   \n20 x  \n", "10 PRINT \"ABC   \n20 x\n"},
      {"on a block line, with a tab", "FOR i = 1 TO 2: PRINT \"x\t \nNEXT\n", "FOR i = 1 TO 2: PRINT \"x\t \nNEXT\n"},
      {"quotes doubled", "PRINT \"a\"\"b  \nPRINT \"a\"\"\"  \n", "PRINT \"a\"\"b  \nPRINT \"a\"\"\"\n"},
      {"the last statement decides", "PRINT \"a\": PRINT \"b  \r\nPRINT \"a  \": x  \r\n",
       "PRINT \"a\": PRINT \"b  \r\nPRINT \"a  \": x\r\n"},
      {"quotes in comments open nothing", "x ' \"c   \nREM \"d  \n", "x ' \"c\nREM \"d\n"},
      {"a _ in a string continues nothing", "IF a THEN\nPRINT \"e _   \ny\nEND IF\n",
       "IF a THEN\n  PRINT \"e _   \n  y\nEND IF\n"},
      {"a continuation line", "IF a THEN\nPRINT 1, _\n\"b  \nEND IF\n", "IF a THEN\n  PRINT 1, _\n    \"b  \nEND IF\n"},
  };
  for (const RuleCase& c : cases) expect_layout_on_both_paths(c.input, indent(2), c.expected, c.rule);
}

// A byte 26 last in the input is the DOS end-of-file mark: it ends the last
// line in place of a line end and stays the last byte. Any other is data.
TEST(ModernLayout, TheEndOfFileMarkStaysLast) {
  const RuleCase cases[] = {
      {"after the last line end", "x\r\n\x1a", "x\r\n\x1a"},
      {"alone", "\x1a", "\x1a"},
      {"on a line of text, in a block left open", "DO\n  x  \x1a", "DO\nx\x1a"},
      {"in a string left open", "PRINT \"ab  \x1a", "PRINT \"ab  \x1a"},
      {"after empty and blank lines", "x\n\n\n  \x1a", "x\n\x1a"},
      {"after a continued statement", "x _\n  \x1a", "x _\n\x1a"},
      {"a byte 26 before it is data", "x\n\x1a\x1a", "x\n\x1a\x1a"},
      {"a byte 26 that text follows is data", "a \x1a\nb\x1a \n", "a \x1a\nb\x1a\n"},
  };
  for (const RuleCase& c : cases) expect_layout_on_both_paths(c.input, indent(2), c.expected, c.rule);
  ModernOptions every_line = indent(2);
  every_line.keep_every_line = true;
  expect_layout_on_both_paths("IF a THEN\n\n  \x1a", every_line, "IF a THEN\n\n\x1a", "keeping every line");
}

TEST(ModernLayout, KeywordCase) {
  ModernOptions options = indent(2);
  const std::string program =
      "if Total > 0 then print \"if\"; total ' if\ndata if, then\nscreen.width = obj.print: end if\n";
  options.keywords = KeywordCase::upper;
  EXPECT_EQ(lay_out_modern(program, options),
            "IF Total > 0 THEN PRINT \"if\"; total ' if\nDATA if, then\nscreen.width = obj.print: END IF\n");
  options.keywords = KeywordCase::title;
  EXPECT_EQ(lay_out_modern("FOR i = 1 TO n: NEXT\n_LIMIT 30\n", options), "For i = 1 To n: Next\n_Limit 30\n");
  options.keywords = KeywordCase::lower;
  EXPECT_EQ(lay_out_modern("$IF WIN THEN\nREM Note\nCHR$(65)\n$END IF\n", options),
            "$if WIN then\n  rem Note\n  chr$(65)\n$end if\n");
}

// Lines whose statements open and close nothing are laid out apart from the
// others; their words take the same case: statements after `:`, DATA items,
// a REM after `:` or THEN, strings, members and numbers before names.
TEST(ModernLayout, KeywordCaseOnLinesThatOpenNoBlock) {
  ModernOptions options = indent(2);
  options.keywords = KeywordCase::upper;
  const std::string program =
      "sub s\n"
      "cls: print \"print\": data print, cls: locate 1\n"
      "lbl: rem print\n"
      "x = 1: rem print\n"
      "10 print x then rem print\n"
      "#x = .print + 3.print + 2print ' print\n"
      "end sub\n";
  EXPECT_EQ(lay_out_modern(program, options),
            "SUB s\n"
            "  CLS: PRINT \"print\": DATA print, cls: LOCATE 1\n"
            "  lbl: REM print\n"
            "  x = 1: REM print\n"
            "10   PRINT x THEN REM print\n"
            "  #x = .print + 3.print + 2PRINT ' print\n"
            "END SUB\n");
}

TEST(ModernLayout, RegionsLeftAlone) {
  const std::string program =
      "IF a THEN\n' quillmar: off\n      x   \n\n\n\n  FOR i = 1 TO 3\n' QUILLMAR: ON\nNEXT\ny\nEND IF\n";
  EXPECT_EQ(lay_out_modern(program, indent(2)),
            "IF a THEN\n' quillmar: off\n      x   \n\n\n\n  FOR i = 1 TO 3\n' QUILLMAR: ON\n  NEXT\n  y\nEND IF\n");
}

TEST(ModernLayout, Diagnostics) {
  struct DiagnosticCase {
    std::string input;
    std::vector<std::string> expected;  // "LINE:FIRST-LAST: message"
  };
  const DiagnosticCase cases[] = {
      {"x\n  NEXT i\n", {"2:3-6: NEXT without FOR"}},
      // A numbered NEXT may be reached by GOTO from the FOR it closes.
      {"10 FOR I = 0 TO 5: IF B(I) THEN 30\n20 NEXT I\n25 RETURN\n30 FOR I = 7 TO 9: IF B(I) THEN RETURN\n35 GOTO "
       "20\n",
       {}},
      {"10 GOTO 30\n20 NEXT I\n30 FOR I = 1 TO 2: GOTO 20\n", {}},
      {"10 IF A THEN\n20 FOR I = 1 TO 2\n", {"1:4-5: IF without END IF"}},
      {"FOR i = 1 TO 2\nIF a THEN\nNEXT\n", {"2:1-2: IF without END IF"}},
      {"SUB s\nDO\nEND SUB\n", {"2:1-2: DO without LOOP"}},
      {"SUB s\nWHILE a\nSUB t\nEND SUB\n", {"1:1-3: SUB without END SUB", "2:1-5: WHILE without WEND"}},
      {"ELSE\ncase 1\nend   if\n",
       {"1:1-4: ELSE without IF", "2:1-4: CASE without SELECT CASE", "3:1-8: END IF without IF"}},
      {"TYPE t\na AS LONG\n", {"1:1-4: TYPE without END TYPE"}},
      {"$IF A THEN\n#endif\n", {"1:1-3: $IF without $END IF", "2:1-6: #ENDIF without #IF"}},
      // In line order, though a block left open is found only when it is
      // closed around, or at the end: at END SUB, at the end of the input.
      {"NEXT\nSUB s\nDO\nWEND\nEND SUB\n",
       {"1:1-4: NEXT without FOR", "3:1-2: DO without LOOP", "4:1-4: WEND without WHILE"}},
      {"IF a THEN\nNEXT\n", {"1:1-2: IF without END IF", "2:1-4: NEXT without FOR"}},
      {"DO: WEND\n", {"1:1-2: DO without LOOP", "1:5-8: WEND without WHILE"}},
  };
  for (const DiagnosticCase& c : cases) {
    std::vector<Diagnostic> found;
    lay_out_modern(c.input, indent(2), &found);
    std::vector<std::string> shown;
    for (const Diagnostic& d : found) {
      shown.push_back(std::to_string(d.line) + ":" + std::to_string(d.first_column) + "-" +
                      std::to_string(d.last_column) + ": " + d.message);
    }
    EXPECT_EQ(shown, c.expected) << c.input;
  }
}

TEST(ModernLayout, EndSubResetsTheLevel) {
  // One missing END IF never shifts the next SUB, nor the lines after it.
  EXPECT_EQ(lay_out_modern("SUB a\nIF x THEN\ny\nEND SUB\nSUB b\nz\nEND SUB\n", indent(2)),
            "SUB a\n  IF x THEN\n  y\nEND SUB\nSUB b\n  z\nEND SUB\n");
  EXPECT_EQ(lay_out_modern("SUB a\nEND IF\nx\nEND SUB\n", indent(2)), "SUB a\n  END IF\n  x\nEND SUB\n");
}

// Past the depth whose kinds are checked blocks still indent, one step
// each, a flat SELECT too, so that what closes them takes off what they added.
TEST(ModernLayout, NestingPastTheCheckedDepth) {
  ModernOptions options = indent(1);
  options.indent_case = false;
  const int depth = OpenBlocks::capacity;
  std::string closed;
  for (int i = 0; i < depth; ++i) closed += "DO\n";
  closed += "SELECT CASE k\nCASE 1\nx = _\n  2\nEND SELECT\n";
  for (int i = 0; i < depth; ++i) closed += "LOOP\n";
  const std::string out = lay_out_modern(closed, options);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = out.find('\n', at);
    lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * depth + 5));
  for (int i = 0; i < depth; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(2 * depth + 4 - i)],
              std::string(static_cast<std::size_t>(i), ' ') + "LOOP")
        << "the LOOP of DO " << i;
  }
  EXPECT_EQ(lines[static_cast<std::size_t>(depth + 1)], std::string(static_cast<std::size_t>(depth), ' ') + "CASE 1");
  EXPECT_EQ(lay_out_modern(out, options), out);

  // Left open at the end, with a closer of the block past the depth.
  std::string left_open = "SUB a\n";
  for (int i = 0; i < depth - 2; ++i) left_open += "IF a THEN\n";
  left_open += "DO\nSELECT CASE k\nLOOP _\n  2\n";
  options.indent_sub = false;
  const std::string once = lay_out_modern(left_open, options);
  EXPECT_EQ(lay_out_modern(once, options), once);
}

class CollectDiagnostics : public DiagnosticSink {
 public:
  explicit CollectDiagnostics(std::vector<Diagnostic>& found) : found_(found) {}
  void report(const Diagnostic& diagnostic) override { found_.push_back(diagnostic); }

 private:
  std::vector<Diagnostic>& found_;
};

// A diagnostic waits only while a block opened before it may yet be
// reported, and never more than a bounded number do.
TEST(ModernLayout, DiagnosticsWaitOnlyForBlocksOpenBeforeThem) {
  Collect out;
  std::vector<Diagnostic> found;
  CollectDiagnostics diagnostics(found);
  ModernLayout layout(indent(2), out, &diagnostics);
  layout.feed("NEXT\nIF a THEN\nWEND\n");
  ASSERT_EQ(found.size(), 1u);  // the WEND waits: the IF may yet be left open
  EXPECT_EQ(found[0].line, 1);
  layout.feed("END IF\nLOOP\nDO\n");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[1].line, 3);
  EXPECT_EQ(found[2].line, 5);
  std::string faults;
  for (std::size_t i = 0; i <= OrderedDiagnostics::held_limit; ++i) faults += "WEND\n";
  layout.feed(faults);
  const std::size_t before_finish = found.size();
  EXPECT_GT(before_finish, 3u) << "every fault behind the open DO is held";
  layout.finish();
  ASSERT_EQ(found.size(), OrderedDiagnostics::held_limit + 5);
  // The DO, reported last, goes before the faults that still wait.
  EXPECT_EQ(found[before_finish].message, "DO without LOOP");
  EXPECT_TRUE(std::is_sorted(found.begin() + static_cast<std::ptrdiff_t>(before_finish), found.end(),
                             [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; }));
}

TEST(ModernLayout, PiecesOfAnySizeGiveTheSameOutput) {
  const std::string program =
      "10 IF a THEN\r\n20 x = 1 + _\r\n   2\r\n\r\n\r\n\r\n' quillmar: off\r\n  keep\r\n' quillmar: on\rDO\r"
      "PRINT \"_\": LOOP\nEND IF";
  for (const ModernOptions& options : {indent(2), indent(4)}) {
    const std::string whole = lay_out_modern(program, options);
    for (std::size_t piece = 1; piece <= 7; ++piece) {
      Collect out;
      ModernLayout layout(options, out, nullptr);
      for (std::size_t at = 0; at < program.size(); at += piece)
        layout.feed(std::string_view(program).substr(at, piece));
      layout.finish();
      EXPECT_EQ(undo_left_open(out.text, layout, options), whole) << "pieces of " << piece;
      // CR LF, LF and CR each end a line; the last one has no line end.
      EXPECT_EQ(layout.line_count(), 12) << "pieces of " << piece;
    }
  }
  for (const auto& [text, lines] : {std::pair<std::string, long>{"", 0}, {"\r", 1}, {"\r\n\n", 2}, {"x _", 1}}) {
    Collect out;
    ModernLayout layout(indent(2), out, nullptr);
    layout.feed(text);
    layout.finish();
    EXPECT_EQ(layout.line_count(), lines) << text;
  }
}

// A line whose end is not yet in the piece fed goes to the statement
// scanner, so pieces of one byte lay out every line from its tokens; whole,
// most block lines are settled from their bytes. Both must agree, on the
// output and the diagnostics, for the shapes where the bytes and the tokens
// could tell a statement apart.
TEST(ModernLayout, BlockLinesAgreeWithTheirTokens) {
  const std::string program =
      "DECLARE SUB s (a)\n"
      "DECLARE LIBRARY: DECLARE x LIBRARY\n"
      "END DECLARE: END DECLARE\n"
      "STATIC SUB s (a) STATIC\n"
      "  PRIVATE FUNCTION = 1: TYPE t AS LONG: TYPE u\n"
      "a AS LONG: END TYPE\n"
      "10 FOR i = 1 TO 3: FOR j = 1 TO 2: PRINT \"NEXT:\"\n"
      "lbl: NEXT j(1, 2), i ' two\n"
      "NEXT k\n"
      "SELECT CASE a: CASE 1: x = 1: CASE ELSE\n"
      "CASE ELSE REM : END SELECT\n"
      "x = 1 ELSE REM : END SELECT\n"
      "END SELECT: END: END 1\n"
      "DO WHILE a: LOOP UNTIL b: DO\n"
      "EXTERN \"C\": WITH w: END WITH\n"
      "IF a THEN ' block\n"
      "ELSE\n"
      "ELSE x = 1\n"
      "IF a THEN b: IF c THEN\n"
      "IF a = \" THEN\n"
      "IF a THEN ELSE $THEN\n"
      "CASE 1: IF a THEN\n"
      "IF a THEN 10 ELSE PRINT \"THEN FOR\": NEXT\n"
      "IF a THEN b: ELSE c\n"
      "IF a THEN #IF b\n"
      "IF a = 2THEN FOR i = 1 TO 2\n"
      "IF a = 2THEN\n"
      "IF a THEN x ELSE y: END IF\n"
      "x THEN REM \"m  \n"
      "$IF A THEN: #IFDEF B: $END IF: #ENDIF\n"
      "END SUB\n";
  for (KeywordCase letter_case : {KeywordCase::keep, KeywordCase::upper}) {
    ModernOptions options = indent(2);
    options.keywords = letter_case;
    std::vector<Diagnostic> whole_found;
    const std::string whole = lay_out_modern(program, options, &whole_found);
    Collect out;
    std::vector<Diagnostic> found;
    CollectDiagnostics diagnostics(found);
    ModernLayout layout(options, out, &diagnostics);
    for (char c : program) layout.feed(std::string_view(&c, 1));
    layout.finish();
    EXPECT_EQ(undo_left_open(out.text, layout, options), whole);
    ASSERT_EQ(found.size(), whole_found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].line, whole_found[i].line);
      EXPECT_EQ(found[i].first_column, whole_found[i].first_column);
      EXPECT_EQ(found[i].last_column, whole_found[i].last_column);
      EXPECT_EQ(found[i].message, whole_found[i].message);
    }
    EXPECT_FALSE(whole_found.empty());
  }
}

TEST(ModernLayout, GoesOnFromTheBlocksOfAnEarlierPart) {
  Collect first_part;
  ModernLayout first(indent(2), first_part, nullptr);
  first.feed("FOR i = 1 TO 2\nIF a THEN\n");
  const OpenBlocks blocks = first.blocks();
  Collect rest;
  ModernLayout second(indent(2), rest, nullptr, blocks);
  second.feed("x\nEND IF\nNEXT\n");
  second.finish();
  EXPECT_EQ(rest.text, "    x\n  END IF\nNEXT\n");
}

}  // namespace
}  // namespace quillmar
