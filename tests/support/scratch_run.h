// A test with a scratch folder of its own: it puts files there, reads them
// back and runs the real program with the folder as its current directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/run_binary.h"
#include "support/temp_folder.h"

namespace quillmar::testing {

class ScratchRun : public ::testing::Test {
 protected:
  static constexpr uid_t nobody = 65534;

  std::filesystem::path at(std::string_view name) const { return folder_.path() / name; }
  // Writes `bytes` to `name`, making the folders on its way.
  void put(std::string_view name, std::string_view bytes) const;
  std::string file(std::string_view name) const { return read_file(at(name)); }
  bool exists(std::string_view name) const { return std::filesystem::exists(at(name)); }
  // Every file of the folder with its bytes, the program's own copy left
  // out: two calls compared show any change.
  std::map<std::string, std::string> contents() const;

  // The program with `arguments`, `input` on its standard input.
  ProgramResult quillmar(std::vector<std::string> arguments, const std::string& input = "") const;
  // `script` runs in sh with $Q the program, for the redirections of a shell;
  // `environment` adds to the test's own or replaces its entries.
  ProgramResult shell(const std::string& script, const std::string& input = "",
                      const std::vector<std::string>& environment = {}) const;
  // Both as above under GNU time, with the run's peak memory.
  MeasuredResult quillmar_measured(std::vector<std::string> arguments, const std::string& input = "") const;
  MeasuredResult shell_measured(const std::string& script, const std::string& input = "") const;

  // The program run as `user` with no supplementary groups, through setpriv
  // unless that is the test's own user. It runs from a copy in the folder,
  // named quillmar, so that a user who is not root may run it whatever the
  // build folder's permissions; exit 127 when there is no setpriv.
  ProgramResult quillmar_as(uid_t user, std::vector<std::string> arguments, const std::string& input = "");
  // The user whom the file system holds to its permissions: nobody when the
  // tests run as root, else the test's own user.
  static uid_t unprivileged_user();

  TempFolder folder_;

 private:
  bool program_copied_ = false;
};

}  // namespace quillmar::testing
