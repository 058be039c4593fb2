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

ProgramResult run_binary(const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& folder, const std::vector<std::string>& environment = {});

// The program itself, headless, with `keys` typed into its dialogue.
inline ProgramResult run_quillmar(const std::string& keys, const std::string& folder,
                                  const std::vector<std::string>& environment = {}) {
  return run_binary({QUILLMAR_BINARY}, keys, folder, environment);
}

}  // namespace quillmar::testing
