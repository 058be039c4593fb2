// The settings of the files of one run, each folder looked at once: the same
// as asking the library about every file, in any order of the files.
#include "settings/settings_cache.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quillmar::testing
