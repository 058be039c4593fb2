// Runs the real program as a child process: bytes in on standard input,
// standard output and error and the exit status out.
#pragma once

#include <string>
#include <vector>

namespace quillmar::testing {

struct ProgramResult {
  int exit_status = -1;  // 128 + N when ended by signal N
  std::string out;
  std::string err;
};

// `environment` holds NAME=value entries that add to the test's own or replace its entries of those names.
ProgramResult run_binary(const std::vector<std::string>& arguments, const std::string& input, const std::string& folder,
                         const std::vector<std::string>& environment = {});

// The program itself, headless, with `keys` typed into its dialogue.
inline ProgramResult run_quillmar(const std::string& keys, const std::string& folder,
                                  const std::vector<std::string>& environment = {}) {
  return run_binary({QUILLMAR_BINARY}, keys, folder, environment);
}

// A run and the program's peak resident memory in KiB.
struct MeasuredResult {
  ProgramResult program;
  long peak_rss_kib = -1;
};

// run_binary under GNU time (Debian's package time), which reads the peak from
// wait4 of a child it forked itself. From the test process the peak would
// also count the copy of the test process the child was until its exec.
MeasuredResult run_binary_measured(const std::vector<std::string>& arguments, const std::string& input,
                                   const std::string& folder, const std::vector<std::string>& environment = {});

inline MeasuredResult run_quillmar_measured(const std::string& keys, const std::string& folder,
                                            const std::vector<std::string>& environment = {}) {
  return run_binary_measured({QUILLMAR_BINARY}, keys, folder, environment);
}

}  // namespace quillmar::testing
