// The project's pre-commit hook in a real pre-commit run: a temporary git
// repository lists the hook, and a commit lays its BASIC file out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

using PreCommitHook = ScratchRun;

TEST_F(PreCommitHook, LaysOutTheStagedFileAndReportsTheChange) {
  if (shell("command -v pre-commit && command -v git").exit_status != 0) {
    GTEST_SKIP() << "needs Debian's pre-commit and git";
  }
  // The hook's own repository: this project's hook file, committed.
  fs::create_directories(at("hooks"));
  fs::copy_file(fs::path(QUILLMAR_SOURCE_DIR) / ".pre-commit-hooks.yaml", at("hooks/.pre-commit-hooks.yaml"));
  // No style named: the hook lays out in the modern style.
  put("work/.editorconfig", "[*.{bas,BAS}]\nindent_size = 2\n");
  put("work/GAME.BAS", "sub go\nprint 1\nend sub\n");
  put("work/notes.txt", "sub go\nprint 1\nend sub\n");
  const std::string binary_folder = fs::path(QUILLMAR_BINARY).parent_path().string();
  const std::vector<std::string> environment = {
      "PATH=" + binary_folder + ":/usr/local/bin:/usr/bin:/bin",
      "HOME=" + folder_.path().string(),
      "PRE_COMMIT_HOME=" + at("cache").string(),
      "GIT_AUTHOR_NAME=t",
      "GIT_AUTHOR_EMAIL=t@example.org",
      "GIT_COMMITTER_NAME=t",
      "GIT_COMMITTER_EMAIL=t@example.org",
      "GIT_CONFIG_NOSYSTEM=1",
  };
  auto sh = [&](const std::string& script) { return shell(script, "", environment); };
  ASSERT_EQ(sh("cd hooks && git init -q && git add . && git commit -qm hooks").exit_status, 0);
  // pre-commit wants a fixed revision, not HEAD.
  const ProgramResult revision = sh("cd hooks && git rev-parse HEAD");
  ASSERT_EQ(revision.exit_status, 0);
  const std::string rev = revision.out.substr(0, revision.out.find('\n'));
  put("work/.pre-commit-config.yaml",
      "repos:\n- repo: " + at("hooks").string() + "\n  rev: " + rev + "\n  hooks:\n  - id: quillmar\n");
  ASSERT_EQ(sh("cd work && git init -q && git add .").exit_status, 0);

  const ProgramResult run = sh("cd work && pre-commit run --all-files");
  EXPECT_EQ(run.exit_status, 1) << "a hook that changed files fails the run: " << run.out << run.err;
  EXPECT_NE(run.out.find("files were modified by this hook"), std::string::npos) << run.out << run.err;
  EXPECT_EQ(file("work/GAME.BAS"), "sub go\n  print 1\nend sub\n");
  EXPECT_EQ(file("work/notes.txt"), "sub go\nprint 1\nend sub\n") << "only BASIC files are taken";

  const ProgramResult again = sh("cd work && git add . && pre-commit run --all-files");
  EXPECT_EQ(again.exit_status, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("Passed"), std::string::npos) << again.out;
}

}  // namespace
}  // namespace quillmar::testing
