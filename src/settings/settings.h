// The layout settings of one file: which style lays it out and, for the
// modern style, its ModernOptions. They come from the .editorconfig files
// that apply to the file's path (the files that editors read too), with any
// choice made on the command line winning over them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "modern/modern_options.h"

namespace quillmar {

enum class Style { classic, modern };

// Each setting that was chosen, by a flag or a file; nothing for the rest.
struct StyleChoices {
  std::optional<Style> style;
  std::optional<int> indent_size;
  std::optional<bool> indent_with_tabs;
  std::optional<KeywordCase> keywords;
  std::optional<int> blank_lines;
  std::optional<bool> indent_case;
  std::optional<LineEnding> line_ends;
};

struct Settings {
  Style style = Style::classic;
  ModernOptions modern;
};

// The settings of `overriding` where it chose one, else those of `base`, else the defaults.
Settings settle(const StyleChoices& overriding, const StyleChoices& base = {});

// A value in a settings file that means nothing: it names the file, the key
// and the value, and what the value may be.
struct SettingProblem {
  std::string file;  // the .editorconfig that holds it, or "" when unknown
  std::string key;
  std::string value;
  std::string expected;  // "classic or modern"
};

struct FileSettings {
  StyleChoices choices;
  std::optional<SettingProblem> problem;  // when set, the file is not to be laid out
};

// The choices of the .editorconfig files that apply to `path` (a file that
// need not exist; relative to the working directory unless absolute). A
// .editorconfig that is not a regular file (a FIFO, a device, a folder, a
// link to one) is never opened and counts as not there; the regular ones
// around it apply as ever.
FileSettings settings_for(const std::string& path);

// What the folders from a file's up to the root hold under the name .editorconfig.
enum class ConfigsOnPath { regular_only, some_not_regular };

// The same for an absolute, normal path whose folders were looked at already.
FileSettings settings_for(const std::string& absolute_path, ConfigsOnPath configs);

// The values the command line and the settings files both take.
inline constexpr int most_indent_size = 16;
inline constexpr int most_blank_lines = 100;
std::optional<Style> style_named(std::string_view name);
std::optional<KeywordCase> keyword_case_named(std::string_view name);
std::optional<LineEnding> line_ending_named(std::string_view name);
std::optional<bool> yes_or_no(std::string_view word);
// A decimal count from `least` to `most`, nothing for anything else.
std::optional<int> count_named(std::string_view text, int least, int most);

}  // namespace quillmar
