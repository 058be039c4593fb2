// The ignore rules of a walk in real git work trees made by Debian's git:
// .gitignore at several levels, .git/info/exclude and the global excludes
// file (through a HOME of the test's own), --exclude and --no-ignore.
#include "cli/ignore_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

const std::string messy = "for i = 1 to 2\nprint i\nnext i\n";

class IgnoreRulesRun : public ScratchRun {
 protected:
  void SetUp() override {
    if (shell("command -v git").exit_status != 0) GTEST_SKIP() << "needs Debian's git";
  }

  std::vector<std::string> environment() const {
    return {"HOME=" + folder_.path().string(), "XDG_CONFIG_HOME=" + (folder_.path() / ".config").string(),
            "GIT_CONFIG_NOSYSTEM=1"};
  }

  ProgramResult sh(const std::string& script) const { return shell(script, "", environment()); }

  // The names --check lists (every file here would change), sorted.
  std::vector<std::string> checked(const std::string& arguments, const std::string& folder = ".") const {
    const ProgramResult result = sh("cd " + folder + " && \"$Q\" --check " + arguments);
    EXPECT_LE(result.exit_status, 1) << result.err;
    return sorted_lines(result.out);
  }

  static std::vector<std::string> sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // A work tree with rules at every level git reads them from.
  void make_work_tree() {
    ASSERT_EQ(sh("git init -q work").exit_status, 0);
    put("work/.gitignore", "build/\n*.gen.bas\n!y.gen.bas\n");
    put("work/sub/.gitignore", "local.bas\n");
    put("work/.git/info/exclude", "info.bas\n");
    put(".config/git/ignore", "global.bas\n");
    for (const char* name : {"a.bas", "x.gen.bas", "build/b.bas", "sub/local.bas", "sub/y.gen.bas",
                             "sub/deep/local.bas", "sub/deep/c.bas", "info.bas", "global.bas", "sub/build.bas"}) {
      put(std::string("work/") + name, messy);
    }
  }
};

TEST_F(IgnoreRulesRun, AWalkSkipsWhatGitIgnoresAtEveryLevel) {
  make_work_tree();
  const std::vector<std::string> taken = {"work/a.bas", "work/sub/build.bas", "work/sub/deep/c.bas",
                                          "work/sub/y.gen.bas"};
  EXPECT_EQ(checked("work"), taken);
  // git's own list of the files it does not ignore is the same.
  const ProgramResult git =
      sh("cd work && git ls-files --others --exclude-standard | grep '\\.bas$' | sed 's|^|work/|'");
  EXPECT_EQ(sorted_lines(git.out), taken);
  // From inside the tree, and for a folder below its top.
  EXPECT_EQ(checked(".", "work/sub"), (std::vector<std::string>{"./build.bas", "./deep/c.bas", "./y.gen.bas"}));
  EXPECT_EQ(checked("sub", "work"), (std::vector<std::string>{"sub/build.bas", "sub/deep/c.bas", "sub/y.gen.bas"}));
  // --no-ignore takes every BASIC file; a file named is always taken.
  EXPECT_EQ(checked("--no-ignore work").size(), 10u);
  EXPECT_EQ(checked("work/x.gen.bas work/build/b.bas"),
            (std::vector<std::string>{"work/build/b.bas", "work/x.gen.bas"}));
}

TEST_F(IgnoreRulesRun, TheGlobalExcludesFileComesFromGitsConfiguration) {
  make_work_tree();
  put("my-excludes", "a.bas\n");
  ASSERT_EQ(sh("git config --global core.excludesFile \"$PWD/my-excludes\"").exit_status, 0);
  // The file named by core.excludesFile stands in for the default one.
  EXPECT_EQ(checked("work"), (std::vector<std::string>{"work/global.bas", "work/sub/build.bas", "work/sub/deep/c.bas",
                                                       "work/sub/y.gen.bas"}));
}

TEST_F(IgnoreRulesRun, ExcludeMatchesThePathBelowTheNamedFolder) {
  for (const char* name : {"a.bas", "old/b.bas", "old/deep/c.bas", "new/old/d.bas", "new/e.bas"}) {
    put(std::string("tree/") + name, messy);
  }
  struct Case {
    std::string arguments;
    std::vector<std::string> taken;
  };
  const std::vector<Case> cases = {
      {"--exclude old tree", {"tree/a.bas", "tree/new/e.bas", "tree/new/old/d.bas"}},
      {"--exclude 'old/*' tree", {"tree/a.bas", "tree/new/e.bas", "tree/new/old/d.bas"}},
      {"--exclude '*/old' tree", {"tree/a.bas", "tree/new/e.bas", "tree/old/b.bas", "tree/old/deep/c.bas"}},
      {"--exclude '*.bas' tree", {}},
      {"--exclude 'new/?.bas' --exclude old tree", {"tree/a.bas", "tree/new/old/d.bas"}},
      {"--exclude old tree/old/b.bas", {"tree/old/b.bas"}},
      {"--exclude deep tree/old", {"tree/old/b.bas"}},
  };
  for (const Case& c : cases) EXPECT_EQ(checked(c.arguments), c.taken) << c.arguments;
}

}  // namespace
}  // namespace quillmar::testing
