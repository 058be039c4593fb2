// Whole runs in-process: keys in through a scripted terminal, in a temporary
// folder that is the current directory for the run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "dialogue/run_program.h"
#include "support/scratch_run.h"
#include "support/screen_rows.h"
#include "support/scripted_terminal.h"

namespace quillmar::testing {

struct RunResult {
  int status = -1;
  std::vector<std::string> rows;  // rows 1 to 25, trailing blanks removed
  std::string row(int number) const { return rows.at(static_cast<std::size_t>(number - 1)); }
};

class WholeRun : public ScratchRun {
 protected:
  WholeRun() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
  ~WholeRun() override { std::filesystem::current_path(previous_); }

  RunResult run(const std::string& keys) {
    Screen screen;
    ScriptedTerminal terminal(keys);
    RunResult result;
    result.status = run_program(screen, terminal);
    for (int row = 1; row <= screen_rows; ++row) {
      result.rows.push_back(trimmed_row(screen, row));
    }
    return result;
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace quillmar::testing
