// Real media: a small file system that the output fills, a read-only one, and
// a file that a user who is not root may not write. The file systems are
// tmpfs mounts in a private mount namespace, gone when the run ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "faults/fault_support.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

// Mounts a tmpfs of 64 KiB on $1, runs `setup`, then the program ($3) in the
// folder $2, and copies what the medium holds to $2/kept before the mount
// goes away with the namespace. Exit 200: the mount was refused.
const char* const mounted_run_script = R"(
mount -t tmpfs -o size=64k,mode=0755 quillmar-test "$1" || exit 200
echo quillmar-mounted >&2
)";
const char* const mounted_run_tail = R"(
cd "$2" || exit 201
disk=$1 folder=$2 program=$3
shift 3
"$program" "$@"
status=$?
cp -R "$disk/." "$folder/kept"
exit $status
)";

struct MountedRun {
  bool mounted = false;
  std::string refusal;  // why not, when the machine refused the mount
  ProgramResult result;
};

MountedRun run_on_tmpfs(const fs::path& folder, const std::string& keys, const std::string& setup = "",
                        const std::vector<std::string>& arguments = {}) {
  MountedRun run;
  const std::string unshare = find_program("unshare");
  if (unshare.empty()) {
    run.refusal = "no unshare program";
    return run;
  }
  fs::create_directories(folder / "disk");
  fs::create_directories(folder / "kept");
  // Root makes a mount namespace of its own; anyone else needs a user namespace too.
  const std::string flags = ::geteuid() == 0 ? "-m" : "-rm";
  const std::string script = std::string(mounted_run_script) + setup + mounted_run_tail;
  std::vector<std::string> command = {
      unshare, flags, "sh", "-c", script, "sh", (folder / "disk").string(), folder.string(), QUILLMAR_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  run.result = run_binary(command, keys, folder.string());
  run.mounted = run.result.err.find("quillmar-mounted") != std::string::npos;
  if (!run.mounted) run.refusal = run.result.err.empty() ? "mount failed" : run.result.err;
  return run;
}

// Whole corpus programs, one after another, until there are `size` bytes;
// without a corpus, the layout fixture as many times over.
std::string corpus_of_at_least(std::size_t size) {
  std::vector<fs::path> programs = corpus_programs();
  if (programs.empty()) programs.push_back(fixture_program());
  std::string text;
  while (text.size() < size) {
    const std::size_t before = text.size();
    for (const fs::path& program : programs) {
      if (text.size() >= size) break;
      text += read_file(program);
    }
    if (text.size() == before) break;
  }
  return text;
}

class RealDisk : public ScratchRun {
 protected:
  void put_input(const std::string& bytes) {
    input_ = bytes;
    put("in.bas", input_);
  }
  void expect_input_unchanged() const { EXPECT_EQ(file("in.bas"), input_) << "the input file is never changed"; }

  std::string input_;
};

TEST_F(RealDisk, AFullFileSystemKeepsEveryByteWrittenBeforeIt) {
  put_input(corpus_of_at_least(160 * 1024));
  const ProgramResult clean = quillmar({}, run_keys("in.bas", "reference.txt"));
  ASSERT_EQ(clean.exit_status, 0) << clean.out;
  const std::string reference = file("reference.txt");
  ASSERT_GT(reference.size(), 2u * 64 * 1024) << "the output must be far more than the medium holds";

  const MountedRun run = run_on_tmpfs(folder_.path(), run_keys("in.bas", "disk/out.txt"));
  if (!run.mounted) {
    std::cout << "[   NOTE   ] the machine refused a tmpfs mount (" << run.refusal
              << "); /dev/full stands in for a full disk\n";
    const ProgramResult full = quillmar({}, run_keys("in.bas", "/dev/full"));
    expect_abnormal_ending(full, "Disk Full", message_row_after_first_line);
    expect_input_unchanged();
    return;
  }
  expect_abnormal_ending(run.result, "Disk Full", message_row_after_first_line);
  expect_input_unchanged();
  const std::string kept = file("kept/out.txt");
  // Filled to the last page of the medium, every byte before it in place.
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  EXPECT_GE(kept.size() + page, 64u * 1024);
  EXPECT_LE(kept.size(), 64u * 1024);
  EXPECT_EQ(kept, reference.substr(0, kept.size()));
}

// On the command line the output is written beside its final name and takes
// its place only when whole: a full medium leaves the earlier output as it was.
TEST_F(RealDisk, AFullFileSystemLeavesTheCommandLineOutputAsItWas) {
  put_input(corpus_of_at_least(160 * 1024));
  const std::string earlier = "10 PRINT \"an earlier output\"\r\n";
  const MountedRun run = run_on_tmpfs(folder_.path(), "", "printf '%s' '" + earlier + "' > \"$1/OUT.STR\"\n",
                                      {"--style", "classic", "-o", "disk/OUT.STR", "in.bas"});
  if (!run.mounted) {
    GTEST_SKIP() << "the machine refused a tmpfs mount (" << run.refusal << ")";
  }
  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_EQ(run.result.err,
            "quillmar-mounted\nquillmar: in.bas: Disk Full (No space left on device); "
            "disk/OUT.STR left as it was\n");
  expect_input_unchanged();
  EXPECT_EQ(folder_contents(folder_.path() / "kept"), (std::map<std::string, std::string>{{"OUT.STR", earlier}}))
      << "the old output whole, and no temporary file left";
}

// --write on a medium with no room for the new file beside the old one.
TEST_F(RealDisk, AFullFileSystemLeavesAFileWrittenInPlaceAsItWas) {
  const std::string program = corpus_of_at_least(40 * 1024);
  put("program.bas", program);
  const MountedRun run = run_on_tmpfs(folder_.path(), "", "cp \"$2/program.bas\" \"$1/in.bas\"\n",
                                      {"--style", "modern", "--indent", "8", "-w", "disk/in.bas"});
  if (!run.mounted) {
    GTEST_SKIP() << "the machine refused a tmpfs mount (" << run.refusal << ")";
  }
  EXPECT_EQ(run.result.exit_status, 1);
  EXPECT_NE(run.result.err.find("\nquillmar: disk/in.bas: Disk Full (No space left on device); left as it was\n"),
            std::string::npos)
      << run.result.err;
  EXPECT_EQ(folder_contents(folder_.path() / "kept"), (std::map<std::string, std::string>{{"in.bas", program}}))
      << "the file whole, and no temporary file left";
}

// A file with a second name is written over in place: when the medium fills
// part way, the message names the temporary that holds the whole new text.
TEST_F(RealDisk, AFullFileSystemWhileWritingOverAFileKeepsTheNewTextBesideIt) {
  std::string program;
  while (program.size() < 22 * 1024) program += "FOR i = 1 TO 3\nPRINT i\nNEXT\n";
  put("program.bas", program);
  const std::vector<std::string> style = {"--style", "modern", "--indent", "16"};
  std::vector<std::string> to_standard_output = style;
  to_standard_output.insert(to_standard_output.end(), {"--stdout", "program.bas"});
  const ProgramResult clean = quillmar(to_standard_output);
  ASSERT_EQ(clean.exit_status, 0) << clean.err;
  const std::string laid_out = clean.out;
  // Both texts fit on the medium together, but not the new text twice.
  ASSERT_GT(laid_out.size(), 33u * 1024);
  ASSERT_LT(program.size() + laid_out.size(), 60u * 1024);

  std::vector<std::string> arguments = style;
  arguments.insert(arguments.end(), {"-w", "disk/in.bas"});
  const MountedRun run = run_on_tmpfs(
      folder_.path(), "", "cp \"$2/program.bas\" \"$1/in.bas\" && ln \"$1/in.bas\" \"$1/other.bas\"\n", arguments);
  if (!run.mounted) GTEST_SKIP() << "the machine refused a tmpfs mount (" << run.refusal << ")";
  EXPECT_EQ(run.result.exit_status, 1);
  const std::string said = "\nquillmar: disk/in.bas: Disk Full (No space left on device); its new text is in disk/";
  const auto at = run.result.err.find(said);
  ASSERT_NE(at, std::string::npos) << run.result.err;
  std::string kept_name = run.result.err.substr(at + said.size());
  kept_name.pop_back();  // the line end
  EXPECT_TRUE(kept_name.starts_with(".in.bas.quillmar-")) << kept_name;
  const auto kept = folder_contents(folder_.path() / "kept");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept.at(kept_name), laid_out);
  EXPECT_EQ(kept.at("in.bas"), kept.at("other.bas")) << "still one file";
}

// A file size limit (ulimit -f) stops the output where a full medium would,
// with every byte before it in place, instead of ending the program by SIGXFSZ.
TEST_F(RealDisk, AFileSizeLimitIsAFullDisk) {
  put_input(corpus_of_at_least(160 * 1024));
  const ProgramResult clean = quillmar({}, run_keys("in.bas", "reference.txt"));
  ASSERT_EQ(clean.exit_status, 0) << clean.out;
  const std::string reference = file("reference.txt");
  constexpr std::size_t limit = 64 * 1024;
  ASSERT_GT(reference.size(), 2 * limit) << "the output must be far more than the limit";

  // The limit of ulimit -f in sh counts blocks of 512 bytes.
  const std::string limited = "ulimit -f " + std::to_string(limit / 512) + " && exec \"$Q\"";
  const ProgramResult result = shell(limited, run_keys("in.bas", "out.txt"));
  expect_abnormal_ending(result, "Disk Full", message_row_after_first_line);
  expect_input_unchanged();
  const std::string kept = file("out.txt");
  // The write that reaches the limit puts what fits; only the next one fails.
  EXPECT_EQ(kept.size(), limit);
  EXPECT_EQ(kept, reference.substr(0, kept.size()));
}

// The medium is mounted, given a file, and remounted read-only (the whole
// file system where the machine allows it, else just this mount of it).
TEST_F(RealDisk, AReadOnlyMediumIsWriteProtected) {
  put_input(lines_of(fixture_text(), 1, 20));
  const std::string setup = R"(
printf precious > "$1/old.txt" || exit 202
mount -o remount,ro "$1" 2>/dev/null || mount -o remount,bind,ro "$1" || exit 202
)";
  for (const char* name : {"old.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    fs::remove_all(at("kept"));
    const MountedRun run = run_on_tmpfs(folder_.path(), run_keys("in.bas", std::string("disk/") + name), setup);
    if (!run.mounted) GTEST_SKIP() << "the machine refused a tmpfs mount: " << run.refusal;
    expect_abnormal_ending(run.result, "Disk Write Protected", message_row_before_first_line);
    expect_input_unchanged();
    EXPECT_EQ(file("kept/old.txt"), "precious");
    EXPECT_FALSE(exists("kept/new.txt"));
  }
}

// A real limit of four descriptors: standard input, output and error, and
// the input file. The output file is the one too many.
TEST_F(RealDisk, TooManyOpenFilesForTheOutput) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  GTEST_SKIP() << "the sanitizer runtime needs free descriptors of its own (its memory checks use a pipe); "
                  "the injected EMFILE covers this build";
#endif
  put_input(lines_of(fixture_text(), 1, 20));
  put("out.txt", "precious");
  const char* const script = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4 && exec \"$Q\"";
  const ProgramResult result = shell(script, run_keys("in.bas", "out.txt"));
  expect_abnormal_ending(result, " 67", message_row_before_first_line);
  expect_input_unchanged();
  EXPECT_EQ(file("out.txt"), "precious");
}

// Root may write anything, so the program runs as nobody, from a copy that
// nobody may run whatever the build folder's permissions.
TEST_F(RealDisk, AccessDeniedToAUserWhoIsNotRoot) {
  put_input(lines_of(fixture_text(), 1, 20));
  const fs::path folder = folder_.path();
  put("out.txt", "precious");
  fs::create_directory(folder / "locked");
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder / "in.bas",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder / "out.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  struct Case {
    const char* what;
    const char* output_name;
  };
  const Case cases[] = {{"a read-only file", "out.txt"}, {"a new file in a read-only folder", "locked/new.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = quillmar_as(unprivileged_user(), {}, run_keys("in.bas", c.output_name));
    if (result.exit_status == 126 || result.exit_status == 127) {
      GTEST_SKIP() << "the program cannot be started as nobody here: " << result.err;
    }
    expect_abnormal_ending(result, " 75", message_row_before_first_line);
    expect_input_unchanged();
    EXPECT_EQ(file("out.txt"), "precious");
    EXPECT_FALSE(exists("locked/new.txt"));
  }
}

}  // namespace
}  // namespace quillmar::testing
