// The command line: the same bytes as the dialogue for the same answers,
// messages only on standard error, and its usage errors.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dialogue/fixture_keys.h"
#include "dialogue/run_fixture.h"
#include "quillmar_version.h"
#include "support/corpus.h"
#include "support/run_binary.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

// One choice of options said in two ways. Both halves must mean the same, or the comparison of the
// two outputs fails for a reason that has nothing to do with the program.
struct AnswerSet {
  std::vector<std::string> answers;  // what the dialogue is told
  std::vector<std::string> flags;    // what the command line is told
};

// Every set of options the dialogue can express.
std::vector<AnswerSet> every_answer_set() {
  // Each numbering gives ten sets: four with a code case, two with -i, one that removes comments
  // and three that keep or recase them. That makes the 20 that expect_same_bytes insists on, so a
  // set added here changes that number too.
  std::vector<AnswerSet> sets;
  for (const char* numbering : {"n", "y"}) {
    std::vector<std::string> number_flag;
    if (std::string(numbering) == "y") number_flag.push_back("-n");
    // Adds -n on the turn of the loop that answers "y" to numbering, so the flags can't drift from
    // the answers.
    auto with = [&](std::vector<std::string> flags) {
      flags.insert(flags.end(), number_flag.begin(), number_flag.end());
      return flags;
    };
    for (const char* code_case : {"u", "l"}) {
      const std::string flag = std::string("-") + code_case;
      // The answers differ in number because they follow the questions: after u or l there is none
      // about initials, and a comment case is answered only where code case, initials and removal
      // were all declined.
      sets.push_back({{"", code_case, numbering, "n"}, with({flag})});
      sets.push_back({{"", code_case, numbering, "y"}, with({flag, "--comments", "remove"})});
    }
    sets.push_back({{"", "n", "y", numbering, "n"}, with({"-i"})});
    // Written with "=" here and as two arguments elsewhere, so both spellings are run.
    sets.push_back({{"", "n", "y", numbering, "y"}, with({"-i", "--comments=remove"})});
    sets.push_back({{"", "n", "n", numbering, "y"}, with({"--comments", "remove"})});
    for (const auto& [answer, word] : {std::pair{"n", "keep"}, {"u", "upper"}, {"l", "lower"}}) {
      sets.push_back({{"", "n", "n", numbering, "n", answer}, with({"--comments", word})});
    }
  }
  return sets;
}

using CommandLineFace = WholeRun;

// Takes the scratch folder and the ways to run the program from WholeRun, and adds the one
// comparison that both tests below share.
class SameBytesAsTheDialogue : public WholeRun {
 protected:
  // Every program under every answer set: once through the command line, all
  // files in one run, then each through the dialogue.
  void expect_same_bytes(const std::vector<fs::path>& programs) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      // Numbered names keep the copies apart even when two programs have the same file name, and
      // make the output names easy to work out.
      names.push_back("f" + std::to_string(i) + ".bas");
      fs::copy_file(programs[i], folder_.path() / names.back());
    }
    const std::vector<AnswerSet> sets = every_answer_set();
    // A fatal assertion returns from this function alone, not from the test that called it; code
    // added after a call would still run.
    ASSERT_EQ(sets.size(), 20u);
    for (const AnswerSet& set : sets) {
      // The style is named outright because a run without it can print to standard output, as the
      // modern run further down does, and would leave no derived file to read.
      std::vector<std::string> arguments = {"-q", "--style", "classic"};
      arguments.insert(arguments.end(), set.flags.begin(), set.flags.end());
      arguments.insert(arguments.end(), names.begin(), names.end());
      const ProgramResult cli = quillmar(arguments);
      ASSERT_EQ(cli.exit_status, 0) << cli.err;
      EXPECT_EQ(cli.out, "");
      EXPECT_EQ(cli.err, "");
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The derived name is the stem in capitals with .STR: f3.bas gives F3.STR.
        const std::string derived = "F" + std::to_string(i) + ".STR";
        const std::string from_cli = file(derived);
        // Each dialogue run writes to the same dialogue.out, so its bytes must be compared before
        // the next program's run.
        ASSERT_EQ(run(keys_for(names[i], "dialogue.out", set.answers)).status, 0);
        ASSERT_EQ(from_cli, file("dialogue.out"))
            << programs[i].filename() << " with " << ::testing::PrintToString(set.flags);
      }
    }
  }
};

TEST_F(SameBytesAsTheDialogue, ForTheLayoutFixture) { expect_same_bytes({fixture_program()}); }

TEST_F(SameBytesAsTheDialogue, ForEveryCorpusProgram) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  expect_same_bytes(corpus_programs());
}

TEST_F(CommandLineFace, StandardInputGivesTheSameBytesAsTheFile) {
  fs::copy_file(fixture_program(), folder_.path() / "prog.bas");
  // This run sets the reference: its PROG.STR is what the piped run and the --stdout run must
  // reproduce.
  const ProgramResult from_file = quillmar({"-v", "-u", "-n", "prog.bas"});
  ASSERT_EQ(from_file.exit_status, 0);
  EXPECT_EQ(from_file.out, "");
  const std::string laid_out = file("PROG.STR");
  EXPECT_EQ(from_file.err, "prog.bas -> PROG.STR: Lines Processed : 288\n");

  const ProgramResult piped = quillmar({"-u", "-n", "-"}, file("prog.bas"));
  ASSERT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.out, laid_out);
  EXPECT_EQ(piped.err, "") << "silent when all is well";
  // The line count goes to standard error even when the program comes from a pipe, so it can't mix
  // with the laid-out text on standard output.
  EXPECT_NE(quillmar({"--verbose", "-u", "-n", "-"}, file("prog.bas")).err.find("Lines Processed"), std::string::npos);

  // "-un" is "-u -n" in one argument and must give the same bytes.
  const ProgramResult to_stdout = quillmar({"-q", "-un", "--stdout", "prog.bas"});
  EXPECT_EQ(to_stdout.exit_status, 0);
  EXPECT_EQ(to_stdout.out, laid_out);
  EXPECT_EQ(to_stdout.err, "");
}

TEST_F(CommandLineFace, UsageErrorsSayWhatIsWrongInOneLine) {
  put("a.bas", "x\r\n");
  put("b.bas", "y\r\n");
  // Both files exist, so a case can fail only through its arguments: an unknown option, a missing
  // or wrong value, no file, or options and files that don't go together.
  const std::vector<std::vector<std::string>> cases = {
      {"-x", "a.bas"},
      {"--frobnicate", "a.bas"},
      {"-o", "out.txt", "a.bas", "b.bas"},
      {"-u"},
      {"--comments", "sideways", "a.bas"},
      {"--stdout", "a.bas", "b.bas"},
      {"a.bas", "-o"},
      {"--lsp", "a.bas"},
  };
  for (const auto& case_arguments : cases) {
    const ProgramResult result = quillmar(case_arguments);
    const std::string shown = ::testing::PrintToString(case_arguments);
    // Status 2 marks a usage error; a file that can't be processed gives 1.
    EXPECT_EQ(result.exit_status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << result.err;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
  }
  // Most cases name a.bas, so a missing A.STR shows that the arguments were refused before it was
  // laid out there.
  EXPECT_FALSE(exists("A.STR"));
}

TEST_F(CommandLineFace, AFailingFileDoesNotStopTheOthers) {
  put("a.bas", "for i = 1 to 2\r\nnext i\r\n");
  put("c.bas", "print 1\r\n");
  // b.bas is never created and stands in the middle, so C.STR proves that the run went on after
  // the failure.
  const ProgramResult result = quillmar({"--style", "classic", "a.bas", "b.bas", "c.bas"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "quillmar: b.bas: Unable To Open File (No such file or directory)\n");
  EXPECT_EQ(file("A.STR"), "    for i = 1 to 2\r\n    next i\r\n");
  EXPECT_EQ(file("C.STR"), "print 1\r\n");
  const ProgramResult told = quillmar({"--style", "classic", "-v", "a.bas", "b.bas", "c.bas"});
  EXPECT_EQ(told.exit_status, 1);
  EXPECT_EQ(told.err,
            "a.bas -> A.STR: Lines Processed : 2\n"
            "quillmar: b.bas: Unable To Open File (No such file or directory)\n"
            "c.bas -> C.STR: Lines Processed : 1\n");
  // Without a style the results go to standard output, joined in the order of the arguments with
  // nothing between them, and the messages show "-" as the output name.
  const ProgramResult modern = quillmar({"-v", "a.bas", "b.bas", "c.bas"});
  EXPECT_EQ(modern.out, "for i = 1 to 2\r\nnext i\r\nprint 1\r\n");
  EXPECT_EQ(modern.err,
            "a.bas -> -: Lines Processed : 2\n"
            "quillmar: b.bas: Unable To Open File (No such file or directory)\n"
            "c.bas -> -: Lines Processed : 1\n");
}

TEST_F(CommandLineFace, NeverEmptiesAnInput) {
  const std::string program = "print 1\r\n";
  put("prog.bas", program);
  put("DEFAULT.STR", "x\r\n");
  // The two names differ as text but reach one file, so comparing spellings would not be enough.
  // Opening that file for writing would empty it before it was read.
  const ProgramResult result = quillmar({"-o", "./prog.bas", "prog.bas"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "quillmar: prog.bas: Output File Is The Input File\n");
  EXPECT_EQ(file("prog.bas"), program);

  // No -o is needed to hit the input here: DEFAULT.STR is already in capitals with .STR, so the
  // name derived from it is itself.
  const ProgramResult derived = quillmar({"-q", "--style", "classic", "DEFAULT.STR"});
  EXPECT_EQ(derived.exit_status, 1);
  EXPECT_EQ(derived.err, "quillmar: DEFAULT.STR: Output File Is The Input File\n");
  EXPECT_EQ(file("DEFAULT.STR"), "x\r\n");
}

TEST(ParseCommand, SetsEachOptionOnItsOwn) {
  // "-uin" sets three options at once, and the checks below look at each one separately.
  const Command command = parse_command({"-uin", "--comments", "lower", "--quiet", "a.bas"});
  EXPECT_EQ(command.action, CommandAction::lay_out);
  const Options options = settle(command.choices).classic;
  EXPECT_EQ(options.code_case, CodeCase::upper);
  EXPECT_TRUE(options.capitalise_initials);
  EXPECT_TRUE(options.number_lines);
  EXPECT_EQ(options.comment_action, CommentAction::lower);
  EXPECT_EQ(command.verbosity, Verbosity::quiet);
  EXPECT_EQ(command.files, std::vector<std::string>{"a.bas"});
  // After "--" an argument is a file name even if it starts with a dash.
  EXPECT_EQ(parse_command({"--", "-u"}).files, std::vector<std::string>{"-u"});
  EXPECT_EQ(parse_command({"--output=x.txt", "a.bas"}).output_name, "x.txt");
  EXPECT_EQ(parse_command({"--help"}).action, CommandAction::help);
  EXPECT_EQ(parse_command({"--version"}).action, CommandAction::version);
}

TEST(Version, NamesTheVersionAndTheSourceBuilt) {
  const std::string text = version_text();
  // rfind with position 0 can match only at the start, so this is a test for a prefix.
  EXPECT_EQ(text.rfind("quillmar 2.1", 0), 0u) << text;
  if (!git_description.empty()) {
    EXPECT_NE(text.find(" (" + std::string(git_description) + ")"), std::string::npos) << text;
  }
  // Runs the built program itself, so that what --version prints is held to version_text and not
  // just the function to its own rule.
  const ProgramResult shown = run_binary({QUILLMAR_BINARY, "--version"}, "", ".");
  EXPECT_EQ(shown.exit_status, 0);
  EXPECT_EQ(shown.out, text);
}

}  // namespace
}  // namespace quillmar::testing
