// The settings of a path from the .editorconfig files above it, as the
// command line and other front ends ask for them.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

TEST(SettingsFor, NearerFilesWinAndUnsetLeavesTheDefault) {
  TempFolder folder;
  write_file(folder.path() / ".editorconfig",
             "root = true\n[*]\nquillmar_style = modern\nindent_size = 3\nend_of_line = crlf\n"
             "quillmar_blank_lines = 1\nquillmar_indent_case = no\n");
  std::filesystem::create_directories(folder.path() / "sub");
  write_file(folder.path() / "sub/.editorconfig", "[*.bi]\nindent_style = tab\nend_of_line = unset\nquillmar_keywords = Title\n");
  const FileSettings settings = settings_for(folder / "sub/x.bi");
  ASSERT_FALSE(settings.problem);
  const Settings settled = settle({}, settings.choices);
  EXPECT_EQ(settled.style, Style::modern);
  EXPECT_TRUE(settled.modern.indent_with_tabs);
  EXPECT_EQ(settled.modern.keywords, KeywordCase::title);
  EXPECT_EQ(settled.modern.line_ends, LineEnding::as_input);
  EXPECT_EQ(settled.modern.blank_lines, 1);
  EXPECT_FALSE(settled.modern.indent_case);
  // A flag wins over every file.
  StyleChoices flags;
  flags.style = Style::classic;
  EXPECT_EQ(settle(flags, settings.choices).style, Style::classic);
  // Only the sections that match the name apply.
  EXPECT_EQ(settle({}, settings_for(folder / "sub/x.bas").choices).modern.indent_size, 3);
}

TEST(SettingsFor, AMalformedValueNamesItsFileKeyAndValue) {
  TempFolder folder;
  write_file(folder.path() / ".editorconfig", "root = true\n[*]\nquillmar_blank_lines = 3\n");
  std::filesystem::create_directories(folder.path() / "a");
  write_file(folder.path() / "a/.editorconfig", "[*]\nquillmar_blank_lines = many\n");
  const FileSettings settings = settings_for(folder / "a/p.bas");
  ASSERT_TRUE(settings.problem);
  EXPECT_EQ(settings.problem->file, folder / "a/.editorconfig");
  EXPECT_EQ(settings.problem->key, "quillmar_blank_lines");
  EXPECT_EQ(settings.problem->value, "many");
  EXPECT_FALSE(settings_for(folder / "p.bas").problem);
}

}  // namespace
}  // namespace quillmar::testing
