#include "cli/folder_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "failure/failure.h"
#include "text/text.h"

namespace quillmar {

namespace {

class Folder {
 public:
  explicit Folder(const std::string& path) : dir_(::opendir(path.c_str())) {
    if (dir_ == nullptr) fail_from_errno(errno, OpenMode::reading);
  }
  ~Folder() { ::closedir(dir_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::vector<std::string> visible_names() {
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir_)) {
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
      errno = 0;
    }
    if (errno != 0) fail_from_errno(errno, OpenMode::reading);
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  DIR* dir_;
};

std::string joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

void walk(const std::string& folder, std::vector<std::string>& files) {
  for (const std::string& name : Folder(folder).visible_names()) {
    const std::string path = joined(folder, name);
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;  // gone since the listing
    if (S_ISDIR(info.st_mode)) {
      walk(path, files);
    } else if (is_basic_file_name(name)) {
      // A link counts when it reaches a file, never a folder.
      if (S_ISLNK(info.st_mode) && (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))) continue;
      files.push_back(path);
    }
  }
}

}  // namespace

bool is_basic_file_name(const std::string& name) {
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = lower_char(c);
  return extension == "bas" || extension == "bi" || extension == "bm";
}

std::vector<std::string> basic_files_under(const std::string& folder) {
  std::vector<std::string> files;
  walk(folder, files);
  return files;
}

}  // namespace quillmar
