// A FIFO named .editorconfig above a folder that is checked: the run ends,
// and the regular .editorconfig below it still sets the layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

using NonRegularEditorConfig = ScratchRun;

TEST_F(NonRegularEditorConfig, AFifoAboveIsPassedOverAndTheRegularFileApplies) {
  fs::create_directories(at("tmp"));
  ASSERT_EQ(::mkfifo(at(".editorconfig").c_str(), 0600), 0);
  put("project/.editorconfig", "[*.bas]\nindent_size = 2\n");
  put("project/src/tidy.bas", "sub go\n  print 1\nend sub\n");
  put("project/src/wide.bas", "sub go\n    print 1\nend sub\n");

  // The time limit only stops a run that would hang on the FIFO.
  const ProgramResult run = shell("cd project && exec /usr/bin/timeout -s KILL 10 \"$Q\" --style modern --check src",
                                  "", {"TMPDIR=" + at("tmp").string()});
  ASSERT_NE(run.exit_status, 128 + 9) << "the run did not end";
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.out, "src/wide.bas\n") << "indent 2 from project/.editorconfig";
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(at("tmp"))) << "the temporary copies are left behind";
}

}  // namespace
}  // namespace quillmar::testing
