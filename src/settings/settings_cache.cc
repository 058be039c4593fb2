#include "settings/settings_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace quillmar {

namespace fs = std::filesystem;

FileSettings SettingsCache::settings_for(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) return quillmar::settings_for(path);
  if (!config_in_or_above(absolute.parent_path().string())) return {};
  return quillmar::settings_for(absolute.string());
}

bool SettingsCache::config_in_or_above(const std::string& folder) {
  if (const auto known = config_in_or_above_.find(folder); known != config_in_or_above_.end()) return known->second;
  struct stat info;
  const std::string config = folder == "/" ? "/.editorconfig" : folder + "/.editorconfig";
  // Anything under that name, and any doubt, goes to the library.
  bool found = ::lstat(config.c_str(), &info) == 0 || errno != ENOENT;
  if (!found) {
    const std::string parent = fs::path(folder).parent_path().string();
    found = !parent.empty() && parent != folder && config_in_or_above(parent);
  }
  config_in_or_above_.emplace(folder, found);
  return found;
}

}  // namespace quillmar
