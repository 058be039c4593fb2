// A test with a scratch folder of its own: it puts files there, reads them
// back and runs the real program with the folder as its current directory.
#pragma once

#include <gtest/gtest.h>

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
  std::filesystem::path at(std::string_view name) const { return folder_.path() / name; }
  // Writes `bytes` to `name`, making the folders on its way.
  void put(std::string_view name, std::string_view bytes) const;
  std::string file(std::string_view name) const { return read_file(at(name)); }
  bool exists(std::string_view name) const { return std::filesystem::exists(at(name)); }
  // Every file of the folder with its bytes: two calls compared show any change.
  std::map<std::string, std::string> contents() const { return folder_contents(folder_.path()); }

  // The program with `arguments`, `input` on its standard input.
  ProgramResult quillmar(std::vector<std::string> arguments, const std::string& input = "") const;
  // `script` runs in sh with $Q the program, for the redirections of a shell.
  ProgramResult shell(const std::string& script, const std::string& input = "") const;

  TempFolder folder_;
};

}  // namespace quillmar::testing
