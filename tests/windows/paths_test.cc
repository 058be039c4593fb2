// Windows paths by their text: drive letters, both separators, UNC and long
// names, and the file URIs of editors both ways.

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::platform {
namespace {

// The separator before the name goes, except where it marks a root: "C:\A.BAS" gives "C:\",
// because "C:" alone means the current folder of that drive. A server's share counts as a root
// too, and a bare name gives ".".
TEST(WindowsPaths, FolderOfAPath) {
  struct Case {
    std::string path;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"C:\\x\\A.BAS", "C:\\x"},
      {"c:/x/a.bas", "c:/x"},
      {"C:\\A.BAS", "C:\\"},
      {"C:A.BAS", "C:"},
      {"\\A.BAS", "\\"},
      {"x/y\\A.BAS", "x/y"},
      {"A.BAS", "."},
      {"\\\\server\\share\\A.BAS", "\\\\server\\share\\"},
      {"\\\\?\\C:\\x\\A.BAS", "\\\\?\\C:\\x"},
      {"\\\\?\\C:\\A.BAS", "\\\\?\\C:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
}

// "C:x" depends on the drive's current folder and so is not rooted, while "\x" is, though it names
// no drive.
TEST(WindowsPaths, RootedPaths) {
  struct Case {
    std::string path;
    bool rooted;
  };
  const std::vector<Case> cases = {
      {"C:\\x", true},        {"c:/x", true}, {"\\x", true},   {"/x", true}, {"\\\\server\\share\\x", true},
      {"\\\\?\\C:\\x", true}, {"C:x", false}, {"x\\y", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_rooted(c.path), c.rooted) << c.path;
}

TEST(WindowsPaths, NameJoinedToAFolder) {
  EXPECT_EQ(joined_path("C:\\x", "A.BAS"), "C:\\x\\A.BAS");
  EXPECT_EQ(joined_path("c:/x/", "A.BAS"), "c:/x/A.BAS");
  // No separator goes in after a bare drive, as "C:\A.BAS" would be a different file.
  EXPECT_EQ(joined_path("C:", "A.BAS"), "C:A.BAS");
  EXPECT_EQ(joined_path("", "A.BAS"), "A.BAS");
}

TEST(WindowsPaths, FileUrisBothWays) {
  struct Case {
    std::string uri;
    std::string path;
  };
  // As VS Code writes them (the colon escaped) and as others do.
  const std::vector<Case> from_uri = {
      {"file:///c%3A/x/A.BAS", "c:\\x\\A.BAS"},
      {"file:///C:/x/a%20b.bas", "C:\\x\\a b.bas"},
      {"file://localhost/C:/x/A.BAS", "C:\\x\\A.BAS"},
      {"file://server/share/A.BAS", "\\\\server\\share\\A.BAS"},
      {"untitled:Untitled-1", ""},
  };
  // Slashes become backslashes and the drive letter keeps its case. The host localhost disappears,
  // another host starts a UNC path, and a URI of another scheme gives an empty path.
  for (const Case& c : from_uri) EXPECT_EQ(path_of_file_uri(c.uri), c.path) << c.uri;

  // Not the reverse of the table above: long-name prefixes are dropped, so "\\?\C:\x\A.BAS" and
  // "C:\x\A.BAS" share one URI, and a relative path gives an empty one.
  const std::vector<Case> to_uri = {
      {"file:///C%3A/x/A.BAS", "C:\\x\\A.BAS"},
      {"file:///c%3A/x/a%20b.bas", "c:/x/a b.bas"},
      {"file://server/share/A.BAS", "\\\\server\\share\\A.BAS"},
      {"file:///C%3A/x/A.BAS", "\\\\?\\C:\\x\\A.BAS"},
      {"file://server/share/A.BAS", "\\\\?\\UNC\\server\\share\\A.BAS"},
      {"", "x\\A.BAS"},
  };
  for (const Case& c : to_uri) EXPECT_EQ(file_uri_of_path(c.path), c.uri) << c.path;
}

}  // namespace
}  // namespace quillmar::platform
