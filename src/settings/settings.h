// The layout settings of one file: which style lays it out, the modern
// style's ModernOptions and the classic steps' Options. They come in layers
// of choices: the .editorconfig files that apply to the file's path (the
// files that editors read too), under the flags of the command line or the
// settings of an editor, and above an editor's own indent.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classic/options.h"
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
  std::optional<bool> indent_sub;
  std::optional<Continuation> continuation;
  std::optional<LineEnding> line_ends;
  std::optional<Spacing> spacing;
  // The classic steps, which only flags choose.
  std::optional<CodeCase> code_case;
  std::optional<bool> capitalise_initials;
  std::optional<bool> number_lines;
  std::optional<CommentAction> comment_action;
};

struct Settings {
  Style style = Style::classic;
  ModernOptions modern;
  Options classic;
};

// How the indent's two choices, its size and its tabs, come from the layers.
// apart: each from the first layer that chose it. as_pair: both from the
// first layer that chose either (the other one then its default), as an
// editor's tab size and spaces go together.
enum class IndentLayers { apart, as_pair };

// What the front ends' layers differ in; the rule that settles them is one.
struct SettlingRule {
  IndentLayers indent = IndentLayers::apart;
  // When no layer chose the classic code case, keywords in upper or lower
  // case give it, for a front end whose one letter-case setting is both.
  bool code_case_from_keywords = false;
};

// Each setting from the first of `layers` (the strongest first) that chose
// it, else its default.
Settings settle(std::span<const StyleChoices> layers, const SettlingRule& rule);

// The same for two layers with the indent's choices apart.
Settings settle(const StyleChoices& overriding, const StyleChoices& base = {});

// The flags of a run that only one style has.
struct StyleFlags {
  std::vector<std::string> classic_only;
  std::vector<std::string> modern_only;
};

// A flag that the style given to a file does not have: a classic step for
// the modern style, or a modern setting for the classic.
struct StyleMismatch {
  std::string flag;
  Style flag_style;
};

std::optional<StyleMismatch> style_mismatch(Style style, const StyleFlags& flags);

// The style that the flags themselves imply: a flag that only the classic
// style has chooses it when no layer above chose a style, so that
// `quillmar -n PROG.BAS` numbers lines without a --style classic as well.
// Nothing when no such flag was given.
StyleChoices style_implied_by(const StyleFlags& flags);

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
std::optional<Spacing> spacing_named(std::string_view name);
std::optional<bool> yes_or_no(std::string_view word);
std::optional<Continuation> continuation_named(std::string_view name);
// A decimal count from `least` to `most`, nothing for anything else.
std::optional<int> count_named(std::string_view text, int least, int most);

}  // namespace quillmar
