/*
 * Ties the scratch folder to the program runner: each run has the folder as its current directory,
 * and the runs differ in how the argument list is built. The program built is started directly or
 * through sh, while a run as a given user starts a copy made once per test, which the listing then
 * has to leave out.
 */
#include "support/scratch_run.h"

#include <unistd.h>

namespace quillmar::testing {

namespace {

const char* const program_copy = "quillmar";

// sh takes the word after the script as $0 and the next as $1, so the program's path reaches Q
// without being parsed as shell text, even with blanks in it.
std::vector<std::string> in_shell(const std::string& script) {
  return {"/bin/sh", "-c", "Q=\"$1\"; " + script, "sh", QUILLMAR_BINARY};
}

}  // namespace

void ScratchRun::put(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path path = at(name);
  std::filesystem::create_directories(path.parent_path());
  write_file(path, bytes);
}

std::map<std::string, std::string> ScratchRun::contents() const {
  std::map<std::string, std::string> all = folder_contents(folder_.path());
  // Until the copy is made, a file of this name is the test's own and stays in the listing.
  if (program_copied_) all.erase(program_copy);
  return all;
}

ProgramResult ScratchRun::quillmar(std::vector<std::string> arguments, const std::string& input) const {
  arguments.insert(arguments.begin(), QUILLMAR_BINARY);
  return run_binary(arguments, input, folder_.path().string());
}

ProgramResult ScratchRun::shell(const std::string& script, const std::string& input,
                                const std::vector<std::string>& environment) const {
  return run_binary(in_shell(script), input, folder_.path().string(), environment);
}

MeasuredResult ScratchRun::quillmar_measured(std::vector<std::string> arguments, const std::string& input) const {
  arguments.insert(arguments.begin(), QUILLMAR_BINARY);
  return run_binary_measured(arguments, input, folder_.path().string());
}

MeasuredResult ScratchRun::shell_measured(const std::string& script, const std::string& input) const {
  return run_binary_measured(in_shell(script), input, folder_.path().string());
}

ProgramResult ScratchRun::quillmar_as(uid_t user, std::vector<std::string> arguments, const std::string& input) {
  if (!program_copied_) {
    std::filesystem::copy_file(QUILLMAR_BINARY, at(program_copy), std::filesystem::copy_options::overwrite_existing);
    program_copied_ = true;
  }
  arguments.insert(arguments.begin(), at(program_copy).string());
  // Changing user needs privilege, so a run as the test's own user goes without setpriv. The words
  // go in front of the copy's path because setpriv runs what follows its options.
  if (user != ::geteuid()) {
    const std::string id = std::to_string(user);
    arguments.insert(arguments.begin(),
                     {"/usr/bin/env", "setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"});
  }
  return run_binary(arguments, input, folder_.path().string());
}

uid_t ScratchRun::unprivileged_user() { return ::geteuid() == 0 ? nobody : ::geteuid(); }

}  // namespace quillmar::testing
