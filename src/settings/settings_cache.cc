#include "settings/settings_cache.h"

#include <filesystem>

#include "settings/config_file.h"

namespace quillmar {

namespace fs = std::filesystem;

FileSettings SettingsCache::settings_for(const std::string& path) {
  const fs::path given(path);
  if (!given.is_absolute() && working_folder_.empty()) {
    // Asked of the system once for the run, not once for every file.
    std::error_code error;
    working_folder_ = fs::current_path(error);
    if (error) return quillmar::settings_for(path);
  }
  const fs::path absolute = (given.is_absolute() ? given : working_folder_ / given).lexically_normal();
  const ConfigsAbove configs = configs_in_or_above(absolute.parent_path().string());
  if (!configs.regular) return {};
  return quillmar::settings_for(absolute.string(),
                                configs.not_regular ? ConfigsOnPath::some_not_regular : ConfigsOnPath::regular_only);
}

SettingsCache::ConfigsAbove SettingsCache::configs_in_or_above(const std::string& folder) {
  if (const auto known = configs_in_or_above_.find(folder); known != configs_in_or_above_.end()) return known->second;
  ConfigsAbove configs;
  // A doubt goes to the library, whose open fails the same way.
  switch (config_entry_in(folder)) {
    case ConfigEntry::none: break;
    case ConfigEntry::regular: configs.regular = true; break;
    case ConfigEntry::not_regular: configs.not_regular = true; break;
  }
  const std::string parent = fs::path(folder).parent_path().string();
  if (!parent.empty() && parent != folder) {
    const ConfigsAbove above = configs_in_or_above(parent);
    configs.regular = configs.regular || above.regular;
    configs.not_regular = configs.not_regular || above.not_regular;
  }
  configs_in_or_above_.emplace(folder, configs);
  return configs;
}

}  // namespace quillmar
