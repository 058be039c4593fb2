/*
 * Reads the choices that .editorconfig files make for a path, and settles layers of such choices
 * into one Settings. settings_for looks at the folders above the file, then has the editorconfig
 * library parse the path itself, or its place in a ConfigMirror when an entry on the way is not a
 * regular file. The pairs the library reports go through ChoiceReader, which turns words into
 * values with the parsers at the end and takes nothing more once a value is refused. Separately,
 * settle folds layers that its callers order from strongest to weakest, and the two flag functions
 * relate a run's flags to a style.
 */
#include "settings/settings.h"

#include <editorconfig/editorconfig.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/config_file.h"
#include "settings/config_mirror.h"
#include "text/text.h"

namespace quillmar {

namespace {

namespace fs = std::filesystem;

// Equal lengths are settled first, so that the loop can index both views by one counter; "tab" and
// "tabs" differ before a character is read.
bool same_words(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  }
  return true;
}

// The result is a view into the caller's text, empty when there is nothing but blanks. The \r
// counts as a blank because holds_setting splits at \n alone, which leaves it at the end of a CRLF
// line.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Whether the text of a settings file gives `key` the value `value` on a line of its own.
bool holds_setting(std::string_view text, std::string_view key, std::string_view value) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without \n has end at npos: substr above took all the rest, and the emptied text
    // ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const auto equals = line.find_first_of("=:");
    // The separator test must come first: a line that has one is not empty, so front() has a
    // character to read. A header such as [*.bas] has no separator and is passed over here.
    if (equals == std::string_view::npos || line.front() == '#' || line.front() == ';') continue;
    if (same_words(trimmed(line.substr(0, equals)), key) && same_words(trimmed(line.substr(equals + 1)), value)) {
      return true;
    }
  }
  return false;
}

// The library tells the settings but not which file gave each one: it is the
// nearest file on the way up that says so, as nearer files win. Only regular
// files are read, as the library is only shown those.
std::string file_holding(const fs::path& path, std::string_view key, std::string_view value) {
  for (fs::path folder = path.parent_path();; folder = folder.parent_path()) {
    if (config_entry_in(folder) == ConfigEntry::regular) {
      const fs::path file = folder / config_name;
      if (const std::optional<std::string> text = regular_file_text(file)) {
        if (holds_setting(*text, key, value)) return file.string();
        // Tested after the setting itself, since a root file's own settings still count; it is the
        // folders above it that do not.
        if (holds_setting(*text, "root", "true")) break;
      }
    }
    // The root is its own parent, so without this test the climb would never end. A path without a
    // root ends at the empty folder instead.
    if (folder == folder.root_path() || folder.empty()) break;
  }
  return {};
}

// Turns reported pairs into choices, and the first unacceptable value into the problem. It keeps
// references, so the path and the settings must outlive it.
class ChoiceReader {
 public:
  ChoiceReader(const fs::path& path, FileSettings& settings) : path_(path), settings_(settings) {}

  void take(std::string_view key, std::string_view value) {
    // "unset" leaves the choice empty, so that in settle a weaker layer or the default decides.
    // After a problem the remaining pairs are ignored, which keeps the first one reported. Keys
    // that match no branch below are dropped without a problem.
    if (settings_.problem || same_words(value, "unset")) return;
    StyleChoices& choices = settings_.choices;
    if (key == "indent_style") {
      if (same_words(value, "tab")) {
        choices.indent_with_tabs = true;
      } else if (same_words(value, "space")) {
        choices.indent_with_tabs = false;
      } else {
        refuse(key, value, "tab or space");
      }
    } else if (key == "indent_size") {
      // "tab" leaves the width to tab_width, which the layout does not use.
      if (same_words(value, "tab")) return;
      // The assignment stores the parsed count and the test asks whether there was one, not
      // whether it is zero: "0" is accepted, while "17" is over the limit of 16, leaves the choice
      // empty and is refused.
      if (!(choices.indent_size = count_named(value, 0, most_indent_size))) {
        refuse(key, value, "a count from 0 to " + std::to_string(most_indent_size) + ", or tab");
      }
    } else if (key == "end_of_line") {
      if (!(choices.line_ends = line_ending_named(value))) refuse(key, value, "lf or crlf");
    } else if (key == "quillmar_style") {
      if (!(choices.style = style_named(value))) refuse(key, value, "classic or modern");
    } else if (key == "quillmar_keywords") {
      if (!(choices.keywords = keyword_case_named(value))) refuse(key, value, "keep, upper, lower or title");
    } else if (key == "quillmar_blank_lines") {
      if (!(choices.blank_lines = count_named(value, 0, most_blank_lines))) {
        refuse(key, value, "a count from 0 to " + std::to_string(most_blank_lines));
      }
    } else if (key == "quillmar_indent_case") {
      // A "no" gives an optional that holds false, which still counts as present, so it is not
      // refused; a word that yes_or_no does not know is.
      if (!(choices.indent_case = yes_or_no(value))) refuse(key, value, "yes or no");
    } else if (key == "quillmar_spacing") {
      if (!(choices.spacing = spacing_named(value))) refuse(key, value, "keep or normal");
    } else if (key == "quillmar_indent_sub") {
      if (!(choices.indent_sub = yes_or_no(value))) refuse(key, value, "yes or no");
    } else if (key == "quillmar_continuation") {
      if (!(choices.continuation = continuation_named(value))) refuse(key, value, "step or align");
    }
  }

 private:
  // The search through the folders is made here, so its file reads are spent on a refused value
  // alone. Key and value are copied into strings because the problem is returned after the
  // library's handle is gone.
  void refuse(std::string_view key, std::string_view value, std::string expected) {
    settings_.problem =
        SettingProblem{file_holding(path_, key, value), std::string(key), std::string(value), std::move(expected)};
  }

  const fs::path& path_;
  FileSettings& settings_;
};

// The library's handle, destroyed on every way out.
class EditorConfigHandle {
 public:
  EditorConfigHandle() : handle_(editorconfig_handle_init()) {}
  ~EditorConfigHandle() {
    if (handle_ != nullptr) editorconfig_handle_destroy(handle_);
  }
  // A copy would hold the same handle, and the two destructors would destroy it twice.
  EditorConfigHandle(const EditorConfigHandle&) = delete;
  EditorConfigHandle& operator=(const EditorConfigHandle&) = delete;
  editorconfig_handle get() const { return handle_; }

 private:
  editorconfig_handle handle_;
};

}  // namespace

// Starts from the defaults of Settings and passes each one to pick as the fallback, so a setting
// that no layer chose keeps it.
Settings settle(std::span<const StyleChoices> layers, const SettlingRule& rule) {
  Settings settings;
  // The value of the first layer that chose `member`, else `fallback`.
  auto pick = [&](auto member, auto fallback) {
    for (const StyleChoices& layer : layers) {
      // Tests whether the layer chose at all, not what it chose: a false or a 0 in a stronger
      // layer wins over a true or a 5 below it.
      if (const auto& chosen = layer.*member) return *chosen;
    }
    return fallback;
  };
  settings.style = pick(&StyleChoices::style, settings.style);
  ModernOptions& modern = settings.modern;
  if (rule.indent == IndentLayers::apart) {
    modern.indent_size = pick(&StyleChoices::indent_size, modern.indent_size);
    modern.indent_with_tabs = pick(&StyleChoices::indent_with_tabs, modern.indent_with_tabs);
  } else {
    // Stops at the first layer with either choice. With a size of 8 in the first layer and tabs in
    // the second, the result is 8 with the default for tabs; taken apart, it would be 8 with tabs.
    for (const StyleChoices& layer : layers) {
      if (layer.indent_size || layer.indent_with_tabs) {
        modern.indent_size = layer.indent_size.value_or(modern.indent_size);
        modern.indent_with_tabs = layer.indent_with_tabs.value_or(modern.indent_with_tabs);
        break;
      }
    }
  }
  modern.keywords = pick(&StyleChoices::keywords, modern.keywords);
  modern.blank_lines = pick(&StyleChoices::blank_lines, modern.blank_lines);
  modern.indent_case = pick(&StyleChoices::indent_case, modern.indent_case);
  modern.indent_sub = pick(&StyleChoices::indent_sub, modern.indent_sub);
  modern.continuation = pick(&StyleChoices::continuation, modern.continuation);
  modern.line_ends = pick(&StyleChoices::line_ends, modern.line_ends);
  modern.spacing = pick(&StyleChoices::spacing, modern.spacing);
  Options& classic = settings.classic;
  CodeCase code_case = classic.code_case;
  // Needs modern.keywords settled, so it stays below that pick. The keep and title cases have no
  // counterpart here and leave the default.
  if (rule.code_case_from_keywords) {
    if (modern.keywords == KeywordCase::upper) code_case = CodeCase::upper;
    if (modern.keywords == KeywordCase::lower) code_case = CodeCase::lower;
  }
  // The case derived from the keywords is just the fallback, so a layer that chose code_case
  // outright still wins.
  classic.code_case = pick(&StyleChoices::code_case, code_case);
  classic.capitalise_initials = pick(&StyleChoices::capitalise_initials, classic.capitalise_initials);
  classic.number_lines = pick(&StyleChoices::number_lines, classic.number_lines);
  classic.comment_action = pick(&StyleChoices::comment_action, classic.comment_action);
  return settings;
}

Settings settle(const StyleChoices& overriding, const StyleChoices& base) {
  const StyleChoices layers[] = {overriding, base};
  return settle(layers, SettlingRule{});
}

// Names the first offending flag when there are several; flags of the given style itself are not
// looked at.
std::optional<StyleMismatch> style_mismatch(Style style, const StyleFlags& flags) {
  if (style == Style::modern && !flags.classic_only.empty()) {
    return StyleMismatch{flags.classic_only.front(), Style::classic};
  }
  if (style == Style::classic && !flags.modern_only.empty()) {
    return StyleMismatch{flags.modern_only.front(), Style::modern};
  }
  return std::nullopt;
}

// A modern-only flag implies nothing. When flags of both kinds are given the result is classic,
// and under that style style_mismatch reports the modern one.
StyleChoices style_implied_by(const StyleFlags& flags) {
  StyleChoices implied;
  if (!flags.classic_only.empty()) implied.style = Style::classic;
  return implied;
}

FileSettings settings_for(const std::string& path) {
  std::error_code error;
  // Made absolute and normal before the climb, which goes by parent_path: a folder "a/.." left in
  // the path would be visited as if the file lay below it.
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  // A path that cannot be made absolute yields no choices and no problem, so it is laid out by the
  // other layers.
  if (error) return {};
  ConfigsOnPath configs = ConfigsOnPath::regular_only;
  for (fs::path folder = absolute.parent_path();; folder = folder.parent_path()) {
    if (config_entry_in(folder) == ConfigEntry::not_regular) {
      // One such entry is enough to need the mirror, so the folders further up are not looked at
      // here.
      configs = ConfigsOnPath::some_not_regular;
      break;
    }
    if (folder == folder.root_path() || folder.empty()) break;
  }
  return settings_for(absolute.string(), configs);
}

FileSettings settings_for(const std::string& absolute_path, ConfigsOnPath configs) {
  FileSettings settings;
  EditorConfigHandle handle;
  if (handle.get() == nullptr) return settings;
  // Declared outside the branch because its destructor removes the tree: the copies must last
  // through the parse, and parsed points into the mirror's own string.
  std::optional<ConfigMirror> mirror;
  const char* parsed = absolute_path.c_str();
  if (configs == ConfigsOnPath::some_not_regular) {
    mirror.emplace(absolute_path);
    if (mirror->error() != 0) {
      settings.problem = SettingProblem{"", "settings", "",
                                        "a temporary folder for copies of the regular .editorconfig files, as one "
                                        "on the way is not a regular file (" +
                                            std::string(std::strerror(mirror->error())) + ")"};
      return settings;
    }
    // The copies do not go by .editorconfig, so the library has to be told their name before it
    // parses.
    editorconfig_handle_set_conf_file_name(handle.get(), mirror->config_name().c_str());
    parsed = mirror->file().c_str();
  }
  const int status = editorconfig_parse(parsed, handle.get());
  // A positive status is the number of the line that could not be parsed.
  if (status > 0) {
    // A line that is not a setting at all: the file and its line are named.
    const char* file = editorconfig_handle_get_err_file(handle.get());
    std::string named = file != nullptr ? file : "";
    // With a mirror the library names the temporary copy, which is gone once this function
    // returns; the user is told the real file instead.
    if (mirror && !named.empty()) named = mirror->real_config(named);
    settings.problem =
        SettingProblem{std::move(named), "line " + std::to_string(status), "", "a section or a key = value line"};
    return settings;
  }
  // A negative status is a failure without a line to name; it gives no choices and no problem.
  if (status != 0) return settings;
  const fs::path absolute(absolute_path);
  // Gets the real path even when a mirror was parsed, so that a refused value is looked up in the
  // user's own folders.
  ChoiceReader reader(absolute, settings);
  const int count = editorconfig_handle_get_name_value_count(handle.get());
  for (int i = 0; i < count; ++i) {
    const char* name = nullptr;
    const char* value = nullptr;
    editorconfig_handle_get_name_value(handle.get(), i, &name, &value);
    if (name != nullptr && value != nullptr) reader.take(name, value);
  }
  return settings;
}

std::optional<Style> style_named(std::string_view name) {
  if (same_words(name, "classic")) return Style::classic;
  if (same_words(name, "modern")) return Style::modern;
  return std::nullopt;
}

std::optional<KeywordCase> keyword_case_named(std::string_view name) {
  if (same_words(name, "keep")) return KeywordCase::keep;
  if (same_words(name, "upper")) return KeywordCase::upper;
  if (same_words(name, "lower")) return KeywordCase::lower;
  if (same_words(name, "title")) return KeywordCase::title;
  return std::nullopt;
}

// The value "cr" is not among these, so end_of_line = cr is refused as a problem.
std::optional<LineEnding> line_ending_named(std::string_view name) {
  if (same_words(name, "crlf")) return LineEnding::crlf;
  if (same_words(name, "lf")) return LineEnding::lf;
  return std::nullopt;
}

std::optional<Spacing> spacing_named(std::string_view name) {
  if (same_words(name, "keep")) return Spacing::keep;
  if (same_words(name, "normal")) return Spacing::normal;
  return std::nullopt;
}

std::optional<Continuation> continuation_named(std::string_view name) {
  if (same_words(name, "step")) return Continuation::step;
  if (same_words(name, "align")) return Continuation::align;
  return std::nullopt;
}

// Two levels of answer: an empty optional is an unknown word, while a held false is a plain no.
std::optional<bool> yes_or_no(std::string_view word) {
  if (same_words(word, "yes") || same_words(word, "true")) return true;
  if (same_words(word, "no") || same_words(word, "false")) return false;
  return std::nullopt;
}

std::optional<int> count_named(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must take up the whole text: "4x" stops before the x and is refused, as are a
  // leading blank or plus sign and a number too large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A minus sign does parse, so "-1" gets this far and is turned away by a least of 0.
  if (value < least || value > most) return std::nullopt;
  return value;
}

}  // namespace quillmar
