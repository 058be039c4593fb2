#include "settings/settings_cache.h"

#include <cctype>
#include <filesystem>

#include "settings/config_file.h"
#include "text/text.h"

namespace quillmar {

namespace fs = std::filesystem;

namespace {

// The characters a heading of the plain forms may hold outside its pattern
// characters: those the library takes as themselves.
bool is_plain_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lower_char(c);
  return lower;
}

// Whether `name` matches `pattern`, where * is any run of characters and
// every other character is itself.
bool star_matches(std::string_view pattern, std::string_view name) {
  const auto star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star);
  if (name.substr(0, head.size()) != head) return false;
  pattern.remove_prefix(star + 1);
  name.remove_prefix(head.size());
  for (std::size_t skip = 0; skip <= name.size(); ++skip) {
    if (star_matches(pattern, name.substr(skip))) return true;
  }
  return false;
}

// The text of a .editorconfig, line by line: a heading of the plain forms
// gives its pattern; a line with a bracket that is not one makes the file
// one for the library alone. A line too long for the library to take whole
// does too, as the library reads a line in more than one piece then.
std::optional<std::vector<std::string>> plain_headings(std::string_view text) {
  constexpr std::size_t longest_plain_line = 200;
  // A byte-order mark at the start, which the library skips.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> headings;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.size() > longest_plain_line) return std::nullopt;
    if (line.find_first_of("[]") == std::string_view::npos) continue;
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    line = line.substr(first, last - first + 1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    const std::string_view heading = line.substr(1, line.size() - 2);
    if (!plain_heading_matches(heading, "")) return std::nullopt;
    headings.emplace_back(heading);
  }
  return headings;
}

}  // namespace

std::optional<bool> plain_heading_matches(std::string_view heading, std::string_view name) {
  if (heading.empty()) return std::nullopt;
  // One pair of braces at most, with two alternatives or more and no
  // braces in them: {a} and {1..3} mean other things to the library.
  const auto open = heading.find('{');
  const auto close = heading.find('}');
  if ((open == std::string_view::npos) != (close == std::string_view::npos)) return std::nullopt;
  std::vector<std::string_view> alternatives;
  std::string_view before = heading, after;
  if (open != std::string_view::npos) {
    if (close < open || heading.find_first_of("{}", open + 1) != close ||
        heading.find_first_of("{}", close + 1) != std::string_view::npos) {
      return std::nullopt;
    }
    before = heading.substr(0, open);
    after = heading.substr(close + 1);
    std::string_view inside = heading.substr(open + 1, close - open - 1);
    if (inside.find(',') == std::string_view::npos) return std::nullopt;
    for (;;) {
      const auto comma = inside.find(',');
      alternatives.push_back(inside.substr(0, comma));
      if (comma == std::string_view::npos) break;
      inside.remove_prefix(comma + 1);
    }
  }
  // Outside the braces: plain characters and single stars; inside, plain characters only.
  auto plain_with_stars = [](std::string_view side) {
    for (std::size_t i = 0; i < side.size(); ++i) {
      if (side[i] == '*') {
        if (i + 1 < side.size() && side[i + 1] == '*') return false;
        continue;
      }
      if (!is_plain_character(side[i])) return false;
    }
    return true;
  };
  if (!plain_with_stars(before) || !plain_with_stars(after)) return std::nullopt;
  if (!before.empty() && !after.empty() && before.back() == '*' && after.front() == '*') return std::nullopt;
  for (const std::string_view alternative : alternatives) {
    for (const char c : alternative) {
      if (!is_plain_character(c)) return std::nullopt;
    }
  }
  if (alternatives.empty()) return star_matches(before, name);
  for (const std::string_view alternative : alternatives) {
    const std::string pattern = std::string(before) + std::string(alternative) + std::string(after);
    if (pattern.find("**") != std::string::npos) return std::nullopt;
    if (star_matches(pattern, name)) return true;
  }
  return false;
}

FileSettings SettingsCache::settings_for(const std::string& path) {
  const fs::path given(path);
  if (!given.is_absolute() && working_folder_.empty()) {
    // Asked of the system once for the run, not once for every file.
    std::error_code error;
    working_folder_ = fs::current_path(error);
    if (error) return quillmar::settings_for(path);
  }
  const fs::path absolute = (given.is_absolute() ? given : working_folder_ / given).lexically_normal();
  const std::string folder = absolute.parent_path().string();
  const ConfigsAbove& configs = configs_in_or_above(folder);
  if (!configs.regular) return {};
  const ConfigsOnPath on_path = configs.not_regular ? ConfigsOnPath::some_not_regular : ConfigsOnPath::regular_only;
  // The folder and, for each heading of each .editorconfig above, whether the name matches it.
  std::string key = folder;
  key.push_back('\0');
  const std::string name = absolute.filename().string();
  const std::string lower_name = lowered(name);
  for (const std::string& config_folder : configs.regular_folders) {
    const Headings& headings = headings_in(config_folder);
    if (!headings) return quillmar::settings_for(absolute.string(), on_path);
    for (const std::string& heading : *headings) {
      // Matched with letter case and without, so that the answer is right
      // whichever way the library matches.
      const bool exact = *plain_heading_matches(heading, name);
      const bool either_case = *plain_heading_matches(lowered(heading), lower_name);
      key.push_back(static_cast<char>('0' + (exact ? 1 : 0) + (either_case ? 2 : 0)));
    }
    key.push_back('/');
  }
  if (const auto known = answers_.find(key); known != answers_.end()) return known->second;
  FileSettings answer = quillmar::settings_for(absolute.string(), on_path);
  answers_.emplace(std::move(key), answer);
  return answer;
}

const SettingsCache::Headings& SettingsCache::headings_in(const fs::path& folder) {
  const std::string key = folder.string();
  if (const auto known = headings_.find(key); known != headings_.end()) return known->second;
  Headings headings;
  if (const std::optional<std::string> text = regular_file_text(folder / config_name)) headings = plain_headings(*text);
  return headings_.emplace(key, std::move(headings)).first->second;
}

const SettingsCache::ConfigsAbove& SettingsCache::configs_in_or_above(const std::string& folder) {
  if (const auto known = configs_in_or_above_.find(folder); known != configs_in_or_above_.end()) return known->second;
  ConfigsAbove configs;
  const std::string parent = fs::path(folder).parent_path().string();
  if (!parent.empty() && parent != folder) configs = configs_in_or_above(parent);
  // A doubt goes to the library, whose open fails the same way.
  switch (config_entry_in(folder)) {
    case ConfigEntry::none: break;
    case ConfigEntry::regular:
      configs.regular = true;
      configs.regular_folders.push_back(folder);
      break;
    case ConfigEntry::not_regular: configs.not_regular = true; break;
  }
  return configs_in_or_above_.emplace(folder, std::move(configs)).first->second;
}

}  // namespace quillmar
