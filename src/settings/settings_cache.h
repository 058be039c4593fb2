// The settings of the many files of one run. Most trees have no
// .editorconfig above most of their folders, and asking the library about
// each file means looking for one in every folder up to the root, file after
// file. Here each folder is looked at once: a file with no regular
// .editorconfig in its folder or above gets no settings without asking the
// library; any other is asked about as settings_for does, told whether a
// folder on the way holds a .editorconfig that is not a regular file. Meant
// for one run, as a file made during it is not seen in a folder that was
// looked at already.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "settings/settings.h"

namespace quillmar {

class SettingsCache {
 public:
  FileSettings settings_for(const std::string& path);

 private:
  // What `folder` (absolute, normal) and the folders above it hold under the name .editorconfig.
  struct ConfigsAbove {
    bool regular = false;      // a file the library may read, or a doubt
    bool not_regular = false;  // one that is never to be opened
  };
  ConfigsAbove configs_in_or_above(const std::string& folder);

  std::unordered_map<std::string, ConfigsAbove> configs_in_or_above_;
  std::filesystem::path working_folder_;  // looked up at the first relative path
};

}  // namespace quillmar
