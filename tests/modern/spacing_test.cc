// The spacing inside lines (spacing = normal): each rule with the cases that
// must change and those that must stay as they are, through the whole
// layout on both of its paths; and over every corpus program, that it is a
// fixed point, that it moves only blanks and tabs, and that every word
// stays the same word.

#include "modern/spacing.h"

#include <gtest/gtest.h>

#include <string>

#include "modern/modern_layout.h"
#include "modern/normal_form.h"
#include "support/corpus.h"
#include "support/temp_folder.h"

namespace quillmar {
namespace {

// Sets only the spacing and the keyword case and leaves the other settings at their defaults. That
// is why cases of several lines expect indented text: "total=1+ _\n2" comes out with four blanks
// before the 2.
ModernOptions normal_spacing(KeywordCase keywords = KeywordCase::keep) {
  ModernOptions options;
  options.spacing = Spacing::normal;
  options.keywords = keywords;
  return options;
}

// Gathers the output in one string. Each write appends, so the text is the same however many
// pieces the layout hands over.
class Collect : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Gives the layout the same bytes as lay_out_modern, but never more than one in a call. The text
// is read only after finish, when the layout has been told that no more input comes.
std::string lay_out_byte_by_byte(const std::string& text, const ModernOptions& options) {
  Collect out;
  ModernLayout layout(options, out, nullptr);
  // The view points at the loop's own copy of the byte, so it is good only until feed returns.
  for (char c : text) layout.feed(std::string_view(&c, 1));
  layout.finish();
  return out.text;
}

struct SpacingCase {
  const char* input;
  const char* expected;  // nullptr: the input as it stands
};

// The rule's name goes only into the failure messages; the cases alone decide what is tested.
struct SpacingRule {
  const char* rule;
  std::vector<SpacingCase> cases;
};

// Fed whole most lines are read from their bytes; fed a byte at a time they
// all go through the statement scanner: both must space them alike.
void expect_spacing(const SpacingRule& rule, const ModernOptions& options) {
  // Each case is checked three ways: whole, byte by byte, and with its expected text as the input.
  // The last shows that a spaced line is a fixed point. For a nullptr case expected equals input,
  // so the third check repeats the first.
  for (const SpacingCase& example : rule.cases) {
    // The table leaves out the last line end, and it is added to both sides here. A "\n" inside a
    // case only separates its own lines.
    const std::string input = std::string(example.input) + "\n";
    const std::string expected = std::string(example.expected != nullptr ? example.expected : example.input) + "\n";
    const std::string what = std::string(rule.rule) + ": " + example.input;
    EXPECT_EQ(lay_out_modern(input, options), expected) << what << ", fed whole";
    EXPECT_EQ(lay_out_byte_by_byte(input, options), expected) << what << ", fed a byte at a time";
    EXPECT_EQ(lay_out_modern(expected, options), expected) << what << ", laid out again";
  }
}

// Changed and unchanged cases stand side by side under each rule, so a rule that reaches too far
// fails as surely as one that does too little. A new exception needs its nullptr case here.
TEST(ModernSpacing, Rules) {
  // Neighbouring cases often turn on one detail. After a line number, PRINT"HI":GOTO10 has no
  // blank in its code and stays, while PRINT "x";a has one and is spaced; in 10 X=1 'set the only
  // blank stands before the comment and does not count. In a - -1 the first sign is binary and
  // keeps both blanks, the second is unary and touches its number. Draw -1 could be a subtraction
  // or a call with an argument, so its blanks stay.
  const SpacingRule rules[] = {
      {"one blank around a binary operator",
       {{"x=a+b*  (c-1)", "x = a + b * (c - 1)"},
        {"IF a<>b AND c>=d THEN x=1", "IF a <> b AND c >= d THEN x = 1"},
        {"x=a\\b^2 MOD 3", "x = a \\ b ^ 2 MOD 3"},
        {"x\t=\t1", "x = 1"},
        {"x=INT(RND*6)+1", "x = INT(RND * 6) + 1"},
        {"i+=1", "i += 1"},
        {"SELECT CASE k\nCASE IS>=5\nEND SELECT", "SELECT CASE k\n    CASE IS >= 5\nEND SELECT"}}},
      {"no blank after a unary sign",
       {{"x = - 1", "x = -1"},
        {"PRINT -x;- 2", "PRINT -x; -2"},
        {"FOR i=9 TO 1 STEP - 1", "FOR i = 9 TO 1 STEP -1"},
        {"y=a*-b", "y = a * -b"},
        {"z=f(-1)", "z = f(-1)"},
        {"-1", nullptr},
        {"a - -1", nullptr},
        {"x = -y ^ 2", nullptr}}},
      {"the blanks of a sign whose role is unclear stay",
       {{"Draw -1", nullptr}, {"LINE (0,0)-(9,9),,B", "LINE (0, 0)-(9, 9),, B"}, {"x=TAN -1", "x = TAN -1"}}},
      {"no blank before , and ; and one after",
       {{"CALL Draw (x ,y)", "CALL Draw(x, y)"},
        {"PRINT a ;b", "PRINT a; b"},
        {"PRINT a;", nullptr},
        {"PRINT a,", nullptr},
        {"LOCATE ,5", "LOCATE , 5"},
        {"PRINT a,,b", "PRINT a,, b"}}},
      {"none inside parentheses, none between a name and its (",
       {{"y = f( a, b )", "y = f(a, b)"},
        {"DIM a (10)", "DIM a(10)"},
        {"x = LEFT$ (a$, 1)+CHR$( 65 )", "x = LEFT$(a$, 1) + CHR$(65)"},
        {"x(1).y=2", "x(1).y = 2"},
        {"n = (a + b).length", nullptr}}},
      {"a keyword and ( keep one blank",
       {{"IF(a)THEN PRINT(x)", "IF (a) THEN PRINT (x)"},
        {"x = NOT(a)", "x = NOT (a)"},
        {"x = a AND(b)", "x = a AND (b)"}}},
      {"the parameters of a SUB keep the blanks before them",
       {{"SUB foo (a)", nullptr},
        {"SUB foo(a)", nullptr},
        {"DECLARE FUNCTION f% (x)", nullptr},
        {"OPERATOR + (a AS t) AS t", nullptr}}},
      {"one blank between a statement's keyword and what follows",
       {{"PRINT\"Total:\";t", "PRINT \"Total:\"; t"}, {"PRINT    x", "PRINT x"}, {"INPUT\"n\";n", "INPUT \"n\"; n"}}},
      {"`:` between statements",
       {{"a=1:b=2", "a = 1: b = 2"},
        {"x=1 :REM c", "x = 1: REM c"},
        {"top: x=1", "top: x = 1"},
        {"x :y", "x : y"},
        {"LPRINT :LPRINT", "LPRINT: LPRINT"}}},
      {"numbers and type suffixes are one token",
       {{"a$=b$+\"x\"", "a$ = b$ + \"x\""},
        {"n%=10!*x#", "n% = 10! * x#"},
        {"x=&H1F+1.5E+3", "x = &H1F + 1.5E+3"},
        {"y=1E-3", "y = 1E-3"},
        {"x = &H1F", nullptr},
        {"y = 1D-3 - .5", nullptr}}},
      {"words never run together or apart",
       {{"PRINTX", nullptr}, {"PRINTX=1", "PRINTX = 1"}, {"GOTO10", nullptr}, {"PRINT#1,x", "PRINT#1, x"}}},
      {"a crunched line stays as it is",
       {{"FORI=1TO9", nullptr},
        {"IF x THEN 20ELSE 30", nullptr},
        {"10 PRINT\"HI\":GOTO10", nullptr},
        {"10 X=1 'set", nullptr},
        {"10 PRINT \"x\";a", "10 PRINT \"x\"; a"}}},
      {"strings, comments, DATA and letter ranges stay as they are",
       {{"a$=\"x  y\"", "a$ = \"x  y\""},
        {"' x=1", nullptr},
        {"x=1 ' a=b+c", "x = 1 ' a=b+c"},
        {"REM x=1", nullptr},
        {"?x THEN REM a=b+c", nullptr},
        {"DATA a ,b", nullptr},
        {"DATA a ,b:x=1", "DATA a ,b: x = 1"},
        {"PRINT \"a\"\"b\"", nullptr},
        {"DEFINT A-Z", nullptr}}},
      {"metacommands and the preprocessor stay as they are",
       {{"#define f (x) x*2", nullptr}, {"$CONSOLE:ONLY", nullptr}}},
      {"a continuation keeps one blank before its _",
       {{"total=1+ _\n2", "total = 1 + _\n    2"},
        {"PRINT a,_\nb", "PRINT a, _\n    b"},
        {"x = f(a,  _ ' why\nb)", "x = f(a, _ ' why\n    b)"},
        {"DATA 1 ,2, _\n3 ,4", "DATA 1 ,2, _\n    3 ,4"}}},
      {"what follows REM anywhere in a line is left as it is",
       {{"10 GOSUB 90 REM  the  total", "10 GOSUB 90 REM  the  total"}, {"1 2 REM  D", nullptr}}},
      {"a _ glued to a word stays with it",
       {{"IF a AND_\nb THEN x=1", "IF a AND_\n    b THEN x = 1"}, {"AND_", nullptr}, {"x = 1&_\n2", "x = 1&_\n    2"}}},
  };
  // The keywords keep their case here, so every difference between input and expected text comes
  // from the layout's blanks and indentation.
  for (const SpacingRule& rule : rules) expect_spacing(rule, normal_spacing());
}

// Runs both changes in one layout, since the spacing must know a keyword in whatever case it was
// typed. In if(a)then the IF gets a blank before its parenthesis, while left$ becomes LEFT$ and
// stays joined to its own. The items of data a ,b keep both their case and their blanks; only the
// keyword changes.
TEST(ModernSpacing, KeywordCaseGoesWithIt) {
  const SpacingRule rule{"keywords in capitals, spaced",
                         {{"print\"x\";a", "PRINT \"x\"; a"},
                          {"data a ,b:print  x", "DATA a ,b: PRINT x"},
                          {"if(a)then x=left$(b$,1)", "IF (a) THEN x = LEFT$(b$, 1)"}}};
  expect_spacing(rule, normal_spacing(KeywordCase::upper));
}

TEST(ModernSpacing, KeepChangesNothingInsideLines) {
  // Each line breaks a rule that normal spacing would mend: missing blanks, a run of them, a blank
  // before a parenthesis or a comma. With default options the text must come back byte for byte.
  const std::string text = "x=a+b*  (c-1)\nPRINT\"Total:\";t\nCALL Draw (x ,y)\n";
  EXPECT_EQ(lay_out_modern(text, ModernOptions{}), text);
}

// Over every corpus program: spaced once, spacing again changes nothing;
// with the blanks and tabs outside strings and comments taken away the
// program is the same bytes; and its words are the same words in the same
// order.
TEST(ModernSpacing, CorpusProgramsKeepTheirCodeAndWords) {
  // Without the corpus the test ends here as skipped, so the count at the end is never compared
  // with an empty list.
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  struct Setting {
    const char* name;
    ModernOptions options;
  };
  // The second setting joins tabs and capitals to the spacing, so that the three are also tried
  // together over whole programs.
  ModernOptions tabs_upper = normal_spacing(KeywordCase::upper);
  tabs_upper.indent_with_tabs = true;
  const Setting settings[] = {{"normal", normal_spacing()}, {"normal, tabs, upper", tabs_upper}};
  // Counts pairs of program and setting, so a program can add two. With 10 programs the count can
  // reach 20 and must be at least 11, which one setting alone could not give.
  std::size_t changed = 0;
  for (const auto& path : testing::corpus_programs()) {
    const std::string text = testing::read_file(path);
    for (const Setting& setting : settings) {
      const std::string what = path.filename().string() + ", " + setting.name;
      const std::string once = lay_out_modern(text, setting.options);
      EXPECT_EQ(lay_out_modern(once, setting.options), once) << what << ": a second layout changes it";
      ModernOptions kept = setting.options;
      // This second layout differs from the first in its spacing alone, so whatever sets the two
      // results apart was done by the spacing and not by indentation or capitals.
      kept.spacing = Spacing::keep;
      const std::string unspaced = lay_out_modern(text, kept);
      if (unspaced != once) ++changed;
      EXPECT_EQ(code_without_blanks(once), code_without_blanks(unspaced)) << what << ": more than blanks changed";
      const bool recased = setting.options.keywords != KeywordCase::keep;
      // With capitals the keywords no longer have the source's bytes, so only the comparison with
      // the unspaced layout, which has the same capitals, can hold. When the case is kept, the
      // result is also held against the source itself.
      if (!recased) {
        EXPECT_EQ(code_without_blanks(once), code_without_blanks(text)) << what << ": more than blanks changed";
      }
      // Comparing bytes without blanks cannot see a lost word boundary: GOTO 10 and GOTO10 are
      // then the same. The list of words tells them apart.
      EXPECT_EQ(words_of(once, recased), words_of(text, recased)) << what << ": a word was joined or split";
    }
  }
  // A spacing that changed no program would pass all of the above.
  EXPECT_GT(changed, testing::corpus_programs().size());
}

}  // namespace
}  // namespace quillmar
