// The command line never changes a file that it was not asked to write:
// every file of the folder is compared before and after each run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "support/run_binary.h"
#include "support/sanitized_build.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

const std::string program = "for i = 1 to 2\r\nprint i\r\nnext i\r\n";
const std::string laid_out = "    for i = 1 to 2\r\n        print i\r\n    next i\r\n";

using CommandLineFiles = ScratchRun;

TEST_F(CommandLineFiles, StandardOutputThatIsAnInputIsRefused) {
  put("self.bas", program);
  const auto before = contents();
  const std::vector<std::string> scripts = {
      "\"$Q\" --stdout self.bas >> self.bas",
      "\"$Q\" - < self.bas >> self.bas",
      "\"$Q\" --stdout self.bas 1<> self.bas",
  };
  for (const std::string& script : scripts) {
    const ProgramResult result = shell(script);
    EXPECT_EQ(result.exit_status, 1) << script;
    EXPECT_EQ(result.err, std::string("quillmar: ") + (script.find(" - ") != std::string::npos ? "-" : "self.bas") +
                              ": Output File Is The Input File\n")
        << script;
    EXPECT_EQ(contents(), before) << script;
  }
  // The dialogue without a terminal writes its final screen to standard output.
  const ProgramResult dialogue = shell("\"$Q\" >> self.bas", "self.bas\rout.str\r\r\r\r\r\r\r\r");
  EXPECT_EQ(dialogue.exit_status, 1);
  EXPECT_EQ(dialogue.err, "quillmar: Output File Is The Input File: the screen is not written\n");
  EXPECT_EQ(contents(), before);
}

std::vector<std::string> with_classic(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--style", "classic"});
  return arguments;
}

TEST_F(CommandLineFiles, AnOutputThatReachesAnotherInputIsRefused) {
  // A.STR, the output of a.bas, is an input too, also through a link.
  put("a.bas", program);
  put("real.str", "print 2\r\n");
  fs::create_symlink("real.str", folder_.path() / "A.STR");
  for (const std::vector<std::string>& order : {std::vector<std::string>{"a.bas", "A.STR"}, {"A.STR", "a.bas"}}) {
    const auto before = contents();
    const ProgramResult result = quillmar(with_classic(order));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("quillmar: a.bas: A.STR is an input of this run; name the output with -o\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(contents(), before);
  }
  // The others go on.
  put("b.bas", program);
  const ProgramResult mixed = quillmar({"--style", "classic", "-q", "a.bas", "b.bas", "A.STR"});
  EXPECT_EQ(mixed.exit_status, 1);
  EXPECT_EQ(file("B.STR"), laid_out);
  EXPECT_EQ(file("real.str"), "print 2\r\n");
}

TEST_F(CommandLineFiles, TwoInputsWithOneOutputWriteItOnce) {
  put("game.bas", program);
  put("GAME.bas", "print 9\r\n");
  const ProgramResult result = quillmar({"--style", "classic", "-q", "game.bas", "GAME.bas"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "quillmar: GAME.bas: GAME.STR was already written in this run; name the output with -o\n");
  EXPECT_EQ(file("GAME.STR"), laid_out);
}

TEST(DeriveCommandLineOutputName, LandsBesideItsInput) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"game.bas", "GAME.STR"},
      {"./src/game.bas", "./src/GAME.STR"},
      {"./src/v1.0/game.bas", "./src/v1.0/GAME.STR"},
      {"main.v2.bas", "MAIN.V2.STR"},
      {"README", "README.STR"},
      {"prog.str", "PROG.STR"},
      {"DEFAULT.STR", "DEFAULT.STR"},
      {"src\\Old.Dir\\x.b", "SRC\\OLD.DIR\\X.STR"},
      {".hidden", ".HIDDEN.STR"},
      {"/abs/Path/m.bi", "/abs/Path/M.STR"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(derive_command_line_output_name(input), output) << input;
}

TEST_F(CommandLineFiles, DerivedNamesInAFolderWithADot) {
  fs::create_directories(folder_.path() / "src/v1.0");
  put("src/v1.0/game.bas", program);
  put("src/v1.0/main.v2.bas", program);
  const ProgramResult result = quillmar({"--style", "classic", "-v", "./src/v1.0/game.bas", "src/v1.0/main.v2.bas"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err,
            "./src/v1.0/game.bas -> ./src/v1.0/GAME.STR: Lines Processed : 3\n"
            "src/v1.0/main.v2.bas -> src/v1.0/MAIN.V2.STR: Lines Processed : 3\n");
  EXPECT_EQ(file("src/v1.0/GAME.STR"), laid_out);
  EXPECT_EQ(file("src/v1.0/MAIN.V2.STR"), laid_out);
  EXPECT_FALSE(fs::exists(folder_.path() / "DEFAULT.STR"));
}

TEST_F(CommandLineFiles, NamesAreUsedWholeAndSpelledAsOnDisk) {
  const std::string stem(251, 'k');
  put(stem + ".bas", program);
  const auto before = contents();
  // 259 bytes: too long for the file system, and never cut to the input's name.
  const ProgramResult too_long = quillmar({"--style", "classic", "-o", stem + ".bas.new", stem + ".bas"});
  EXPECT_EQ(too_long.exit_status, 1);
  EXPECT_EQ(too_long.err,
            "quillmar: " + stem + ".bas: Bad File Name (File name too long); " + stem + ".bas.new not written\n");
  EXPECT_EQ(contents(), before);

  // Names are used as typed: no letter case is looked up, and a backslash
  // is a byte of the name.
  put("Game.Bas", program);
  put("game.str", "old\r\n");
  const ProgramResult other_case = quillmar({"--style", "classic", "GAME.BAS"});
  EXPECT_EQ(other_case.exit_status, 1);
  EXPECT_EQ(other_case.err, "quillmar: GAME.BAS: Unable To Open File (No such file or directory)\n");
  const ProgramResult found = quillmar({"--style", "classic", "--verbose", "Game.Bas"});
  EXPECT_EQ(found.exit_status, 0) << found.err;
  EXPECT_EQ(found.err, "Game.Bas -> GAME.STR: Lines Processed : 3\n");
  EXPECT_EQ(file("GAME.STR"), laid_out);
  EXPECT_EQ(file("game.str"), "old\r\n");
}

TEST_F(CommandLineFiles, AnOutputIsReplacedWholeKeepingItsModeAndLinks) {
  put("a.bas", program);
  put("A.STR", "old\r\n");
  ::chmod((folder_.path() / "A.STR").c_str(), 0640);
  fs::create_directories(folder_.path() / "real");
  put("real/target.str", "old target\r\n");
  fs::create_symlink("real/target.str", folder_.path() / "link.str");
  const ProgramResult result = quillmar({"--style", "classic", "-q", "a.bas"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const ProgramResult linked = quillmar({"--style", "classic", "-q", "-o", "link.str", "a.bas"});
  ASSERT_EQ(linked.exit_status, 0) << linked.err;
  struct stat info;
  ASSERT_EQ(::stat((folder_.path() / "A.STR").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  auto expected = std::map<std::string, std::string>{
      {"a.bas", program}, {"A.STR", laid_out}, {"link.str", "-> real/target.str"}, {"real/target.str", laid_out}};
  EXPECT_EQ(contents(), expected);
}

// Ctrl-C, and a signal that ends the program, while the output is half
// written: the earlier output stays whole and no temporary file is left.
TEST_F(CommandLineFiles, AnInterruptedRunKeepsTheEarlierOutput) {
  const std::string fifo = (folder_.path() / "slow.bas").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  put("SLOW.STR", "earlier good output\r\n");
  auto before = contents();
  before.erase("slow.bas");
  struct Case {
    const char* signal;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"INT", 130, "quillmar: slow.bas: interrupted; SLOW.STR left as it was\n"},
      {"TERM", 128 + SIGTERM, ""},
      {"HUP", 128 + SIGHUP, ""},
  };
  for (const Case& c : cases) {
    // A writer that gives more than a block of lines and stalls; the signal
    // comes while the program waits for the rest. A shell starts a
    // background program with Ctrl-C ignored; perl gives it back.
    const ProgramResult result = shell(
        std::string("perl -e '$SIG{INT} = \"DEFAULT\"; exec @ARGV' \"$Q\" --style classic slow.bas 2> err & pid=$!; "
                    "exec 3> slow.bas; i=0; while [ $i -lt 40 ]; do printf 'print %d\\r\\n' $i >&3; i=$((i+1)); done; "
                    "sleep 0.3; kill -") +
        c.signal + " $pid; wait $pid; status=$?; exec 3>&-; cat err; rm err; exit $status");
    // The program's messages come on standard output here; the shell's own
    // report of a job ended by a signal goes to its standard error.
    EXPECT_EQ(result.exit_status, c.status) << c.signal << ": " << result.out;
    EXPECT_EQ(result.out, c.message) << c.signal;
    auto after = contents();
    after.erase("slow.bas");
    EXPECT_EQ(after, before) << c.signal << ": no temporary file is left behind";
  }
}

// An output named by -o that is no regular file (a FIFO; as root, a device)
// is written to and stays what it was: no new file takes its name.
TEST_F(CommandLineFiles, AnOutputThatIsNoRegularFileIsWrittenToNotReplaced) {
  put("a.bas", program);
  ASSERT_EQ(::mkfifo((folder_.path() / "out.fifo").c_str(), 0600), 0);
  const ProgramResult through_fifo = shell(
      "timeout 20 cat out.fifo > got.txt & reader=$!; \"$Q\" --style classic -q a.bas -o out.fifo; status=$?; "
      "wait $reader; exit $status");
  EXPECT_EQ(through_fifo.exit_status, 0) << through_fifo.err;
  EXPECT_EQ(file("got.txt"), laid_out);
  EXPECT_TRUE(fs::is_fifo(folder_.path() / "out.fifo"));
  if (::geteuid() == 0) {
    const fs::path device = folder_.path() / "null";
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    for (const char* style : {"classic", "modern"}) {
      const ProgramResult to_device = quillmar({"--style", style, "-q", "a.bas", "-o", "null"});
      EXPECT_EQ(to_device.exit_status, 0) << style << ": " << to_device.err;
      EXPECT_TRUE(fs::is_character_file(device)) << style;
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), ::geteuid() == 0 ? 4 : 3)
      << "no temporary is left beside them";
}

// Ctrl-C while a large file's output waits on a pipe that nobody reads ends
// the run, whichever thread lays it out: the write that waits is on the
// thread that the interrupt reaches.
TEST_F(CommandLineFiles, AnInterruptEndsAWriteThatWaitsOnAPipe) {
  std::string large;
  while (large.size() < 2u << 20) large += program;
  put("large.bas", large);
  for (const char* flags : {"", "--keywords upper", "--diff", "--style classic --stdout"}) {
    // The reader holds the FIFO open and reads nothing; the run stops at a
    // full pipe. A shell starts a background program with Ctrl-C ignored;
    // perl gives it back, and timeout passes the signal on.
    const ProgramResult result =
        shell(std::string("mkfifo out; (exec 3< out; sleep 30) & reader=$!; "
                          "perl -e '$SIG{INT} = \"DEFAULT\"; exec @ARGV' timeout -s KILL 20 \"$Q\" ") +
              flags +
              " large.bas > out 2> err & pid=$!; sleep 1; kill -INT $pid; wait $pid; status=$?; kill $reader; "
              "rm out; cat err; rm err; exit $status");
    EXPECT_EQ(result.exit_status, 130) << flags << ": " << result.out;
    EXPECT_EQ(result.out, "quillmar: large.bas: interrupted\n") << flags;
  }
}

// Where the system gives the run no thread beside its own (a limit on a
// user's processes), files side by side and a large file read ahead are
// laid out on the one thread: the same output, no abort.
TEST_F(CommandLineFiles, AThreadLimitLeavesTheRunOneThread) {
  // The leak checker of a sanitized build needs a thread of its own at the exit.
  if (address_sanitized) GTEST_SKIP() << "the leak checker takes a thread at the exit";
  std::string large;
  while (large.size() < 2u << 20) large += program;
  put("large.bas", large);
  for (int i = 0; i < 4; ++i) put("folder/p" + std::to_string(i) + ".bas", program);
  put("folder/ok.bas", laid_out);
  const std::vector<std::vector<std::string>> runs = {
      {"--check", "folder"}, {"--keywords", "upper", "-"}, {"--style", "classic", "--stdout", "large.bas"}};
  const uid_t user = unprivileged_user();
  // Open to the user the run is made as.
  for (const fs::path& folder : {folder_.path(), folder_.path() / "folder"}) {
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  }
  for (const std::vector<std::string>& arguments : runs) {
    const ProgramResult free_run = quillmar_as(user, arguments, large);
    std::vector<std::string> limited = {"/usr/bin/env", "prlimit", "--nproc=1", "--"};
    limited.push_back((folder_.path() / "quillmar").string());
    limited.insert(limited.end(), arguments.begin(), arguments.end());
    if (user != ::geteuid()) {
      const std::string id = std::to_string(user);
      limited.insert(limited.begin(), {"/usr/bin/env", "setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    const ProgramResult limited_run = run_binary(limited, large, folder_.path().string());
    if (limited_run.exit_status == 127) GTEST_SKIP() << "no prlimit or setpriv";
    EXPECT_EQ(limited_run.exit_status, free_run.exit_status) << arguments[0] << ": " << limited_run.err;
    EXPECT_TRUE(limited_run.out == free_run.out) << arguments[0];
    EXPECT_EQ(limited_run.err, free_run.err) << arguments[0];
  }
}

TEST_F(CommandLineFiles, FailuresAreNamedInWordsAndNamesPrintedSafely) {
  fs::create_directories(folder_.path() / "src");
  fs::create_symlink("loop", folder_.path() / "loop");
  const auto before = contents();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-o", "src", "loop"}, "quillmar: loop: File System Error (Too many levels of symbolic links)\n"},
      {{"loop"}, "quillmar: loop: File System Error (Too many levels of symbolic links)\n"},
      {{"missing.bas"}, "quillmar: missing.bas: Unable To Open File (No such file or directory)\n"},
      {{"no/such/x.bas"}, "quillmar: no/such/x.bas: Path Not Found (No such file or directory)\n"},
      {{"a\x1b[2Jb\n.bas"}, "quillmar: a\\x1b[2Jb\\n.bas: Unable To Open File (No such file or directory)\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const ProgramResult result = quillmar(arguments);
    EXPECT_EQ(result.exit_status, 1) << message;
    EXPECT_EQ(result.err, message);
  }
  EXPECT_EQ(contents(), before);
}

TEST_F(CommandLineFiles, AReportThatCannotBeWrittenIsAFailure) {
  put("a.bas", program);
  struct Case {
    std::string script;
    int status;
  };
  const std::vector<Case> cases = {
      {"\"$Q\" --help > /dev/full", 1},
      {"\"$Q\" --version > /dev/full", 1},
      {"\"$Q\" --style classic -v a.bas 2> /dev/full", 1},
      {"\"$Q\" --style classic a.bas 2> /dev/full", 0},
      {"\"$Q\" --style classic -q a.bas 2> /dev/full", 0},
      {"printf 'a.bas\\rout.str\\r\\r\\r\\r\\r\\r\\r\\r' | \"$Q\" > /dev/full", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(shell(c.script).exit_status, c.status) << c.script;
  // The files are as the runs left them: laid out.
  EXPECT_EQ(file("A.STR"), laid_out);
  EXPECT_EQ(file("out.str"), laid_out);
}

}  // namespace
}  // namespace quillmar::testing
