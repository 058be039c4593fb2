// Faults injected into the real program's open, read and write calls on its
// two files: the message of each code, the abnormal ending, an output file
// that holds exactly what was written before the fault, an untouched input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_support.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

struct CodeCase {
  const char* what;  // the errno name, or "zero" for a write that moves nothing
  const char* error_text;
};

const CodeCase medium_faults[] = {
    {"EIO", "Disk Error"},
    {"ENOSPC", "Disk Full"},
    {"EROFS", "Disk Write Protected"},
    {"ENOMEDIUM", "Disk Not Found"},
};

class InjectedFault : public ScratchRun {
 protected:
  // `input` goes into in.bas; the fault-free run gives the reference output
  // and the calls it makes.
  void prepare(const std::string& input) {
    input_ = input;
    put("in.bas", input_);
    clean = run_with_fault(folder_.path(), keys, "");
    ASSERT_EQ(clean.exit_status, 0) << clean.out << clean.err;
    reference = file("out.txt");
    writes = traced_calls(clean.err, "write");
    reads = traced_calls(clean.err, "read");
    ASSERT_EQ(traced_calls(clean.err, "open").size(), 2u) << "the library sees both files opened: " << clean.err;
  }

  ProgramResult run(const std::string& fault) {
    std::filesystem::remove(at("out.txt"));
    ProgramResult result = run_with_fault(folder_.path(), keys, fault);
    EXPECT_EQ(file("in.bas"), input_) << "the input file is never changed";
    return result;
  }

  bool output_exists() const { return exists("out.txt"); }
  std::string output() const { return output_exists() ? file("out.txt") : std::string(); }

  static bool was_injected(const ProgramResult& result, const std::string& op, long number) {
    for (const TracedCall& call : traced_calls(result.err, op)) {
      if (call.number == number && call.injected) return true;
    }
    return false;
  }

  const std::string keys = run_keys("in.bas", "out.txt");
  std::string input_;
  ProgramResult clean;
  std::string reference;
  std::vector<TracedCall> writes;
  std::vector<TracedCall> reads;
};

// A few lines of the fixture: a loop, a comment line, an empty line and a
// SUB, so the writes include a separator line and every kind of line end.
std::string small_program() {
  const std::string excerpt = lines_of(fixture_text(), 114, 125);
  EXPECT_NE(excerpt.find("SUB DrawBox"), std::string::npos) << "the excerpt must hold the SUB line";
  return excerpt;
}

// Some thirty lines, so that reads of 128 bytes fail both while the input is
// opened and in the middle of the run.
std::string program_of_several_blocks() { return lines_of(fixture_text(), 96, 125); }

TEST_F(InjectedFault, TheCleanRunWritesEachTextAndLineEndOnItsOwn) {
  prepare(small_program());
  ASSERT_GE(writes.size(), 10u);
  EXPECT_EQ(bytes_of_first_writes(writes, writes.size()), reference.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const std::size_t size = std::stoul(writes[i].detail);
    if (i % 2 == 1)
      EXPECT_EQ(reference.substr(at, size), "\r\n") << "write " << i + 1;
    else
      EXPECT_EQ(reference.substr(at + size, 2), "\r\n") << "write " << i + 1 << " is one line's text";
    at += size;
  }
  EXPECT_NE(reference.find("\r\n \r\nSUB DrawBox (row%, col%, wide%, high%)\r\n"), std::string::npos)
      << "separator line before the SUB";
}

TEST_F(InjectedFault, EveryWriteOfASmallRunFailingKeepsWhatWentBefore) {
  prepare(small_program());
  for (const CodeCase& c : medium_faults) {
    for (std::size_t n = 1; n <= writes.size(); ++n) {
      SCOPED_TRACE(std::string(c.what) + " on write " + std::to_string(n));
      ProgramResult result = run("write:" + std::to_string(n) + ":" + c.what);
      ASSERT_TRUE(was_injected(result, "write", static_cast<long>(n))) << result.err;
      expect_abnormal_ending(result, c.error_text, message_row_after_first_line);
      EXPECT_EQ(output(), reference.substr(0, bytes_of_first_writes(writes, n - 1)));
    }
  }
}

TEST_F(InjectedFault, CodesOfAFailingWrite) {
  prepare(small_program());
  const CodeCase cases[] = {
      {"EDQUOT", "Disk Full"}, {"EFBIG", "Disk Full"}, {"zero", "Disk Full"},
      {"ENXIO", " 57"},        {"ENODEV", " 57"},      {"EAGAIN", " 51"},
  };
  const std::size_t n = 5;  // the text of a line in the middle of the run
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramResult result = run("write:" + std::to_string(n) + ":" + c.what);
    ASSERT_TRUE(was_injected(result, "write", static_cast<long>(n))) << result.err;
    expect_abnormal_ending(result, c.error_text, message_row_after_first_line);
    EXPECT_EQ(output(), reference.substr(0, bytes_of_first_writes(writes, n - 1)));
  }
}

TEST_F(InjectedFault, InterruptedAndPartialWritesAreCarriedThrough) {
  prepare(small_program());
  for (const char* what : {"EINTR", "short"}) {
    for (std::size_t n = 1; n <= writes.size(); ++n) {
      SCOPED_TRACE(std::string(what) + " on write " + std::to_string(n));
      ProgramResult result = run("write:" + std::to_string(n) + ":" + what);
      ASSERT_TRUE(was_injected(result, "write", static_cast<long>(n))) << result.err;
      EXPECT_EQ(result.exit_status, 0) << result.out;
      EXPECT_EQ(result.out, clean.out);
      EXPECT_EQ(output(), reference);
    }
  }
}

TEST_F(InjectedFault, EveryReadFailingIsADiskErrorAfterWholeLines) {
  prepare(program_of_several_blocks());
  ASSERT_GE(reads.size(), 5u);
  for (std::size_t n = 1; n <= reads.size(); ++n) {
    SCOPED_TRACE("EIO on read " + std::to_string(n));
    ProgramResult result = run("read:" + std::to_string(n) + ":EIO");
    ASSERT_TRUE(was_injected(result, "read", static_cast<long>(n))) << result.err;
    if (n == 1) {
      // The first block is read while the input is opened, before the output is.
      expect_abnormal_ending(result, "Disk Error", message_row_before_first_line);
      EXPECT_FALSE(output_exists()) << "no output file before the input is open";
      continue;
    }
    expect_abnormal_ending(result, "Disk Error", message_row_after_first_line);
    const std::string kept = output();
    EXPECT_EQ(kept, reference.substr(0, kept.size()));
    EXPECT_TRUE(kept.empty() || kept.ends_with("\r\n")) << "only whole lines are written";
  }
}

TEST_F(InjectedFault, InterruptedAndShortReadsLoseNothing) {
  prepare(program_of_several_blocks());
  for (const char* what : {"EINTR", "short"}) {
    for (std::size_t n = 1; n <= reads.size(); ++n) {
      SCOPED_TRACE(std::string(what) + " on read " + std::to_string(n));
      ProgramResult result = run("read:" + std::to_string(n) + ":" + what);
      ASSERT_TRUE(was_injected(result, "read", static_cast<long>(n))) << result.err;
      EXPECT_EQ(result.exit_status, 0) << result.out;
      EXPECT_EQ(output(), reference);
    }
  }
}

// An open cut short by a signal that is not Ctrl-C is made again.
TEST_F(InjectedFault, AnInterruptedOpenIsMadeAgain) {
  prepare(small_program());
  for (const char* fault : {"open:1:EINTR", "open:2:EINTR"}) {
    SCOPED_TRACE(fault);
    ProgramResult result = run(fault);
    ASSERT_TRUE(was_injected(result, "open", fault[5] - '0')) << result.err;
    EXPECT_EQ(result.exit_status, 0) << result.out;
    EXPECT_EQ(result.out, clean.out);
    EXPECT_EQ(output(), reference);
  }
}

// Both files are closed after the last line, the input first; a file system
// that reports a late write error there still ends the run abnormally, with
// every line written.
TEST_F(InjectedFault, AFailingCloseEndsTheRunAfterTheLastLine) {
  prepare(small_program());
  const struct {
    int close_number;
    const char* what;
    const char* error_text;
  } cases[] = {{1, "EIO", "Disk Error"}, {2, "EIO", "Disk Error"}, {2, "EDQUOT", "Disk Full"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " on close " + std::to_string(c.close_number));
    ProgramResult result = run("close:" + std::to_string(c.close_number) + ":" + c.what);
    ASSERT_TRUE(was_injected(result, "close", c.close_number)) << result.err;
    expect_abnormal_ending(result, c.error_text, message_row_after_first_line);
    EXPECT_EQ(output(), reference);
  }
}

// Open 1 is the input file, open 2 the output file. An output file that is
// there already keeps its contents when either open fails.
TEST_F(InjectedFault, CodesOfAFailingOpen) {
  prepare(small_program());
  struct OpenCase {
    int open_number;
    const char* what;
    const char* error_text;
  };
  // clang-format off
  const OpenCase cases[] = {
      {1, "EMFILE", " 67"},          {1, "ENFILE", " 67"},
      {1, "ENOMEDIUM", "Disk Not Found"}, {1, "EIO", "Disk Error"},
      {1, "ENXIO", " 57"},           {1, "EACCES", " 75"},
      {2, "EMFILE", " 67"},          {2, "ENOMEDIUM", "Disk Not Found"},
      {2, "EROFS", "Disk Write Protected"}, {2, "ENOSPC", "Disk Full"},
      {2, "EDQUOT", "Disk Full"},    {2, "EACCES", " 75"},
      {2, "EPERM", " 75"},           {2, "ENOENT", "Path Not Found"},
  };
  // clang-format on
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " on open " + std::to_string(c.open_number));
    put("out.txt", "precious");
    ProgramResult result = run_with_fault(folder_.path(), keys, "open:" + std::to_string(c.open_number) + ":" + c.what);
    ASSERT_TRUE(was_injected(result, "open", c.open_number)) << result.err;
    expect_abnormal_ending(result, c.error_text, message_row_before_first_line);
    EXPECT_EQ(file("out.txt"), "precious");
    EXPECT_EQ(file("in.bas"), input_);
  }
}

}  // namespace
}  // namespace quillmar::testing
