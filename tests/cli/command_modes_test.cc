// The formatter's modes end to end: the modern style, --check, --diff,
// --write, folders, settings from .editorconfig and the usage errors, each
// run as the real program in a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/sanitized_build.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

const std::string loop_lf = "for i = 1 to 3\nprint i\nnext i\n";
const std::string loop_laid_out = "for i = 1 to 3\n    print i\nnext i\n";

// The flags of one run and the modern layout it must write.
struct FlagsCase {
  std::vector<std::string> flags;
  std::string expected;
};

class CommandModes : public ScratchRun {
 protected:
  // Lays `program` out in the modern style with the flags of each case, to
  // standard output, which must be the case's layout and nothing else.
  void expect_modern_layouts(const std::string& program, const std::vector<FlagsCase>& cases) const {
    put("p.bas", program);
    for (const FlagsCase& c : cases) {
      std::vector<std::string> arguments = {"--style", "modern", "-q", "--stdout", "p.bas"};
      arguments.insert(arguments.begin(), c.flags.begin(), c.flags.end());
      const ProgramResult result = quillmar(arguments);
      const std::string shown = ::testing::PrintToString(c.flags);
      EXPECT_EQ(result.exit_status, 0) << shown << result.err;
      EXPECT_EQ(result.out, c.expected) << shown;
      EXPECT_EQ(result.err, "") << shown;
    }
  }
  // Puts the modification time of `name` far back, so that a rewrite shows.
  void age(const std::string& name) const {
    const struct timespec times[2] = {{946684800, 0}, {946684800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_.path() / name).c_str(), times, 0), 0);
  }
  long modified(const std::string& name) const {
    struct stat info;
    EXPECT_EQ(::stat((folder_.path() / name).c_str(), &info), 0);
    return static_cast<long>(info.st_mtim.tv_sec);
  }
};

TEST_F(CommandModes, TheModernStyleFollowsItsFlags) {
  const std::string program = "SELECT CASE x\r\ncase 1\r\nprint \"a\"\r\n\r\n\r\n\r\nend select\r\n";
  const std::vector<FlagsCase> cases = {
      {{}, "SELECT CASE x\r\n    case 1\r\n        print \"a\"\r\n\r\n\r\nend select\r\n"},
      {{"--indent", "2", "--line-ends", "lf"}, "SELECT CASE x\n  case 1\n    print \"a\"\n\n\nend select\n"},
      {{"--indent", "tab", "--blank-lines", "0"}, "SELECT CASE x\r\n\tcase 1\r\n\t\tprint \"a\"\r\nend select\r\n"},
      {{"--indent-case", "no", "--keywords", "title"},
       "Select Case x\r\nCase 1\r\n    Print \"a\"\r\n\r\n\r\nEnd Select\r\n"},
      {{"-u", "--blank-lines", "1"}, "SELECT CASE x\r\n    CASE 1\r\n        PRINT \"a\"\r\n\r\nEND SELECT\r\n"},
      {{"-l", "--keywords", "lower"}, "select case x\r\n    case 1\r\n        print \"a\"\r\n\r\n\r\nend select\r\n"},
  };
  expect_modern_layouts(program, cases);
}

TEST_F(CommandModes, IndentSubPutsProcedureBodiesAtTheirOwnLevel) {
  const std::string program = "SUB s\nIF a THEN\nx\nEND IF\nEND SUB\n";
  const std::vector<FlagsCase> cases = {
      {{}, "SUB s\n    IF a THEN\n        x\n    END IF\nEND SUB\n"},
      {{"--indent-sub", "yes"}, "SUB s\n    IF a THEN\n        x\n    END IF\nEND SUB\n"},
      {{"--indent-sub", "no"}, "SUB s\nIF a THEN\n    x\nEND IF\nEND SUB\n"},
      {{"--indent-sub", "no", "--continuation", "align"}, "SUB s\nIF a THEN\n    x\nEND IF\nEND SUB\n"},
  };
  expect_modern_layouts(program, cases);
}

TEST_F(CommandModes, TheModernStyleKeepsEveryByteAndReportsStructureOnStandardError) {
  // A NUL, byte 26 in the middle, bytes from 128 up and a line far past 255 bytes.
  const std::string long_line = "print \"" + std::string(1000, 'x') + "\"";
  const std::string input = std::string(
                                "for i = 1 to 2\nprint \"a\0b\x1a"
                                "c\xe9\"\n",
                                30) +
                            long_line + "\nnext\nnext j\n";
  const std::string expected = std::string(
                                   "for i = 1 to 2\n    print \"a\0b\x1a"
                                   "c\xe9\"\n",
                                   34) +
                               "    " + long_line + "\nnext\nnext j\n";
  put("odd.bas", input);
  const ProgramResult named = quillmar({"--style", "modern", "odd.bas"});
  EXPECT_EQ(named.exit_status, 0) << "a fault of structure does not fail the run";
  EXPECT_EQ(named.err, "odd.bas:5:1: warning: NEXT without FOR\n");
  EXPECT_EQ(named.out, expected) << "the modern style prints a named file";
  EXPECT_FALSE(exists("ODD.STR"));
  const ProgramResult derived = quillmar({"--style", "modern", "-q", "-o", "ODD.STR", "odd.bas"});
  EXPECT_EQ(derived.exit_status, 0);
  EXPECT_EQ(file("ODD.STR"), expected);
  const ProgramResult piped = quillmar({"--style", "modern", "-q", "-", "--stdin-filename", "in/editor.bas"}, input);
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.out, expected);
  EXPECT_EQ(piped.err, "in/editor.bas:5:1: warning: NEXT without FOR\n");
}

TEST_F(CommandModes, TheModernStyleKeepsAStringsBlanksAndTheEndOfFileMark) {
  const std::string input = "10 PRINT \"ABC   \r\n20 PRINT \"DEF\"   \r\n\x1a";
  put("open.bas", input);
  const ProgramResult result = quillmar({"--style", "modern", "-q", "--stdout", "open.bas"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "10 PRINT \"ABC   \r\n20 PRINT \"DEF\"\r\n\x1a");
}

TEST_F(CommandModes, StructureFaultsComeInLineOrder) {
  // The DO is found left open at END SUB, after the WEND below it.
  put("order.bas", "NEXT\nSUB s\nDO\nWEND\nEND SUB\nIF a THEN\n");
  const ProgramResult result = quillmar({"--style", "modern", "-q", "--stdout", "order.bas"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err,
            "order.bas:1:1: warning: NEXT without FOR\norder.bas:3:1: warning: DO without LOOP\n"
            "order.bas:4:1: warning: WEND without WHILE\norder.bas:6:1: warning: IF without END IF\n");
}

// What a run chooses when nothing says which style: the modern style, to
// standard output; a flag that only the classic style has chooses it, and
// with it the output name beside the input.
TEST_F(CommandModes, TheStyleIsModernUnlessAClassicFlagOrSettingSaysOtherwise) {
  put("a.bas", loop_lf);
  put("b.bas", "print 2\n");
  const ProgramResult plain = quillmar({"-q", "a.bas", "b.bas"});
  EXPECT_EQ(plain.exit_status, 0) << plain.err;
  EXPECT_EQ(plain.out, loop_laid_out + "print 2\n") << "each file in turn, as other formatters print them";
  EXPECT_FALSE(exists("A.STR"));
  EXPECT_EQ(quillmar({"-q", "-u", "a.bas"}).out, "FOR i = 1 TO 3\n    PRINT i\nNEXT i\n") << "-u is the keywords";

  struct Case {
    std::vector<std::string> arguments;
    std::string a_str;  // what A.STR then holds
  };
  const std::string classic = "    for i = 1 to 3\r\n        print i\r\n    next i\r\n";
  const std::vector<Case> cases = {
      {{"--style", "classic", "a.bas"}, classic},
      {{"-n", "a.bas"}, "[ 1]       for i = 1 to 3\r\n[ 2]           print i\r\n[ 3]       next i\r\n"},
      {{"-i", "a.bas"}, "    For I = 1 To 3\r\n        Print I\r\n    Next I\r\n"},
      {{"--comments", "upper", "-u", "a.bas"}, "    FOR I = 1 TO 3\r\n        PRINT I\r\n    NEXT I\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "-q");
    const ProgramResult result = quillmar(arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.exit_status, 0) << shown << result.err;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(file("A.STR"), c.a_str) << shown;
    fs::remove(at("A.STR"));
  }

  // A setting's style wins over what a classic flag implies.
  put("m/.editorconfig", "[*]\nquillmar_style = modern\n");
  put("m/a.bas", loop_lf);
  const ProgramResult refused = quillmar({"-q", "-n", "m/a.bas"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_NE(refused.err.find("-n is a step of the classic style"), std::string::npos) << refused.err;
  put("c/.editorconfig", "[*]\nquillmar_style = classic\n");
  put("c/a.bas", loop_lf);
  EXPECT_EQ(quillmar({"-q", "c/a.bas"}).out, "");
  EXPECT_EQ(file("c/A.STR"), classic);
}

// Nothing is said of a file that went well, in any mode, unless -v asks;
// a fault of structure is a warning with its column, as compilers write them.
TEST_F(CommandModes, SilentWhenAllIsWellAndTellsEachFileWithVerbose) {
  put("messy.bas", loop_lf);
  put("tidy.bas", loop_laid_out);
  put("fault.bas", "print 1\nx = 2: next\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string err;  // with -v; without it, only the warning
  };
  const std::string warning = "fault.bas:2:8: warning: NEXT without FOR\n";
  const std::vector<Case> cases = {
      {{"--check", "tidy.bas", "fault.bas"}, warning},
      {{"--diff", "tidy.bas", "fault.bas"}, warning},
      {{"tidy.bas", "fault.bas"},
       "tidy.bas -> -: Lines Processed : 3\n" + warning + "fault.bas -> -: Lines Processed : 2\n"},
      {{"-w", "tidy.bas", "messy.bas", "fault.bas"},
       "tidy.bas: unchanged\nmessy.bas -> messy.bas: Lines Processed : 3\n" + warning + "fault.bas: unchanged\n"},
  };
  for (const Case& c : cases) {
    for (const bool verbose : {false, true}) {
      put("messy.bas", loop_lf);
      put("fault.bas", "print 1\nx = 2: next\n");
      std::vector<std::string> arguments = c.arguments;
      if (verbose) arguments.insert(arguments.begin(), "-v");
      const ProgramResult result = quillmar(arguments);
      const std::string shown = ::testing::PrintToString(arguments);
      EXPECT_EQ(result.err, verbose ? c.err : warning) << shown;
    }
  }
  EXPECT_EQ(file("messy.bas"), loop_laid_out);
  // -q is still taken, and says as little as the default.
  const ProgramResult quiet = quillmar({"-q", "--check", "fault.bas"});
  EXPECT_EQ(quiet.err, warning);
  EXPECT_EQ(quillmar({"-q", "-v", "tidy.bas"}).exit_status, 2) << "-q and -v contradict each other";
}

// Text as a terminal shows it: each run of one colour as {CODE:text}, plain
// text bare, however the escape sequences that make it are split.
std::string as_shown(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> runs;
  std::string color;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\x1b' && at + 1 < text.size() && text[at + 1] == '[') {
      const std::size_t end = text.find('m', at);
      color = text.substr(at + 2, end - at - 2);
      at = end;
      continue;
    }
    if (runs.empty() || runs.back().first != color) runs.emplace_back(color, "");
    runs.back().second += text[at];
  }
  std::string shown;
  for (const auto& [code, bytes] : runs) shown += code.empty() ? bytes : "{" + code + ":" + bytes + "}";
  return shown;
}

// --color: the colours git itself gives the same change, on a terminal (a
// pty through script) unless NO_COLOR is set, always or never when told.
TEST_F(CommandModes, DiffColoursAreGitsOnATerminalOrWhenAsked) {
  if (shell("command -v git && command -v script").exit_status != 0) {
    GTEST_SKIP() << "needs Debian's git and util-linux's script";
  }
  // Numbered lines, so that git adds no function name to its hunk heads.
  const std::string program = "10 FOR i = 1 TO 3\n20 PRINT i\n30 NEXT i\n40 PRINT \"done\"\n";
  put("f.bas", program);
  const std::vector<std::string> environment = {"HOME=" + folder_.path().string(), "GIT_CONFIG_NOSYSTEM=1"};
  const ProgramResult colored = quillmar({"--color", "always", "--diff", "f.bas"});
  EXPECT_EQ(colored.exit_status, 1);
  const ProgramResult plain = quillmar({"--color", "never", "--diff", "f.bas"});
  EXPECT_EQ(plain.out, quillmar({"--diff", "f.bas"}).out) << "no terminal: no colour";
  EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);

  ASSERT_EQ(shell("git init -q && git add f.bas && git -c user.name=t -c user.email=t@example.org commit -qm f && "
                  "\"$Q\" -w f.bas",
                  "", environment)
                .exit_status,
            0);
  const ProgramResult git = shell("git -c color.diff=always diff f.bas", "", environment);
  ASSERT_EQ(git.exit_status, 0) << git.err;
  // git's own two lines first (diff --git, index), then what ours shows:
  // git ends and starts colours more often, to the same effect.
  std::string from_git = git.out;
  for (int line = 0; line < 2; ++line) from_git.erase(0, from_git.find('\n') + 1);
  EXPECT_EQ(as_shown(colored.out), as_shown(from_git)) << colored.out;
  EXPECT_NE(as_shown(colored.out).find("{31:-20 PRINT i}"), std::string::npos) << as_shown(colored.out);
  ASSERT_EQ(shell("git checkout -q f.bas", "", environment).exit_status, 0);

  // On a terminal: the colours, unless NO_COLOR turns them off.
  const ProgramResult terminal = shell("script -qec \"\\\"$Q\\\" --diff f.bas\" /dev/null", "", environment);
  EXPECT_NE(terminal.out.find("\x1b[31m-20 PRINT i\x1b[m"), std::string::npos) << terminal.out;
  std::vector<std::string> no_color = environment;
  no_color.push_back("NO_COLOR=1");
  const ProgramResult turned_off = shell("script -qec \"\\\"$Q\\\" --diff f.bas\" /dev/null", "", no_color);
  EXPECT_NE(turned_off.out.find("-20 PRINT i"), std::string::npos) << turned_off.out;
  EXPECT_EQ(turned_off.out.find('\x1b'), std::string::npos) << turned_off.out;
  const ProgramResult forced = shell("script -qec \"\\\"$Q\\\" --color always --diff f.bas\" /dev/null", "", no_color);
  EXPECT_NE(forced.out.find("\x1b[32m+20     PRINT i"), std::string::npos) << "always wins over NO_COLOR";
}

// --lines lays out only the lines asked for, at the level their blocks give
// them, in every mode; the rest of the file is left byte for byte.
TEST_F(CommandModes, LinesLaysOutOnlyTheLinesAskedFor) {
  const std::string program = "sub a\nfor i = 1 to 2\nprint i\n  x = 1\nnext i\nend sub\n";
  put("p.bas", program);
  struct Case {
    std::vector<std::string> lines;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"3:3"}, "sub a\nfor i = 1 to 2\n        print i\n  x = 1\nnext i\nend sub\n"},
      {{"2:2", "4:5"}, "sub a\n    for i = 1 to 2\nprint i\n        x = 1\n    next i\nend sub\n"},
      {{"3:4", "2:3"}, "sub a\n    for i = 1 to 2\n        print i\n        x = 1\nnext i\nend sub\n"},
      {{"6:100"}, program},
      {{"9:12"}, program},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments;
    for (const std::string& range : c.lines) arguments.insert(arguments.end(), {"--lines", range});
    arguments.push_back("p.bas");
    const ProgramResult result = quillmar(arguments);
    const std::string shown = ::testing::PrintToString(c.lines);
    EXPECT_EQ(result.exit_status, 0) << shown << result.err;
    EXPECT_EQ(result.out, c.out) << shown;
  }
  // --check and --diff compare only the lines asked for; -w writes only them.
  EXPECT_EQ(quillmar({"--check", "--lines", "1:1", "p.bas"}).exit_status, 0);
  EXPECT_EQ(quillmar({"--check", "--lines", "3:3", "p.bas"}).out, "p.bas\n");
  const ProgramResult diff = quillmar({"--diff", "--lines", "4:4", "p.bas"});
  EXPECT_NE(diff.out.find("-  x = 1\n+        x = 1\n"), std::string::npos) << diff.out;
  EXPECT_EQ(diff.out.find("+    for"), std::string::npos) << diff.out;
  ASSERT_EQ(quillmar({"-w", "--lines", "3:3", "p.bas"}).exit_status, 0);
  EXPECT_EQ(file("p.bas"), cases[0].out);
  // The classic style: the range as a whole, its lines ended in CR LF.
  put("p.bas", program);
  ASSERT_EQ(quillmar({"--style", "classic", "--lines", "3:3", "-o", "c.str", "p.bas"}).exit_status, 0);
  EXPECT_EQ(file("c.str"), "sub a\nfor i = 1 to 2\n         print i\r\n  x = 1\nnext i\nend sub\n");
  // Standard input takes it too.
  EXPECT_EQ(quillmar({"--lines", "3:3", "-"}, program).out, cases[0].out);
}

// Many files on many threads: the names, diffs, warnings and messages come
// out exactly as on one core, and the files are written alike.
TEST_F(CommandModes, AllCoresGiveWhatOneCoreGives) {
  std::vector<fs::path> programs = corpus_programs();
  programs.push_back(fixture_program());
  // A tree of folders, each with every program, one already laid out and
  // one with a fault of structure; one file fails for its settings. Without
  // the corpus more folders make up the many files.
  const int folders = programs.size() > 10 ? 4 : 16;
  for (int folder = 0; folder < folders; ++folder) {
    const std::string base = "tree/f" + std::to_string(folder) + "/";
    for (std::size_t i = 0; i < programs.size(); ++i) {
      put(base + "p" + std::to_string(i) + ".bas", read_file(programs[i]));
    }
    put(base + "tidy.bas", loop_laid_out);
    put(base + "fault.bas", "x = 2: next\n");
  }
  put("tree/f2/bad/.editorconfig", "[*]\nquillmar_keywords = shouty\n");
  put("tree/f2/bad/b.bas", loop_lf);
  ASSERT_EQ(shell("cp -R tree one && cp -R tree many").exit_status, 0);
  for (const std::vector<std::string>& mode : {std::vector<std::string>{"--check"}, {"--diff"}, {"-v", "--diff"}}) {
    std::vector<std::string> one = {"-j", "1"}, many = {"-j", "8"};
    for (auto* arguments : {&one, &many}) {
      arguments->insert(arguments->end(), mode.begin(), mode.end());
      arguments->push_back("tree");
    }
    const ProgramResult on_one = quillmar(one);
    const ProgramResult on_many = quillmar(many);
    const std::string shown = ::testing::PrintToString(mode);
    EXPECT_EQ(on_one.exit_status, 1) << shown;
    EXPECT_EQ(on_many.exit_status, on_one.exit_status) << shown;
    EXPECT_EQ(on_many.out, on_one.out) << shown;
    EXPECT_EQ(on_many.err, on_one.err) << shown;
    EXPECT_NE(on_one.err.find("warning: NEXT without FOR"), std::string::npos) << shown << on_one.err;
    EXPECT_NE(on_one.err.find("shouty"), std::string::npos) << shown;
  }
  const ProgramResult written_one = quillmar({"-j", "1", "-v", "-w", "one"});
  const ProgramResult written_many = quillmar({"-j", "8", "-v", "-w", "many"});
  std::string expected_err = written_one.err;
  for (std::size_t at; (at = expected_err.find("one/")) != std::string::npos;) expected_err.replace(at, 4, "many/");
  EXPECT_EQ(written_many.err, expected_err);
  EXPECT_EQ(written_many.exit_status, written_one.exit_status);
  std::map<std::string, std::string> after_one, after_many;
  for (const auto& [name, bytes] : contents()) {
    if (name.rfind("one/", 0) == 0) after_one[name.substr(4)] = bytes;
    if (name.rfind("many/", 0) == 0) after_many[name.substr(5)] = bytes;
  }
  EXPECT_EQ(after_many, after_one);
  EXPECT_GT(after_one.size(), 40u);
}

// --check and -w read a small file once and compare its layout with the
// bytes in memory, and compare a large one with a second reading: either
// way the answers are those of the layout itself, as --stdout gives it.
TEST_F(CommandModes, SmallAndLargeFilesAreComparedAlike) {
  struct Case {
    std::string name;
    std::string unit;  // the file is this, or this repeated past a megabyte
  };
  const std::vector<Case> cases = {
      {"laid out already", loop_laid_out},
      {"indented anew", loop_lf},
      {"layout a prefix of the input", loop_laid_out + "\n\n\n\n\n\n"},
      {"input a prefix of the layout", "if a then\nb\nend if"},
      {"a fault of structure", "x = 2: next\n" + loop_laid_out},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    for (const bool large : {false, true}) {
      std::string text = c.unit;
      while (large && !c.unit.empty() && text.size() <= (std::size_t{1} << 20) + 4096) text += c.unit;
      const std::string shown = c.name + (large ? ", large" : ", small");
      put("f.bas", text);
      const ProgramResult laid = quillmar({"--stdout", "f.bas"});
      ASSERT_EQ(laid.exit_status, 0) << shown;
      const bool differs = laid.out != text;
      const ProgramResult check = quillmar({"--check", "f.bas"});
      EXPECT_EQ(check.exit_status, differs ? 1 : 0) << shown;
      EXPECT_EQ(check.out, differs ? "f.bas\n" : "") << shown;
      EXPECT_EQ(check.err, laid.err) << shown;
      const ProgramResult written = quillmar({"-w", "f.bas"});
      EXPECT_EQ(written.exit_status, 0) << shown << written.err.substr(0, 300);
      EXPECT_EQ(written.err, laid.err) << shown;
      EXPECT_TRUE(file("f.bas") == laid.out) << shown;
    }
  }
  // The classic reader in place refuses a line it would cut, either way.
  const std::string long_line = "print \"" + std::string(40000, 'x') + "\"\r\n";
  for (const bool large : {false, true}) {
    std::string text = long_line;
    while (large && text.size() <= (std::size_t{1} << 20) + 4096) text += long_line;
    put("c.bas", text);
    for (const char* mode : {"--check", "-w"}) {
      const ProgramResult result = quillmar({"--style", "classic", mode, "c.bas"});
      const std::string shown = std::string(mode) + (large ? ", large" : ", small");
      EXPECT_EQ(result.exit_status, 1) << shown;
      EXPECT_EQ(result.err.rfind("quillmar: c.bas: ", 0), 0u) << shown << result.err;
      EXPECT_TRUE(file("c.bas") == text) << shown;
    }
  }
}

// Plain runs of many files lay them out side by side too: what goes to
// standard output, the warnings and the messages come in the order of one
// core, and a file whose settings give the classic style still gets its
// NAME.STR beside it, written in its turn.
TEST_F(CommandModes, PlainRunsOfManyFilesGiveWhatOneCoreGives) {
  std::vector<fs::path> programs = corpus_programs();
  programs.push_back(fixture_program());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < programs.size() || names.size() < 40; ++i) {
    const std::string name = (i % 5 == 3 ? "old/p" : "p") + std::to_string(i) + ".bas";
    put(name, i < programs.size() ? read_file(programs[i]) : loop_lf + std::string(i, '\n') + "x = 1: next\n");
    names.push_back(name);
  }
  put("old/.editorconfig", "[*]\nquillmar_style = classic\n");
  names.insert(names.begin() + 7, "missing.bas");
  for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"-v"}, {"--keywords", "upper"}}) {
    std::vector<std::string> one = {"-j", "1"}, many = {"-j", "8"};
    for (auto* arguments : {&one, &many}) {
      arguments->insert(arguments->end(), mode.begin(), mode.end());
      arguments->insert(arguments->end(), names.begin(), names.end());
    }
    const std::string shown = ::testing::PrintToString(mode);
    ASSERT_EQ(shell("rm -f old/*.STR").exit_status, 0);
    const ProgramResult on_one = quillmar(one);
    std::map<std::string, std::string> written_one = contents();
    ASSERT_EQ(shell("rm -f old/*.STR").exit_status, 0);
    const ProgramResult on_many = quillmar(many);
    EXPECT_EQ(on_one.exit_status, 1) << shown;  // the missing file
    EXPECT_EQ(on_many.exit_status, on_one.exit_status) << shown;
    EXPECT_TRUE(on_many.out == on_one.out) << shown;
    EXPECT_EQ(on_many.err, on_one.err) << shown;
    EXPECT_EQ(contents(), written_one) << shown;
    EXPECT_NE(on_one.err.find("missing.bas"), std::string::npos) << shown;
    EXPECT_NE(on_one.err.find("warning: NEXT without FOR"), std::string::npos) << shown;
    EXPECT_EQ(written_one.count("old/P3.STR"), mode.empty() || mode[0] == "-v" ? 1u : 0u) << shown;
  }
}

// Standard output that cannot be written fails the same way on every core:
// a list of --check silently (the run fails), a diff as the failure of its file.
TEST_F(CommandModes, AClosedStandardOutputFailsAlikeOnOneCoreAndMany) {
  for (const char* name : {"x.bas", "y.bas", "z.bas"}) put(name, loop_lf);
  for (const char* mode : {"--check", "--diff"}) {
    const std::string run = std::string(" ") + mode + " x.bas y.bas z.bas 2> err >&-; s=$?; cat err; exit $s";
    const ProgramResult one = shell("\"$Q\" -j 1" + run);
    const ProgramResult many = shell("\"$Q\" -j 3" + run);
    std::string failures;
    for (const char* name : {"x.bas", "y.bas", "z.bas"}) {
      failures += "quillmar: " + std::string(name) + ": File System Error (Bad file descriptor)\n";
    }
    EXPECT_EQ(one.out, mode == std::string("--check") ? "" : failures) << mode;
    EXPECT_EQ(one.exit_status, 1) << mode;
    EXPECT_EQ(many.exit_status, one.exit_status) << mode;
    EXPECT_EQ(many.out, one.out) << mode;
  }
}

TEST_F(CommandModes, UsageErrorsNameWhatContradicts) {
  put("a.bas", loop_lf);
  fs::create_directories(folder_.path() / "src");
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // each appears in the message
  };
  const std::vector<Case> cases = {
      {{"--style", "modern", "-i", "a.bas"}, {"-i", "--style modern"}},
      {{"--style", "modern", "-n", "a.bas"}, {"-n", "--style modern"}},
      {{"--style", "modern", "--comments", "keep", "a.bas"}, {"--comments", "--style modern"}},
      {{"--style", "classic", "--indent", "2", "a.bas"}, {"--indent", "--style classic"}},
      {{"-i", "--indent", "2", "a.bas"}, {"-i", "--indent"}},
      {{"--keywords", "upper", "--comments", "remove", "a.bas"}, {"--comments", "--keywords"}},
      {{"-u", "-l", "a.bas"}, {"--upper", "--lower"}},
      {{"-u", "--keywords", "lower", "a.bas"}, {"-u", "--keywords lower"}},
      {{"--comments", "keep", "--comments", "remove", "a.bas"}, {"--comments keep", "--comments remove"}},
      {{"--write", "--check", "a.bas"}, {"--write", "--check"}},
      {{"--check", "--diff", "a.bas"}, {"--check", "--diff"}},
      {{"-w", "-o", "x.bas", "a.bas"}, {"--write", "--output"}},
      {{"--diff", "--stdout", "a.bas"}, {"--diff", "--stdout"}},
      {{"--indent", "17", "a.bas"}, {"--indent", "17"}},
      {{"--keywords", "shouty", "a.bas"}, {"--keywords", "shouty"}},
      {{"--spacing", "loose", "a.bas"}, {"--spacing", "loose"}},
      {{"--style", "classic", "--spacing", "normal", "a.bas"}, {"--spacing", "--style classic"}},
      {{"--style", "fancy", "a.bas"}, {"--style", "fancy"}},
      {{"--color", "sometimes", "--diff", "a.bas"}, {"--color", "sometimes"}},
      {{"-j", "0", "--check", "a.bas"}, {"-j", "\"0\""}},
      {{"-j", "many", "--check", "a.bas"}, {"-j", "many"}},
      {{"--lines", "0:3", "a.bas"}, {"--lines", "0:3"}},
      {{"--lines", "5:2", "a.bas"}, {"--lines", "5:2"}},
      {{"--lines", "3", "a.bas"}, {"--lines", "\"3\""}},
      {{"--lines", "1:2", "a.bas", "a.bas"}, {"--lines", "a single file"}},
      {{"--lines", "1:2", "--check", "src"}, {"--lines", "a single file"}},
      {{"--color", "always", "--color", "never", "--diff", "a.bas"}, {"--color always", "--color never"}},
      {{"src"}, {"src", "--write"}},
      {{"-w", "-"}, {"--write", "-"}},
      {{"--stdin-filename", "x.bas", "a.bas"}, {"--stdin-filename"}},
  };
  const auto before = contents();
  for (const Case& c : cases) {
    const ProgramResult result = quillmar(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(result.exit_status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << result.err;
    for (const std::string& name : c.named) EXPECT_NE(result.err.find(name), std::string::npos) << shown << result.err;
  }
  EXPECT_EQ(contents(), before);
}

TEST_F(CommandModes, CheckNamesTheFilesThatWouldChangeAndWritesNothing) {
  put("tidy.bas", loop_laid_out);
  put("messy.bas", loop_lf);
  put("long.bas", loop_laid_out + "\n\n\n\n");
  const auto before = contents();
  const ProgramResult some = quillmar({"--style", "modern", "--check", "tidy.bas", "messy.bas", "missing.bas"});
  EXPECT_EQ(some.exit_status, 1);
  EXPECT_EQ(some.out, "messy.bas\n");
  EXPECT_EQ(some.err, "quillmar: missing.bas: Unable To Open File (No such file or directory)\n");
  const ProgramResult none = quillmar({"--style", "modern", "--check", "tidy.bas"});
  EXPECT_EQ(none.exit_status, 0);
  EXPECT_EQ(none.out, "");
  // A shorter layout, and standard input under its editor's name.
  EXPECT_EQ(quillmar({"--style", "modern", "--check", "long.bas"}).out, "long.bas\n");
  const ProgramResult piped = quillmar({"--style", "modern", "--check", "--stdin-filename", "ed.bas", "-"}, loop_lf);
  EXPECT_EQ(piped.exit_status, 1);
  EXPECT_EQ(piped.out, "ed.bas\n");
  EXPECT_EQ(contents(), before);
}

TEST_F(CommandModes, WriteReplacesOnlyChangedFilesKeepingModeAndLinks) {
  put("messy.bas", loop_lf);
  put("tidy.bas", loop_laid_out);
  put("target.bas", loop_lf);
  fs::create_symlink("target.bas", folder_.path() / "link.bas");
  ASSERT_EQ(::chmod((folder_.path() / "messy.bas").c_str(), 0751), 0);
  for (const char* name : {"messy.bas", "tidy.bas", "target.bas"}) age(name);
  const ProgramResult first = quillmar({"--style", "modern", "-w", "messy.bas", "tidy.bas", "link.bas"});
  EXPECT_EQ(first.exit_status, 0) << first.err;
  EXPECT_EQ(first.out + first.err, "");
  EXPECT_EQ(file("messy.bas"), loop_laid_out);
  EXPECT_EQ(file("target.bas"), loop_laid_out);
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "link.bas"));
  EXPECT_EQ(fs::status(folder_.path() / "messy.bas").permissions() & fs::perms::mask, static_cast<fs::perms>(0751));
  EXPECT_NE(modified("messy.bas"), 946684800);
  EXPECT_EQ(modified("tidy.bas"), 946684800) << "an unchanged file is not written";

  age("messy.bas");
  const auto before = contents();
  const ProgramResult second = quillmar({"--style", "modern", "-w", "messy.bas", "link.bas"});
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(modified("messy.bas"), 946684800) << "the second run leaves the modification time alone";
  EXPECT_EQ(contents(), before) << "and no temporary file behind";
}

TEST_F(CommandModes, DiffAppliedWithPatchGivesWhatWriteWrites) {
  // Real programs (CR LF and LF ones; the layout fixture stands in for them
  // without a corpus), one without a last line end, one already laid out.
  std::vector<fs::path> programs = corpus_programs();
  if (programs.empty()) programs.push_back(fixture_program());
  for (std::size_t i = 0; i < 8; ++i) {
    const std::string name =
        "tree/" + std::string(i % 2 ? "sub/" : "") + programs[i * programs.size() / 8].filename().string();
    put(name, read_file(programs[i * programs.size() / 8]));
  }
  put("tree/cut.bas", "sub x\nprint 1\nend sub");
  put("tree/tidy.bas", "FOR i = 1 TO 3\n  PRINT i\nNEXT i\n");
  const std::vector<std::string> style = {"--style", "modern", "--indent", "2", "--keywords", "upper"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), style.begin(), style.end());
    return more;
  };
  fs::copy(folder_.path() / "tree", folder_.path() / "patched", fs::copy_options::recursive);
  const ProgramResult diff = quillmar(with({"--diff", "tree"}));
  EXPECT_EQ(diff.exit_status, 1);
  EXPECT_EQ(diff.out.find("tidy.bas"), std::string::npos) << "no diff for a file that would not change";
  EXPECT_NE(diff.out.find("--- a/tree/cut.bas\n+++ b/tree/cut.bas\n"), std::string::npos);
  const ProgramResult patched = shell("cd patched && patch -s -p2", diff.out);
  ASSERT_EQ(patched.exit_status, 0) << patched.out << patched.err;
  const ProgramResult write = quillmar(with({"-w", "tree"}));
  EXPECT_EQ(write.exit_status, 0) << write.err;
  EXPECT_EQ(folder_contents(folder_.path() / "patched"), folder_contents(folder_.path() / "tree"));
  const ProgramResult again = quillmar(with({"--diff", "tree"}));
  EXPECT_EQ(again.exit_status, 0);
  EXPECT_EQ(again.out, "");
}

// A name with a line end, a backslash, a double quote and a byte that is
// not UTF-8 is listed and diffed quoted as git quotes it, and the diff lands
// on that file.
TEST_F(CommandModes, OddNamesAreQuotedInTheListAndInTheDiff) {
  const std::string odd = "names/new\nline \\ \"q\" \xff.bas";
  put(odd, loop_lf);
  put("names/caf\xc3\xa9.bas", loop_lf);
  put("names/plain.bas", loop_lf);
  const ProgramResult check = quillmar({"--style", "modern", "--check", "names"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out, "names/caf\xc3\xa9.bas\n\"names/new\\nline \\\\ \\\"q\\\" \\377.bas\"\nnames/plain.bas\n");
  EXPECT_EQ(check.err, "");

  fs::create_directories(folder_.path() / "copy");
  fs::copy(folder_.path() / "names", folder_.path() / "copy/names", fs::copy_options::recursive);
  const ProgramResult diff = quillmar({"--style", "modern", "--diff", "names"});
  EXPECT_EQ(diff.exit_status, 1);
  EXPECT_NE(diff.out.find("--- \"a/names/new\\nline \\\\ \\\"q\\\" \\377.bas\"\n"
                          "+++ \"b/names/new\\nline \\\\ \\\"q\\\" \\377.bas\"\n"),
            std::string::npos)
      << diff.out;
  const ProgramResult applied = shell("cd copy && git apply -p1", diff.out);
  ASSERT_EQ(applied.exit_status, 0) << applied.out << applied.err;
  const ProgramResult write = quillmar({"--style", "modern", "-w", "names"});
  EXPECT_EQ(write.exit_status, 0) << write.err;
  EXPECT_EQ(file(odd), loop_laid_out);
  EXPECT_EQ(folder_contents(folder_.path() / "copy/names"), folder_contents(folder_.path() / "names"));
}

TEST_F(CommandModes, FoldersAreWalkedInNameOrderTakingBasicFilesOnly) {
  for (const char* name : {"b/z.bas", "b/a.BI", "a.Bm", "c.BAS", "notes.txt", "bas", ".hidden.bas", ".git/x.bas",
                           "b/.cache/y.bas", "outside/o.bas"}) {
    put(std::string("tree/") + name, loop_lf);
  }
  fs::create_directory_symlink("../tree/outside", folder_.path() / "tree/b/linked");
  fs::create_symlink("../outside/o.bas", folder_.path() / "tree/b/file-link.bas");
  const ProgramResult result = quillmar({"--style", "modern", "--check", "tree"});
  EXPECT_EQ(result.exit_status, 1);
  // Neither link is followed: outside/o.bas is taken once, in its own place.
  EXPECT_EQ(result.out, "tree/a.Bm\ntree/b/a.BI\ntree/b/z.bas\ntree/c.BAS\ntree/outside/o.bas\n");
  const ProgramResult dot = shell("cd tree/b && exec \"$Q\" --style modern --check .");
  EXPECT_EQ(dot.out, "./a.BI\n./z.bas\n");
}

TEST_F(CommandModes, AWalkSkipsFifosSocketsAndDevices) {
  put("tree/m.bas", loop_lf);
  const fs::path tree = folder_.path() / "tree";
  ASSERT_EQ(::mkfifo((tree / "fifo.bas").c_str(), 0644), 0);
  const std::string socket_path = (tree / "socket.bas").string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(listener);  // the socket file stays
  fs::create_symlink("/dev/zero", tree / "zero.bas");
  fs::create_symlink("/dev/null", tree / "null.bas");
  // A device of its own where this user may make one (root outside a locked-down container).
  ::mknod((tree / "device.bas").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
  auto expected = contents();
  // Bounded, so that a walk that reads /dev/zero fails instead of taking the
  // machine's memory; a sanitizer's shadow memory needs more address space
  // than any bound, so there the time limit of the test bounds it.
  const std::string bound = address_sanitized ? "" : "ulimit -v 1048576 && ";
  auto bounded = [&](const std::string& mode) { return shell(bound + "exec \"$Q\" --style modern " + mode + " tree"); };
  const ProgramResult check = bounded("--check");
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out, "tree/m.bas\n");
  EXPECT_EQ(check.err, "");
  const ProgramResult write = bounded("-w");
  EXPECT_EQ(write.exit_status, 0);
  EXPECT_EQ(write.out + write.err, "");
  expected["tree/m.bas"] = loop_laid_out;
  EXPECT_EQ(contents(), expected);
}

TEST_F(CommandModes, AWalkDoesNotFollowLinksOutOfTheTree) {
  put("tree/m.bas", loop_lf);
  put("outside.bas", loop_lf);
  put("elsewhere/e.bas", loop_lf);
  fs::create_symlink("../outside.bas", folder_.path() / "tree/file.bas");
  fs::create_directory_symlink("../elsewhere", folder_.path() / "tree/folder");
  auto expected = contents();
  const ProgramResult write = quillmar({"--style", "modern", "-w", "tree"});
  EXPECT_EQ(write.exit_status, 0);
  EXPECT_EQ(write.out + write.err, "");
  expected["tree/m.bas"] = loop_laid_out;
  EXPECT_EQ(contents(), expected) << "outside.bas and elsewhere/e.bas are left alone";
}

TEST_F(CommandModes, LinksNamedOnTheCommandLineAreFollowed) {
  put("outside.bas", loop_lf);
  put("elsewhere/e.bas", loop_lf);
  fs::create_symlink("outside.bas", folder_.path() / "file.bas");
  fs::create_directory_symlink("elsewhere", folder_.path() / "folder");
  auto expected = contents();
  const ProgramResult check = quillmar({"--style", "modern", "--check", "file.bas", "folder"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out, "file.bas\nfolder/e.bas\n");
  const ProgramResult write = quillmar({"--style", "modern", "-w", "file.bas", "folder"});
  EXPECT_EQ(write.exit_status, 0);
  EXPECT_EQ(write.out + write.err, "");
  expected["outside.bas"] = loop_laid_out;
  expected["elsewhere/e.bas"] = loop_laid_out;
  EXPECT_EQ(contents(), expected) << "written through both links, which stay links";
}

// Root reads every folder, so the run is made as nobody, who owns the tree.
TEST_F(CommandModes, AnUnreadableFolderIsReportedAndTheRestIsLaidOut) {
  const fs::path folder = folder_.path();
  if (::geteuid() == 0) {
    for (fs::path above = folder; above != above.root_path(); above = above.parent_path()) {
      if (above != folder && (fs::status(above).permissions() & fs::perms::others_exec) == fs::perms::none) {
        GTEST_SKIP() << "nobody cannot reach the temporary folder through " << above;
      }
    }
  }
  for (const char* name : {"tree/a.bas", "tree/locked/x.bas", "tree/z/z.bas"}) put(name, loop_lf);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((folder / "tree").c_str(), nobody, nobody), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "tree")) {
      ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
    }
  }
  // The tree holds every file but the program's copy.
  auto expected = folder_contents(folder / "tree");
  expected["a.bas"] = loop_laid_out;
  expected["z/z.bas"] = loop_laid_out;
  for (const mode_t mode : {0000, 0300}) {
    SCOPED_TRACE("tree/locked with mode " + std::to_string(mode >> 6) + "00");
    for (const char* name : {"tree/a.bas", "tree/z/z.bas"}) put(name, loop_lf);
    ASSERT_EQ(::chmod((folder / "tree/locked").c_str(), mode), 0);
    const ProgramResult result = quillmar_as(unprivileged_user(), {"--style", "modern", "-w", "tree"});
    ASSERT_EQ(::chmod((folder / "tree/locked").c_str(), 0700), 0);
    if (result.exit_status == 126 || result.exit_status == 127) GTEST_SKIP() << "cannot run as nobody: " << result.err;
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quillmar: tree/locked: Path/File Access Error (Permission denied)\n");
    EXPECT_EQ(folder_contents(folder / "tree"), expected);
  }
}

TEST_F(CommandModes, AFileBelowTheLongestPathIsReported) {
  // 210 folders of 30 letters: the path to the bottom is past PATH_MAX (4096
  // bytes). Only the file at the bottom is not laid out.
  put("tree/top.bas", loop_laid_out);
  const std::string level(30, 'd');
  std::string bottom = "tree";
  int fd = ::open((folder_.path() / "tree").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int depth = 0; depth < 210; ++depth) {
    ASSERT_EQ(::mkdirat(fd, level.c_str(), 0755), 0);
    const int below = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    ASSERT_GE(fd = below, 0);
    bottom += "/" + level;
  }
  const int file = ::openat(fd, "deep.bas", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ::close(fd);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, loop_lf.data(), loop_lf.size()), static_cast<ssize_t>(loop_lf.size()));
  ::close(file);
  const auto before = contents();
  ASSERT_EQ(before.at(bottom + "/deep.bas"), loop_lf);
  const ProgramResult check = quillmar({"--style", "modern", "--check", "tree"});
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "quillmar: " + bottom + "/deep.bas: Bad File Name (File name too long)\n");
  EXPECT_EQ(contents(), before);
}

TEST_F(CommandModes, EditorConfigSectionsSetTheStyleAndFlagsWin) {
  put(".editorconfig",
      "root = true\n[*.bas]\nquillmar_style = modern\nindent_style = space\nindent_size = 2\n"
      "[lib/**]\nquillmar_keywords = upper\nend_of_line = lf\n[old/*]\nquillmar_style = classic\n");
  put("lib/.editorconfig", "[tabbed.bas]\nindent_style = tab\n");
  const std::string crlf = "for i = 1 to 3\r\nprint i\r\nnext i\r\n";
  for (const char* name : {"a.bas", "lib/b.bas", "lib/tabbed.bas", "old/c.bas", "d.bi"}) put(name, crlf);
  auto laid_out = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "-q");
    arguments.insert(arguments.begin(), "--stdout");
    const ProgramResult result = quillmar(arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
  };
  EXPECT_EQ(laid_out({"a.bas"}), "for i = 1 to 3\r\n  print i\r\nnext i\r\n");
  EXPECT_EQ(laid_out({"lib/b.bas"}), "FOR i = 1 TO 3\n  PRINT i\nNEXT i\n");
  EXPECT_EQ(laid_out({"lib/tabbed.bas"}), "FOR i = 1 TO 3\n\tPRINT i\nNEXT i\n");
  EXPECT_EQ(laid_out({"old/c.bas"}), "    for i = 1 to 3\r\n        print i\r\n    next i\r\n") << "classic";
  EXPECT_EQ(laid_out({"d.bi"}), "for i = 1 to 3\r\n    print i\r\nnext i\r\n") << "no section applies: modern";
  EXPECT_EQ(laid_out({"-i", "d.bi"}), "    For I = 1 To 3\r\n        Print I\r\n    Next I\r\n")
      << "a classic step chooses the classic style where nothing else did";
  EXPECT_EQ(laid_out({"--indent", "3", "--keywords", "keep", "lib/b.bas"}), "for i = 1 to 3\n   print i\nnext i\n");
  EXPECT_EQ(laid_out({"--style", "classic", "lib/b.bas"}), "    for i = 1 to 3\r\n        print i\r\n    next i\r\n");
  EXPECT_EQ(laid_out({"--no-config", "lib/b.bas"}), "for i = 1 to 3\r\n    print i\r\nnext i\r\n");
  EXPECT_EQ(laid_out({"--no-config", "--comments", "keep", "lib/b.bas"}),
            "    for i = 1 to 3\r\n        print i\r\n    next i\r\n");
  // Standard input takes the settings of the name it is given.
  const ProgramResult piped = quillmar({"-q", "--stdin-filename", "lib/new.bas", "-"}, crlf);
  EXPECT_EQ(piped.out, "FOR i = 1 TO 3\n  PRINT i\nNEXT i\n");
  // A classic step for a file that the settings give the modern style fails that file alone.
  const ProgramResult numbered = quillmar({"-q", "-n", "--stdout", "a.bas"});
  EXPECT_EQ(numbered.exit_status, 1);
  EXPECT_NE(numbered.err.find("quillmar: a.bas: -n is a step of the classic style"), std::string::npos);
}

TEST_F(CommandModes, SpacingComesFromItsFlagOrTheEditorConfig) {
  put(".editorconfig", "root = true\n[*.bas]\nquillmar_style = modern\n[spaced/*]\nquillmar_spacing = normal\n");
  const std::string program = "IF a>b THEN PRINT\"x\";a$ ,b\n";
  const std::string spaced = "IF a > b THEN PRINT \"x\"; a$, b\n";
  put("a.bas", program);
  put("spaced/b.bas", program);
  auto laid_out = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-q", "--stdout"});
    const ProgramResult result = quillmar(arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
  };
  EXPECT_EQ(laid_out({"a.bas"}), program) << "keep unless told";
  EXPECT_EQ(laid_out({"--spacing", "normal", "a.bas"}), spaced);
  EXPECT_EQ(laid_out({"spaced/b.bas"}), spaced);
  EXPECT_EQ(laid_out({"--spacing", "keep", "spaced/b.bas"}), program) << "the flag wins";
  put("spaced/.editorconfig", "[*]\nquillmar_spacing = loose\n");
  const ProgramResult refused = quillmar({"--check", "spaced/b.bas"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err,
            "quillmar: spaced/b.bas: spaced/.editorconfig: quillmar_spacing = loose: expected keep or normal\n");
}

TEST_F(CommandModes, AMalformedSettingFailsItsFileAndTheOthersGoOn) {
  put("bad/.editorconfig", "[*]\nquillmar_keywords = shouty\n");
  put("bad/a.bas", loop_lf);
  put("good/b.bas", loop_lf);
  put("good/.editorconfig", "[*]\nquillmar_style = modern\n");
  const ProgramResult result = quillmar({"--check", "bad", "good"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(
      result.err,
      "quillmar: bad/a.bas: bad/.editorconfig: quillmar_keywords = shouty: expected keep, upper, lower or title\n");
  EXPECT_EQ(result.out, "good/b.bas\n");
  const ProgramResult ignored = quillmar({"--no-config", "--style", "modern", "--check", "bad"});
  EXPECT_EQ(ignored.err, "");
  EXPECT_EQ(ignored.out, "bad/a.bas\n");
}

// The modern layout holds one statement, and --diff a window of lines with
// a hunk's lines beyond a bound in a temporary file: a file twenty times
// longer, every block of it changed, needs no more memory in either.
TEST_F(CommandModes, TheModernStyleAndTheDiffRunInFlatMemory) {
  std::vector<fs::path> programs = corpus_programs();
  if (programs.empty()) programs.push_back(fixture_program());
  std::string unit;
  for (const fs::path& program : programs) unit += read_file(program) + "\r\n";
  std::string small, large;
  while (small.size() < 1024 * 1024) small += unit;
  while (large.size() < 20 * 1024 * 1024) large += unit;
  put("small.bas", small);
  put("large.bas", large);
  small.clear();
  large.clear();
  struct Case {
    const char* what;
    const char* script;  // $Q the program, $I the input
    int status;
  };
  const Case cases[] = {
      {"the modern style", "exec \"$Q\" --style modern -q -o out.txt \"$I\"", 0},
      {"the diff", "exec \"$Q\" --style modern --diff \"$I\" > out.txt 2> /dev/null", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto peak = [&](const std::string& name) {
      const MeasuredResult run = shell_measured("I=" + name + "; " + c.script);
      EXPECT_EQ(run.program.exit_status, c.status) << run.program.err.substr(0, 300);
      EXPECT_GT(fs::file_size(folder_.path() / "out.txt"), 1024u * 1024u / 4) << name;
      return run.peak_rss_kib;
    };
    const long small_peak = peak("small.bas");
    const long large_peak = peak("large.bas");
    // The sanitizer's allocator keeps its own books of every allocation, and
    // they grow with the count of them; the plain build checks the bound.
    if (!address_sanitized) {
      EXPECT_LE(large_peak, small_peak + 1024) << small_peak << " KiB, then " << large_peak << " KiB";
    }
  }
}

}  // namespace
}  // namespace quillmar::testing
