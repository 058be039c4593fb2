// The settings of the many files of one run. Most trees have no
// .editorconfig above most of their folders, and asking the library about
// each file means looking for one in every folder up to the root, file after
// file. Here each folder is looked at once: a file with no .editorconfig in
// its folder or above gets no settings without asking the library; any other
// is asked about as settings_for does. Meant for one run, as a file made
// during it is not seen in a folder that was looked at already.
#pragma once

#include <string>
#include <unordered_map>

#include "settings/settings.h"

namespace quillmar {

class SettingsCache {
 public:
  FileSettings settings_for(const std::string& path);

 private:
  // Whether `folder` (absolute, normal) or a folder above it may hold an .editorconfig.
  bool config_in_or_above(const std::string& folder);

  std::unordered_map<std::string, bool> config_in_or_above_;
};

}  // namespace quillmar
