// --write as a user meets it: what a file carries beyond its bytes, files the
// user may not write, a file changed while it is laid out, a run killed half
// way, closed standard streams and what the classic reader cannot keep. Each
// runs the real program, as root and as an unprivileged user where that
// matters, and compares every file of the folder before and after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

const std::string loop = "for i = 1 to 3\nprint i\nnext i\n";
const std::string loop_laid_out = "for i = 1 to 3\n    print i\nnext i\n";

// What a file carries besides its bytes, as the tests compare it.
struct Carried {
  uid_t owner = 0;
  gid_t group = 0;
  unsigned mode = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  std::map<std::string, std::string> attributes;
  bool operator==(const Carried&) const = default;
};

std::map<std::string, std::string> attributes_of(const fs::path& path) {
  std::map<std::string, std::string> found;
  std::string names(4096, '\0');
  const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
  if (size <= 0) return found;
  names.resize(static_cast<std::size_t>(size));
  for (std::size_t at = 0; at < names.size();) {
    const std::string name = names.c_str() + at;
    std::string value(4096, '\0');
    const ssize_t got = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    value.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    found[name] = value;
    at += name.size() + 1;
  }
  return found;
}

Carried carried(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid,   static_cast<unsigned>(info.st_mode) & 07777u,
          info.st_ino, info.st_nlink, attributes_of(path)};
}

std::string shown(const Carried& c) {
  std::string text = std::to_string(c.owner) + ":" + std::to_string(c.group) + " mode " + std::to_string(c.mode) +
                     " inode " + std::to_string(c.inode) + " links " + std::to_string(c.links);
  for (const auto& [name, value] : c.attributes) text += " " + name + "(" + std::to_string(value.size()) + ")";
  return text;
}

// An access ACL in the kernel's form: the owner rw, user 1234 r, the group r,
// the mask r, others nothing.
std::string access_acl() {
  std::string acl;
  auto put32 = [&acl](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) acl.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    put32(static_cast<std::uint32_t>(tag) | (static_cast<std::uint32_t>(perm) << 16));
    put32(id);
  };
  put32(2);
  entry(0x01, 6, 0xffffffff);
  entry(0x02, 4, 1234);
  entry(0x04, 4, 0xffffffff);
  entry(0x10, 4, 0xffffffff);
  entry(0x20, 0, 0xffffffff);
  return acl;
}

class InPlace : public ScratchRun {
 protected:
  // The unprivileged user must reach the folder and write beside its files.
  InPlace() { fs::permissions(folder_.path(), fs::perms::all); }
};

TEST_F(InPlace, AReplacedFileKeepsOwnerGroupModeAclAndAttributes) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  struct Case {
    const char* what;
    uid_t runner;
    uid_t owner;
    gid_t group;
    unsigned mode;
    bool attributes;
    bool second_name;
    bool same_inode;  // written over in place rather than replaced
  };
  const Case cases[] = {
      {"root on another user's file with an ACL and an attribute", 0, 1000, 1001, 0640, true, false, false},
      {"root on a set-group file", 0, 1000, 1001, 02775, false, false, false},
      {"a user on a file owned by root, writable by the user's group", nobody, 0, nobody, 0664, false, false, true},
      {"a user on the user's own file with an attribute", nobody, nobody, nobody, 0600, true, false, false},
      {"root on a file with a second name", 0, 1000, 1000, 0644, false, true, true},
      {"a user on the user's file with a second name", nobody, nobody, nobody, 0644, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(at("a.bas"));
    fs::remove(at("b.bas"));
    put("a.bas", loop);
    ASSERT_EQ(::chown(at("a.bas").c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(at("a.bas").c_str(), c.mode), 0);
    if (c.attributes) {
      const std::string note = "kept";
      const std::string acl = access_acl();
      ASSERT_EQ(::setxattr(at("a.bas").c_str(), "user.note", note.data(), note.size(), 0), 0);
      if (c.runner == 0) {
        ASSERT_EQ(::setxattr(at("a.bas").c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
      }
    }
    if (c.second_name) fs::create_hard_link(at("a.bas"), at("b.bas"));
    const Carried before = carried(at("a.bas"));

    const ProgramResult result = quillmar_as(c.runner, {"--style", "modern", "-w", "a.bas"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    Carried after = carried(at("a.bas"));
    EXPECT_EQ(after.inode == before.inode, c.same_inode);
    after.inode = before.inode;
    EXPECT_EQ(after, before) << "before: " << shown(before) << "\nafter:  " << shown(carried(at("a.bas")));
    auto expected = std::map<std::string, std::string>{{"a.bas", loop_laid_out}};
    if (c.second_name) expected["b.bas"] = loop_laid_out;
    EXPECT_EQ(contents(), expected) << "both names laid out, no temporary left";
  }
}

TEST_F(InPlace, TwoNamesOfOneFileAreLaidOutOnce) {
  put("a.bas", loop);
  fs::create_hard_link(at("a.bas"), at("b.bas"));
  const ino_t inode = carried(at("a.bas")).inode;
  const ProgramResult result = quillmar({"--style", "modern", "-w", "a.bas", "b.bas"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"a.bas", loop_laid_out}, {"b.bas", loop_laid_out}}));
  EXPECT_EQ(carried(at("b.bas")).inode, inode);
  EXPECT_EQ(carried(at("b.bas")).links, 2u);
}

TEST_F(InPlace, AFileTheUserMayNotWriteStaysAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make the files of another user";
  struct Case {
    const char* what;
    uid_t runner;
    uid_t owner;
    unsigned mode;
  };
  const Case cases[] = {
      {"root on mode 0444", 0, 0, 0444},
      {"a user on the user's own file of mode 0444", nobody, nobody, 0444},
      {"a user on root's file of mode 0644 in a folder the user may write", nobody, 0, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("a.bas", loop);
    put("tidy.bas", loop_laid_out);
    for (const char* name : {"a.bas", "tidy.bas"}) {
      ASSERT_EQ(::chown(at(name).c_str(), c.owner, c.owner), 0);
      ASSERT_EQ(::chmod(at(name).c_str(), c.mode), 0);
    }
    const Carried before = carried(at("a.bas"));
    const auto files_before = contents();
    const ProgramResult result = quillmar_as(c.runner, {"--style", "modern", "-w", "a.bas", "tidy.bas"});
    EXPECT_EQ(result.exit_status, 1);
    // A file that would not change is not written, so it is no failure.
    EXPECT_EQ(result.err, "quillmar: a.bas: read-only; left as it was\n");
    EXPECT_EQ(contents(), files_before);
    EXPECT_EQ(carried(at("a.bas")), before);
    fs::remove(at("a.bas"));
    fs::remove(at("tidy.bas"));
  }
}

// A running program, stopped and continued from the test.
class Running {
 public:
  explicit Running(const std::vector<std::string>& arguments, const fs::path& folder) {
    int pipe_ends[2];
    EXPECT_EQ(::pipe(pipe_ends), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipe_ends[1], STDERR_FILENO);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(pipe_ends[1]);
    err_ = pipe_ends[0];
  }
  ~Running() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      finish();
    }
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // Waits until the program holds a descriptor whose target passes `test`;
  // false when it ended first.
  bool wait_for_descriptor(const std::function<bool(const std::string&)>& test) const {
    const fs::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    for (;;) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(fds, error)) {
        std::error_code link_error;
        const fs::path target = fs::read_symlink(entry.path(), link_error);
        if (!link_error && test(target.string())) return true;
      }
      int status;
      if (error || ::waitpid(pid_, &status, WNOHANG) != 0) return false;
    }
  }
  void signal(int number) const { ::kill(pid_, number); }
  ProgramResult finish() {
    ProgramResult result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
      result.err.append(buffer, static_cast<std::size_t>(got));
    ::close(err_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  bool ended_ = false;
};

// Enough lines that laying them out takes far longer than a look at /proc.
std::string long_program() {
  std::string text;
  while (text.size() < (std::size_t{48} << 20)) text += "SUB s\nFOR i = 1 TO 3\nPRINT i\nNEXT\nEND SUB\n";
  return text;
}

// Whether a descriptor's target is the new file made beside the old one, in
// `folder`; not the spool of the layout's output, which the run makes
// elsewhere before it reads.
std::function<bool(const std::string&)> unnamed_temporary_in(const fs::path& folder) {
  return [prefix = fs::canonical(folder).string() + "/"](const std::string& target) {
    return target.starts_with(prefix) && target.find("(deleted)") != std::string::npos;
  };
}

TEST_F(InPlace, AFileChangedWhileItIsLaidOutIsNotOverwritten) {
  const std::string program = long_program();
  const std::string saved = "print \"saved by an editor\"\n";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a new file renamed over it",
       [&] {
         put("editor.tmp", saved);
         fs::rename(at("editor.tmp"), at("a.bas"));
       }},
      {"truncated and written again", [&] { put("a.bas", saved); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("a.bas", program);
    Running run({QUILLMAR_BINARY, "--style", "modern", "-w", "a.bas"}, folder_.path());
    // Stopped once the new text has begun, so the change falls in the run.
    ASSERT_TRUE(run.wait_for_descriptor(unnamed_temporary_in(folder_.path()))) << run.finish().err;
    run.signal(SIGSTOP);
    c.change();
    run.signal(SIGCONT);
    const ProgramResult result = run.finish();
    EXPECT_EQ(result.exit_status, 1);
    // A truncated file may also end in the middle of a block, which is reported.
    const std::string refusal = "quillmar: a.bas: changed while laid out; left as it was\n";
    EXPECT_TRUE(result.err.ends_with(refusal)) << result.err;
    EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"a.bas", saved}})) << "the editor's text stays";
  }
}

TEST_F(InPlace, ARunKilledHalfWayLeavesNoTemporary) {
  const std::string program = long_program();
  put("a.bas", program);
  Running run({QUILLMAR_BINARY, "--style", "modern", "-w", "a.bas"}, folder_.path());
  ASSERT_TRUE(run.wait_for_descriptor(unnamed_temporary_in(folder_.path()))) << run.finish().err;
  run.signal(SIGKILL);
  EXPECT_EQ(run.finish().exit_status, 128 + SIGKILL);
  EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"a.bas", program}}));
}

// The walk lists the folder first; a file that is put out of the way for a
// FIFO before its turn fails at once instead of waiting for a writer.
TEST_F(InPlace, AFileOfAWalkSwappedForAFifoFailsWithoutWaiting) {
  fs::create_directory(at("t"));
  put("t/a.bas", long_program());
  put("t/b.bas", loop);
  // One thread: b.bas is opened only once a.bas is done.
  Running run({QUILLMAR_BINARY, "--style", "modern", "-j", "1", "--check", "t"}, folder_.path());
  const std::string first = at("t/a.bas").string();
  ASSERT_TRUE(run.wait_for_descriptor([&](const std::string& target) { return target == first; })) << run.finish().err;
  run.signal(SIGSTOP);
  fs::remove(at("t/b.bas"));
  ASSERT_EQ(::mkfifo(at("t/b.bas").c_str(), 0644), 0);
  run.signal(SIGCONT);
  const ProgramResult result = run.finish();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "quillmar: t/b.bas: Bad File Mode (Invalid argument)\n");
}

TEST_F(InPlace, ClosedStandardStreamsAreFailures) {
  put("a.bas", loop);
  struct Case {
    const char* script;
    int status;
    const char* message;  // a part of standard error
  };
  const Case cases[] = {
      {"\"$Q\" --style modern --check - <&- 2>&1", 1, "quillmar: -: Bad File Mode (Bad file descriptor)\n"},
      {"\"$Q\" --style modern --diff - <&- 2>&1", 1, "quillmar: -: Bad File Mode (Bad file descriptor)\n"},
      {"\"$Q\" --style modern - <&- 2>&1", 1, "quillmar: -: Bad File Mode (Bad file descriptor)\n"},
      {"\"$Q\" --style modern --stdout a.bas >&- 2>&3", 1, "quillmar: a.bas: Bad File Mode (Bad file descriptor)\n"},
      // The name that --check lists cannot be written.
      {"\"$Q\" --style modern --check a.bas >&- 2>&3", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramResult result = shell(std::string("exec 3>&1; ") + c.script);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.out, c.message);
    EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"a.bas", loop}}));
  }
}

TEST_F(InPlace, TheClassicLayoutInPlaceKeepsEveryByteOrRefuses) {
  const std::string mark(1, '\x1a');
  const std::string long_line = "print \"" + std::string(40000, 'x') + "\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    std::string message;  // after "quillmar: a.bas: "
  };
  const Case cases[] = {
      {"text after a byte 26", "print 1\r\n" + mark + "print 2\r\n", 1,
       "holds a byte 26 before its end; the classic layout would drop what follows"},
      {"a line over the limit", long_line, 1, "holds a line over 32767 bytes; the classic layout would split it"},
      {"a byte 26 that ends the file", "for i = 1 to 2\r\nnext i\r\n" + mark, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* mode : {"-w", "--check", "--diff"}) {
      SCOPED_TRACE(mode);
      put("a.bas", c.bytes);
      const ProgramResult result = quillmar({"--style", "classic", mode, "a.bas"});
      if (c.status == 0) {
        // Laid out and, with -w, written; --check and --diff find a change.
        const bool writes = std::string(mode) == "-w";
        EXPECT_EQ(result.exit_status, writes ? 0 : 1) << result.err;
        EXPECT_EQ(result.err, "");
        if (writes) {
          EXPECT_EQ(file("a.bas"), "    for i = 1 to 2\r\n    next i\r\n");
        }
        continue;
      }
      EXPECT_EQ(result.exit_status, 1);
      const std::string kept = std::string(mode) == "-w" ? "; left as it was" : "";
      EXPECT_EQ(result.err, "quillmar: a.bas: " + c.message + kept + "\n");
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"a.bas", c.bytes}}));
    }
  }
}

TEST_F(InPlace, NamesAreThePathsAsTyped) {
  fs::create_directory(at("a"));
  put("a/b.bas", loop);
  put("a\\b.bas", loop);
  put("GAME.BAS", loop);
  const ProgramResult backslash = quillmar({"--style", "modern", "-w", "a\\b.bas"});
  EXPECT_EQ(backslash.exit_status, 0) << backslash.err;
  const ProgramResult other_case = quillmar({"--style", "modern", "-w", "game.bas"});
  EXPECT_EQ(other_case.exit_status, 1);
  EXPECT_EQ(other_case.err, "quillmar: game.bas: Unable To Open File (No such file or directory)\n");
  EXPECT_EQ(contents(),
            (std::map<std::string, std::string>{{"a/b.bas", loop}, {"a\\b.bas", loop_laid_out}, {"GAME.BAS", loop}}));
}

}  // namespace
}  // namespace quillmar::testing
