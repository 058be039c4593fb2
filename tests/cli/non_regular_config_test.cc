// A FIFO named .editorconfig above a folder that is checked: the run ends,
// and the regular .editorconfig below it still sets the layout.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"
#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

TEST(NonRegularEditorConfig, AFifoAboveIsPassedOverAndTheRegularFileApplies) {
  TempFolder folder;
  const fs::path project = folder.path() / "project";
  fs::create_directories(project / "src");
  fs::create_directories(folder.path() / "tmp");
  ASSERT_EQ(::mkfifo((folder.path() / ".editorconfig").c_str(), 0600), 0);
  write_file(project / ".editorconfig", "[*.bas]\nindent_size = 2\n");
  write_file(project / "src/tidy.bas", "sub go\n  print 1\nend sub\n");
  write_file(project / "src/wide.bas", "sub go\n    print 1\nend sub\n");

  // The time limit only stops a run that would hang on the FIFO.
  const ProgramResult run =
      run_binary({"/usr/bin/env", "TMPDIR=" + (folder.path() / "tmp").string(), "/usr/bin/timeout", "-s", "KILL", "10",
                  QUILLMAR_BINARY, "--style", "modern", "--check", "src"},
                 "", project.string());
  ASSERT_NE(run.exit_status, 128 + 9) << "the run did not end";
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(run.out, "src/wide.bas\n") << "indent 2 from project/.editorconfig";
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.path() / "tmp")) << "the temporary copies are left behind";
}

}  // namespace
}  // namespace quillmar::testing
