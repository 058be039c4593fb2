// The folder calls the walk of the command line stands on: a listing that
// gives every name once, and links told apart from what they lead to.
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

using platform::FileKind;
using platform::Folder;

// A folder with one entry of each kind the walk tells apart.
class FolderOfEachKind : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(folder_.path() / "file.bas", "print 1\n");
    std::filesystem::create_directory(folder_.path() / "sub");
    std::filesystem::create_symlink("file.bas", folder_.path() / "file_link");
    std::filesystem::create_directory_symlink("sub", folder_.path() / "sub_link");
  }

  TempFolder folder_;
};

TEST_F(FolderOfEachKind, ListsEveryNameOnceAndEachEntryIsItsOwnKind) {
  Folder folder;
  ASSERT_EQ(folder.open(folder_.path().string()), 0);
  std::map<std::string, int> seen;
  std::map<std::string, std::optional<FileKind>> listed_kinds;
  ASSERT_EQ(folder.list([&](const platform::FolderEntry& entry) {
    ++seen[std::string(entry.name)];
    listed_kinds[std::string(entry.name)] = entry.kind;
  }),
            0);
  const std::map<std::string, int> expected = {{".", 1},         {"..", 1},  {"file.bas", 1},
                                               {"file_link", 1}, {"sub", 1}, {"sub_link", 1}};
  EXPECT_EQ(seen, expected);

  // A link is a link, whether the listing tells it or the entry's status does.
  const std::map<std::string, FileKind> kinds = {{"file.bas", FileKind::regular},
                                                 {"sub", FileKind::directory},
                                                 {"file_link", FileKind::link},
                                                 {"sub_link", FileKind::link}};
  for (const auto& [name, kind] : kinds) {
    if (listed_kinds[name]) {
      EXPECT_EQ(*listed_kinds[name], kind) << name;
    }
    const platform::EntryKindResult found = folder.kind_of_entry(name);
    EXPECT_EQ(found.error, 0) << name;
    EXPECT_EQ(found.kind, kind) << name;
  }
  EXPECT_EQ(folder.kind_of_entry("missing").error, ENOENT);
}

TEST_F(FolderOfEachKind, AnEntryIsOpenedOnlyWhenItIsAFolderItself) {
  Folder parent;
  ASSERT_EQ(parent.open(folder_.path().string()), 0);
  const std::map<std::string, int> cases = {{"sub", 0}, {"file.bas", ENOTDIR}, {"missing", ENOENT}};
  for (const auto& [name, error] : cases) {
    Folder entry;
    EXPECT_EQ(entry.open_entry(parent, name), error) << name;
  }
  // A link is refused even where it leads to a folder; Linux says so with
  // ENOTDIR, as the folder was asked for and the link is none.
  Folder link;
  const int link_error = link.open_entry(parent, "sub_link");
  EXPECT_TRUE(link_error == ENOTDIR || link_error == ELOOP) << link_error;
  // The folder named by its path may be reached through a link.
  Folder through_link;
  EXPECT_EQ(through_link.open(folder_ / "sub_link"), 0);
  Folder file;
  EXPECT_EQ(file.open(folder_ / "file.bas"), ENOTDIR);
}

}  // namespace
}  // namespace quillmar::testing
