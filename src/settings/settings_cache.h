// The settings of the many files of one run. Most trees have no
// .editorconfig above most of their folders, and asking the library about
// each file means looking for one in every folder up to the root, and
// reading and parsing every one found, file after file. Here each folder is
// looked at once, and each .editorconfig read once: a file with no regular
// .editorconfig in its folder or above gets no settings without asking the
// library; for the others the library is asked once for each folder and
// each set of the sections that a file's name matches, as the library's
// answer depends on nothing else. That set is told by the cache itself only
// for sections of the plainest forms (*, *.bas, *.{bas,bi}, a name); a
// .editorconfig with any other heading sends every file below it to the
// library, as settings_for does, told whether a folder on the way holds a
// .editorconfig that is not a regular file. Meant for one run, as a file
// made or changed during it is not seen in a folder that was looked at
// already.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "settings/settings.h"

namespace quillmar {

class SettingsCache {
 public:
  FileSettings settings_for(const std::string& path);

 private:
  // What `folder` (absolute, normal) and the folders above it hold under the name .editorconfig.
  struct ConfigsAbove {
    bool regular = false;                      // a file the library may read, or a doubt
    bool not_regular = false;                  // one that is never to be opened
    std::vector<std::string> regular_folders;  // the folders of the regular ones, from the root down
  };
  const ConfigsAbove& configs_in_or_above(const std::string& folder);

  // The section headings of one folder's .editorconfig, when all of them
  // are of the forms the cache matches itself; nothing when any is not (or
  // the file cannot be read), and the library then decides.
  using Headings = std::optional<std::vector<std::string>>;
  const Headings& headings_in(const std::filesystem::path& folder);

  std::unordered_map<std::string, ConfigsAbove> configs_in_or_above_;
  std::unordered_map<std::string, Headings> headings_;
  // The library's answer for a folder and the sections a name matches.
  std::unordered_map<std::string, FileSettings> answers_;
  std::filesystem::path working_folder_;  // looked up at the first relative path
};

// Whether `name` (a file name, no folder) matches the section heading
// `heading` as the library matches it; nothing for a heading of a form other
// than *, literal characters, and one level of {a,b} alternatives.
std::optional<bool> plain_heading_matches(std::string_view heading, std::string_view name);

}  // namespace quillmar
