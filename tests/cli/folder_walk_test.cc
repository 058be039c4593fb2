// The walk's own answer for a folder that cannot be walked at all: the
// command line only walks what it has seen to be a folder, so these never
// reach it end to end.
#include "cli/folder_walk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

using FolderWalk = ScratchRun;

TEST_F(FolderWalk, AFolderThatCannotBeOpenedIsItsOwnFailedEntry) {
  put("file.bas", "print 1\n");
  struct Case {
    std::string path;
    FailureCode code;
    int error;
  };
  // Missing is told here, unlike an entry gone from the walk's own listing: it was named.
  const std::vector<Case> cases = {
      {at("missing").string(), FailureCode::file_not_found, ENOENT},
      {at("file.bas").string(), FailureCode::path_not_found, ENOTDIR},
  };
  for (const Case& c : cases) {
    const std::vector<WalkEntry> entries = basic_files_under(c.path);
    ASSERT_EQ(entries.size(), 1u) << c.path;
    EXPECT_EQ(entries[0].path, c.path);
    ASSERT_TRUE(entries[0].failure) << c.path;
    EXPECT_EQ(entries[0].failure->code(), c.code) << c.path;
    EXPECT_EQ(entries[0].failure->system_error(), c.error) << c.path;
  }
}

}  // namespace
}  // namespace quillmar::testing
