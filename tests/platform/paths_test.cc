// Paths by their text: the folder of a path, joining, rooted paths, and the
// file URIs of editors both ways.

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::platform {
namespace {

TEST(Paths, FolderOfAPath) {
  struct Case {
    std::string path;
    std::string folder;
  };
  // A slash at the end leaves an empty name behind it, so "a/b/" gives "a/b". A path without a
  // slash gives "." and not an empty text, and the slashes before a name at the root come down to
  // one, so "//prog.bas" gives "/".
  const std::vector<Case> cases = {
      {"a/b/prog.bas", "a/b"}, {"/home/prog.bas", "/home"}, {"/prog.bas", "/"}, {"/", "/"},
      {"//prog.bas", "/"},     {"prog.bas", "."},           {"", "."},          {"a/b/", "a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
}

TEST(Paths, NameJoinedToAFolder) {
  struct Case {
    std::string folder;
    std::string name;
    std::string path;
  };
  // One slash goes between the two unless the folder is empty or already ends in one. After an
  // empty folder a slash would turn the relative "prog.bas" into the rooted "/prog.bas".
  const std::vector<Case> cases = {
      {"src", "prog.bas", "src/prog.bas"}, {"src/", "prog.bas", "src/prog.bas"}, {"/", "prog.bas", "/prog.bas"},
      {"", "prog.bas", "prog.bas"},        {".", "prog.bas", "./prog.bas"},
  };
  for (const Case& c : cases) EXPECT_EQ(joined_path(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(Paths, RootedPaths) {
  EXPECT_TRUE(is_rooted("/"));
  EXPECT_TRUE(is_rooted("/home/prog.bas"));
  EXPECT_FALSE(is_rooted("home/prog.bas"));
  EXPECT_FALSE(is_rooted("./prog.bas"));
  EXPECT_FALSE(is_rooted(""));
}

// Each path and its URI, in both directions.
TEST(Paths, FileUrisAndPathsBothWays) {
  struct Case {
    std::string path;
    std::string uri;
  };
  // Bytes are escaped one by one, so "\xff", which is not valid UTF-8, still comes back unchanged.
  // The slashes between names stay as they are, while a ":" is escaped.
  const std::vector<Case> cases = {
      {"/home/a b/prog.bas", "file:///home/a%20b/prog.bas"},
      {"/100%/prog.bas", "file:///100%25/prog.bas"},
      {"/caf\xc3\xa9/\xe6\x97\xa5.bas", "file:///caf%C3%A9/%E6%97%A5.bas"},
      {"/raw\xff.bas", "file:///raw%FF.bas"},
      {"/a-b_c.d~e/Prog9.BAS", "file:///a-b_c.d~e/Prog9.BAS"},
      {"/x#y?z:w@v+u.bas", "file:///x%23y%3Fz%3Aw%40v%2Bu.bas"},
      {"/", "file:///"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_uri_of_path(c.path), c.uri) << c.path;
    EXPECT_EQ(path_of_file_uri(c.uri), c.path) << c.uri;
  }
}

TEST(Paths, PathsOfOtherUris) {
  struct Case {
    std::string uri;
    std::string path;
  };
  // These are checked one way only, since file_uri_of_path would write some of them differently:
  // "%2F" becomes a slash that separates "a" from "b.bas", and that slash would be written plain.
  // An empty path means that the URI names no file here.
  const std::vector<Case> cases = {
      {"file://localhost/x.bas", "/x.bas"},
      {"file:///a%c3%a9.bas", "/a\xc3\xa9.bas"},  // lower-case hex digits
      {"file:///a%2Fb.bas", "/a/b.bas"},
      {"file:///a%20", "/a "},
      // An escape without two hex digits after it stays as it is.
      {"file:///100%", "/100%"},
      {"file:///a%2", "/a%2"},
      {"file:///a%zz.bas", "/a%zz.bas"},
      // Not a file of this host.
      {"file://server/x.bas", ""},
      {"file://", ""},
      {"untitled:Untitled-1", ""},
      {"https://example.com/x.bas", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(path_of_file_uri(c.uri), c.path) << c.uri;
}

TEST(Paths, NoUriForAPathThatIsNotRooted) {
  // The empty text is the answer for "no URI", so callers have to test for it.
  EXPECT_EQ(file_uri_of_path("prog.bas"), "");
  EXPECT_EQ(file_uri_of_path("src/prog.bas"), "");
  EXPECT_EQ(file_uri_of_path(""), "");
}

}  // namespace
}  // namespace quillmar::platform
