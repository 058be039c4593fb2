// The settings of the files of one run, each folder looked at once: the same
// as asking the library about every file, in any order of the files.
#include "settings/settings_cache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

std::string described(const FileSettings& found) {
  if (found.problem) return "problem in " + found.problem->file + ": " + found.problem->key;
  const Settings s = settle({}, found.choices);
  return std::string(s.style == Style::modern ? "modern" : "classic") + " indent " +
         std::to_string(s.modern.indent_size) + (s.modern.indent_with_tabs ? " tabs" : " blanks") + " keywords " +
         std::to_string(static_cast<int>(s.modern.keywords)) + " blank lines " + std::to_string(s.modern.blank_lines) +
         " line ends " + std::to_string(static_cast<int>(s.modern.line_ends));
}

TEST(SettingsCache, GivesWhatTheLibraryGivesForEveryFile) {
  TempFolder folder;
  namespace fs = std::filesystem;
  fs::create_directories(folder.path() / "plain/inner");
  fs::create_directories(folder.path() / "styled/deep");
  fs::create_directories(folder.path() / "odd/.editorconfig");  // a folder of that name
  fs::create_directories(folder.path() / "broken");
  write_file(folder.path() / "styled/.editorconfig", "[*.bas]\nquillmar_style = modern\nindent_size = 3\n");
  write_file(folder.path() / "broken/.editorconfig", "[*]\nquillmar_blank_lines = many\n");

  // Folders without settings come first, so that what is learnt of the
  // folders above them is used for the others.
  const std::string files[] = {"plain/p.bas", "plain/inner/p.bas", "styled/deep/q.bas", "styled/q.bi",
                               "odd/r.bas",   "broken/s.bas",      "plain/p.bas",       "styled/deep/q.bas"};
  SettingsCache cache;
  for (const std::string& file : files) {
    const std::string path = folder / file;
    EXPECT_EQ(described(cache.settings_for(path)), described(settings_for(path))) << file;
  }
  EXPECT_EQ(settle({}, cache.settings_for(folder / "styled/deep/q.bas").choices).modern.indent_size, 3);
  EXPECT_TRUE(cache.settings_for(folder / "broken/s.bas").problem);
}

// Nested folders, each .editorconfig with headings of the forms the cache
// matches itself and of others that it leaves to the library, and files of
// many names in every folder: each gets what the library gives it alone.
TEST(SettingsCache, NestedFoldersApplyPerFolderAsTheLibrarySays) {
  TempFolder folder;
  namespace fs = std::filesystem;
  struct Config {
    std::string folder;
    std::string text;
  };
  const std::vector<Config> configs = {
      {"", "[*]\nquillmar_style = modern\nindent_size = 2\n[*.{bas,bi}]\nindent_size = 3\n"},
      {"a", "[*.bas]\nindent_size = 5\nquillmar_keywords = upper\n[Make*]\nindent_style = tab\n"},
      {"a/b", "root = false\n[x.bas]\nindent_size = 7\n[*.BAS]\nquillmar_blank_lines = 4\n"},
      {"a/b/c", "[*.b?s]\nindent_size = 9\n[{1..3}.bas]\nquillmar_blank_lines = 0\n"},
      {"d", "\xEF\xBB\xBF[*.bi]\nindent_size = 4\n"},
      {"d/e", "root = true\n[*]\nend_of_line = crlf\n[p*.bas]\nindent_size = 6\n"},
      {"f", "[*.bas] ; a comment\nindent_size = 8\n[**.bi]\nindent_size = 1\n"},
      {"g", "[*]\nquillmar_blank_lines = lots\n"},
  };
  for (const Config& config : configs) {
    fs::create_directories(folder.path() / config.folder);
    write_file(folder.path() / config.folder / ".editorconfig", config.text);
  }
  fs::create_directories(folder.path() / "a/b/c/deep");
  const std::vector<std::string> folders = {"", "a", "a/b", "a/b/c", "a/b/c/deep", "d", "d/e", "f", "g"};
  const std::vector<std::string> names = {"p.bas", "x.bas", "X.BAS", "q.bi",   "2.bas", "4.bas",    "Makefile",
                                          "p.BAS", "r.bas", "a.txt", "pq.bas", ".bas",  "p.bas.bak"};
  SettingsCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& in : folders) {
      for (const std::string& name : names) {
        const std::string path = (folder.path() / in / name).string();
        EXPECT_EQ(described(cache.settings_for(path)), described(settings_for(path))) << in << "/" << name;
      }
    }
  }
  EXPECT_EQ(settle({}, cache.settings_for(folder / "a/b/x.bas").choices).modern.indent_size, 7);
  EXPECT_EQ(settle({}, cache.settings_for(folder / "a/q.bi").choices).modern.indent_size, 3);
  EXPECT_TRUE(cache.settings_for(folder / "g/p.bas").problem);
}

// A folder's .editorconfig is read once for the run: a change made to it
// after its first file is not seen for the files that match as that one did.
TEST(SettingsCache, ReadsEachFolderOnce) {
  TempFolder folder;
  write_file(folder.path() / ".editorconfig", "[*.bas]\nindent_size = 3\n");
  SettingsCache cache;
  EXPECT_EQ(settle({}, cache.settings_for(folder / "one.bas").choices).modern.indent_size, 3);
  write_file(folder.path() / ".editorconfig", "[*.bas]\nindent_size = 5\n");
  EXPECT_EQ(settle({}, cache.settings_for(folder / "two.bas").choices).modern.indent_size, 3);
  EXPECT_EQ(settle({}, settings_for(folder / "two.bas").choices).modern.indent_size, 5);
}

TEST(SettingsCache, PlainHeadingsMatchAsTheLibraryMatchesThem) {
  struct Case {
    std::string heading;
    std::string name;
    std::optional<bool> matches;  // nothing: a form left to the library
  };
  const std::vector<Case> cases = {
      {"*", "a.bas", true},
      {"*", ".hidden", true},
      {"*.bas", "a.bas", true},
      {"*.bas", "a.BAS", false},
      {"*.bas", "a.bas.bak", false},
      {"*.bas", ".bas", true},
      {"a*b*c", "abc", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "acb", false},
      {"x.bas", "x.bas", true},
      {"x.bas", "xx.bas", false},
      {"*.{bas,bi}", "q.bi", true},
      {"*.{bas,bi}", "q.bm", false},
      {"{a,b}-*.bas", "b-1.bas", true},
      {"*.{,bi}", "q.", true},
      {"*.{bas}", "q.bas", {}},
      {"{1..3}.bas", "2.bas", {}},
      {"**.bas", "a.bas", {}},
      {"*.b?s", "a.bas", {}},
      {"[ab].bas", "a.bas", {}},
      {"dir/*.bas", "a.bas", {}},
      {"*.{bas,{bi,bm}}", "a.bm", {}},
      {"*{a,b}*", "a", {}},
      {"", "a", {}},
      {"a b", "a b", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plain_heading_matches(c.heading, c.name), c.matches) << c.heading << " " << c.name;
  }
}

}  // namespace
}  // namespace quillmar::testing
