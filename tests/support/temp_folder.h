// A temporary folder that removes itself, and small file helpers for tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quillmar::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
// Every file under `folder` by its relative name, with its bytes; a symbolic
// link stands as "-> " and its target. Two calls compared show any change.
std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder);
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quillmar::testing
