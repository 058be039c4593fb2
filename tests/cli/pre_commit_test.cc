// The project's pre-commit hook in a real pre-commit run: a temporary git
// repository lists the hook, and a commit lays its BASIC file out. The
// README's examples are run as they are written.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;

class PreCommitHook : public ScratchRun {
 protected:
  void SetUp() override {
    if (shell("command -v pre-commit && command -v git").exit_status != 0) {
      GTEST_SKIP() << "needs Debian's pre-commit and git";
    }
    // No style named: the hook lays out in the modern style.
    put("work/.editorconfig", "[*.{bas,BAS}]\nindent_size = 2\n");
    put("work/GAME.BAS", "sub go\nprint 1\nend sub\n");
    put("work/notes.txt", "sub go\nprint 1\nend sub\n");
  }

  ProgramResult sh(const std::string& script) const {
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
    return shell(script, "", environment);
  }

  // The hook's own repository: this project's hook file, committed; its commit.
  std::string commit_hooks() {
    fs::create_directories(at("hooks"));
    fs::copy_file(fs::path(QUILLMAR_SOURCE_DIR) / ".pre-commit-hooks.yaml", at("hooks/.pre-commit-hooks.yaml"));
    EXPECT_EQ(sh("cd hooks && git init -q && git add . && git commit -qm hooks").exit_status, 0);
    const ProgramResult revision = sh("cd hooks && git rev-parse HEAD");
    EXPECT_EQ(revision.exit_status, 0);
    return revision.out.substr(0, revision.out.find('\n'));
  }

  // Two runs over the work repository with `config`: the first lays the
  // BASIC file out and fails, as a hook that changed files does; the second
  // passes.
  void expect_laid_out_by(const std::string& config) {
    put("work/.pre-commit-config.yaml", config);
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
};

// The README's ```yaml block that holds `marker`.
std::string readme_block(const std::string& marker) {
  const std::string readme = read_file(fs::path(QUILLMAR_SOURCE_DIR) / "README.md");
  for (std::size_t at = 0; (at = readme.find("```yaml\n", at)) != std::string::npos;) {
    at += 8;
    const std::string block = readme.substr(at, readme.find("```", at) - at);
    if (block.find(marker) != std::string::npos) return block;
  }
  ADD_FAILURE() << "the README has no yaml block with " << marker;
  return {};
}

TEST_F(PreCommitHook, LaysOutTheStagedFileAndReportsTheChange) {
  const std::string rev = commit_hooks();
  // pre-commit wants a fixed revision, not HEAD.
  expect_laid_out_by("repos:\n- repo: " + at("hooks").string() + "\n  rev: " + rev + "\n  hooks:\n  - id: quillmar\n");
}

TEST_F(PreCommitHook, TheReadmesExampleWorksWithTheReleaseTagItNames) {
  commit_hooks();
  std::string config = readme_block("rev:");
  const std::smatch rev = [&] {
    std::smatch found;
    std::regex_search(config, found, std::regex("rev: (\\S+)"));
    return found;
  }();
  ASSERT_FALSE(rev.empty()) << config;
  const std::string tag = rev[1];
  EXPECT_TRUE(std::regex_match(tag, std::regex("v[0-9]+\\.[0-9]+\\.[0-9]+"))) << "a release tag: " << tag;
  // The release as this checkout would tag it, where the README says the project is kept.
  ASSERT_EQ(sh("cd hooks && git tag " + tag).exit_status, 0);
  const std::regex repository("repo: \\S+");
  config =
      std::regex_replace(config, repository, "repo: " + at("hooks").string(), std::regex_constants::format_first_only);
  expect_laid_out_by(config);
}

TEST_F(PreCommitHook, TheReadmesLocalExampleRunsTheInstalledProgram) {
  const std::string config = readme_block("repo: local");
  EXPECT_NE(config.find("entry: quillmar"), std::string::npos) << config;
  expect_laid_out_by(config);
}

}  // namespace
}  // namespace quillmar::testing
