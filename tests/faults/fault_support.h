// Helpers of the disk-fault tests: the screen a run leaves on standard output,
// the calls the fault library traced, and inputs cut from the layout fixture.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_folder.h"

namespace quillmar::testing {

// Input and output names, the six option answers left at No, then Yes to go.
inline std::string run_keys(const std::string& input, const std::string& output) {
  return input + "\r" + output + "\r" + std::string(6, '\r') + "\r";
}

// The final screen, rows counted from 1; rows past the last printed one are blank.
class FinalScreen {
 public:
  explicit FinalScreen(const std::string& out) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) rows_.push_back(line);
  }
  std::string row(int number) const {
    const auto index = static_cast<std::size_t>(number - 1);
    return index < rows_.size() ? rows_[index] : std::string();
  }
  int last_row() const { return static_cast<int>(rows_.size()); }

 private:
  std::vector<std::string> rows_;
};

// With every option question asked, a failure before the first counted line
// is reported on the progress row (20), a later one two rows below it.
inline constexpr int message_row_before_first_line = 20;
inline constexpr int message_row_after_first_line = 22;

// The abnormal ending: the message on `row`, "Abnormal Termination." under
// it, nothing after, exit status 1.
inline void expect_abnormal_ending(const ProgramResult& result, const std::string& error_text, int row) {
  const FinalScreen screen(result.out);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(screen.row(row - 1), "") << "the row above the message stays empty";
  EXPECT_EQ(screen.row(row), "An Error Has Occurred : " + error_text) << result.out;
  EXPECT_EQ(screen.row(row + 1), "Abnormal Termination.");
  EXPECT_EQ(screen.last_row(), row + 1) << result.out;
}

// One call that the fault library counted, from its trace on standard error.
struct TracedCall {
  std::string op;
  long number = 0;
  std::string detail;  // the byte count asked for, or the path opened
  long result = 0;
  bool injected = false;
};

inline std::vector<TracedCall> traced_calls(const std::string& err, const std::string& op) {
  std::vector<TracedCall> calls;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string tag, arrow, result;
    TracedCall call;
    if (!(words >> tag >> call.op >> call.number >> call.detail >> arrow >> result)) continue;
    if (tag != "quillmar-fault:" || arrow != "->" || call.op != op) continue;
    call.result = std::stol(result);
    std::string rest;
    while (words >> rest) call.injected = call.injected || rest == "injected";
    calls.push_back(call);
  }
  return calls;
}

// The bytes handed over by writes 1 to n.
inline std::size_t bytes_of_first_writes(const std::vector<TracedCall>& writes, std::size_t n) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < n && i < writes.size(); ++i) total += std::stoul(writes[i].detail);
  return total;
}

inline std::string fixture_text() { return read_file(fixture_program()); }

// Physical lines first..last (counted from 1) of a text, line ends included.
inline std::string lines_of(const std::string& text, int first, int last) {
  std::string part;
  int number = 1;
  std::size_t at = 0;
  while (at < text.size() && number <= last) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (number >= first) part += text.substr(at, end - at);
    at = end;
    ++number;
  }
  return part;
}

// The program runs with the fault library preloaded. A sanitized program
// insists on its runtime coming first; the library only forwards to it, so
// that check is turned off for the child.
inline void allow_preload_under_sanitizer() {
  static const bool done = [] {
    const char* old = ::getenv("ASAN_OPTIONS");
    std::string options = old != nullptr && *old != '\0' ? std::string(old) + ":" : std::string();
    options += "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    return true;
  }();
  (void)done;
}

// A run of the program in `folder` with the fault library watching the files
// under it; `fault` is empty for a fault-free run. Without `arguments` the
// program runs its dialogue on `keys`.
inline ProgramResult run_with_fault(const std::filesystem::path& folder, const std::string& keys,
                                    const std::string& fault, const std::vector<std::string>& arguments = {}) {
  allow_preload_under_sanitizer();
  std::vector<std::string> environment = {
      std::string("LD_PRELOAD=") + QUILLMAR_FAULT_LIBRARY,
      "QUILLMAR_FAULT_DIR=" + std::filesystem::canonical(folder).string(),
      "QUILLMAR_FAULT_TRACE=1",
  };
  if (!fault.empty()) environment.push_back("QUILLMAR_FAULT=" + fault);
  std::vector<std::string> command = {QUILLMAR_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return run_binary(command, keys, folder.string(), environment);
}

// A program on the search path, or "" when there is none.
inline std::string find_program(const std::string& name) {
  const char* path = ::getenv("PATH");
  std::istringstream parts(path != nullptr ? path : "/usr/sbin:/usr/bin:/sbin:/bin");
  for (std::string dir; std::getline(parts, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

}  // namespace quillmar::testing
