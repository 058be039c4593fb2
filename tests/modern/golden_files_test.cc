// The small programs of tests/data/modern through the modern layout under
// several settings, compared byte for byte with the outputs kept beside them
// (NAME.SETTINGS.expected for NAME.bas); each kept output is laid out again
// to show that it is a fixed point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layout/text_lines.h"
#include "modern/modern_layout.h"

namespace quillmar {
namespace {

struct SettingsSet {
  const char* name;  // the middle part of the expected file's name
  ModernOptions options;
};

ModernOptions make_options(int indent_size, bool tabs, KeywordCase keywords, int blank_lines, bool indent_case,
                           LineEnding line_ends, Spacing spacing = Spacing::keep) {
  ModernOptions options;
  options.indent_size = indent_size;
  options.indent_with_tabs = tabs;
  options.keywords = keywords;
  options.blank_lines = blank_lines;
  options.indent_case = indent_case;
  options.line_ends = line_ends;
  options.spacing = spacing;
  return options;
}

ModernOptions flat_procedures_aligned() {
  ModernOptions options;
  options.indent_sub = false;
  options.continuation = Continuation::align;
  return options;
}

// Between them they take every value of every setting but keep_every_line.
const SettingsSet settings_sets[] = {
    {"default", ModernOptions{}},
    {"indent2_upper", make_options(2, false, KeywordCase::upper, 0, true, LineEnding::as_input)},
    {"tabs_lower", make_options(4, true, KeywordCase::lower, 2, false, LineEnding::lf)},
    {"indent3_title", make_options(3, false, KeywordCase::title, 1, true, LineEnding::crlf)},
    {"spaced", make_options(4, false, KeywordCase::keep, 2, true, LineEnding::as_input, Spacing::normal)},
    {"flat_sub_align", flat_procedures_aligned()},
};

const std::filesystem::path golden_folder = std::filesystem::path(QUILLMAR_TEST_DATA) / "modern";

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> program_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(golden_folder)) {
    if (entry.path().extension() == ".bas") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path expected_path(const std::string& program, const SettingsSet& set) {
  return golden_folder / (program + "." + set.name + ".expected");
}

// Lines with their line ends, so that a difference shows where it is.
std::vector<std::string> lines_of(const std::string& text) {
  const std::vector<std::string_view> lines = split_lines(text);
  return {lines.begin(), lines.end()};
}

void expect_same_text(const std::string& got, const std::string& want, const std::string& what) {
  const std::vector<std::string> got_lines = lines_of(got);
  const std::vector<std::string> want_lines = lines_of(want);
  for (std::size_t i = 0; i < got_lines.size() && i < want_lines.size(); ++i) {
    if (got_lines[i] != want_lines[i]) {
      ADD_FAILURE() << what << ", output line " << i + 1 << ":\n  got  " << ::testing::PrintToString(got_lines[i])
                    << "\n  want " << ::testing::PrintToString(want_lines[i]);
      return;
    }
  }
  EXPECT_EQ(got_lines.size(), want_lines.size()) << what << ": number of lines";
}

std::string lay_out_byte_by_byte(const std::string& text, const ModernOptions& options) {
  struct Collect : TextSink {
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
  } out;
  ModernLayout layout(options, out, nullptr);
  for (char c : text) layout.feed(std::string_view(&c, 1));
  layout.finish();
  if (layout.left_open().empty()) return out.text;
  StringSink rewritten;
  rewrite_left_open(out.text, layout.left_open(), options, rewritten);
  return rewritten.text;
}

TEST(ModernGoldenFiles, EveryProgramMatchesItsKeptOutputs) {
  const std::vector<std::string> programs = program_names();
  ASSERT_FALSE(programs.empty()) << "no programs in " << golden_folder;
  // After a deliberate change of behaviour the outputs are written afresh
  // with QUILLMAR_WRITE_LAYOUT=1; they must then be read through again.
  const bool write = std::getenv("QUILLMAR_WRITE_LAYOUT") != nullptr;
  for (const std::string& program : programs) {
    const std::string input = read_bytes(golden_folder / (program + ".bas"));
    for (const SettingsSet& set : settings_sets) {
      const std::string what = program + " with " + set.name;
      const std::string output = lay_out_modern(input, set.options);
      if (write) {
        std::ofstream(expected_path(program, set), std::ios::binary) << output;
        continue;
      }
      ASSERT_TRUE(std::filesystem::exists(expected_path(program, set))) << "no kept output for " << what;
      const std::string expected = read_bytes(expected_path(program, set));
      expect_same_text(output, expected, what);
      EXPECT_TRUE(output == expected) << what << ": the bytes differ";
      // Fed a byte at a time, every line goes through the statement scanner.
      EXPECT_TRUE(lay_out_byte_by_byte(input, set.options) == expected) << what << ", fed a byte at a time";
      expect_same_text(lay_out_modern(expected, set.options), expected, what + ", laid out again");
    }
  }
  if (write) GTEST_SKIP() << "wrote the outputs in " << golden_folder;
}

// The structure diagnostics of each program under the default settings, one
// a line as "LINE:FIRST-LAST: message", are those kept in NAME.diagnostics;
// a program without that file reports none.
TEST(ModernGoldenFiles, EveryProgramReportsItsKeptDiagnostics) {
  const bool write = std::getenv("QUILLMAR_WRITE_LAYOUT") != nullptr;
  for (const std::string& program : program_names()) {
    std::vector<Diagnostic> found;
    lay_out_modern(read_bytes(golden_folder / (program + ".bas")), ModernOptions{}, &found);
    std::string shown;
    for (const Diagnostic& d : found) {
      shown += std::to_string(d.line) + ":" + std::to_string(d.first_column) + "-" + std::to_string(d.last_column) +
               ": " + d.message + "\n";
    }
    const std::filesystem::path kept = golden_folder / (program + ".diagnostics");
    if (write) {
      if (shown.empty()) {
        std::filesystem::remove(kept);
      } else {
        std::ofstream(kept, std::ios::binary) << shown;
      }
      continue;
    }
    EXPECT_EQ(shown, std::filesystem::exists(kept) ? read_bytes(kept) : std::string()) << program;
  }
  if (write) GTEST_SKIP() << "wrote the diagnostics in " << golden_folder;
}

// A kept output whose program or settings set is gone would never be
// checked again.
TEST(ModernGoldenFiles, EveryKeptOutputBelongsToAProgramAndASettingsSet) {
  std::size_t kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(golden_folder)) {
    if (entry.path().extension() != ".expected") continue;
    ++kept;
    const std::string stem = entry.path().stem().string();  // NAME.SETTINGS
    const std::size_t dot = stem.rfind('.');
    ASSERT_NE(dot, std::string::npos) << entry.path();
    const std::string set_name = stem.substr(dot + 1);
    EXPECT_TRUE(std::filesystem::exists(golden_folder / (stem.substr(0, dot) + ".bas"))) << entry.path();
    EXPECT_TRUE(std::any_of(std::begin(settings_sets), std::end(settings_sets), [&](const SettingsSet& set) {
      return set_name == set.name;
    })) << entry.path();
  }
  EXPECT_EQ(kept, program_names().size() * std::size(settings_sets));
}

}  // namespace
}  // namespace quillmar
