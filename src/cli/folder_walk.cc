#include "cli/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/paths.h"
#include "text/text.h"

namespace quillmar {

namespace {

struct ListedName {
  std::string name;
  unsigned char type;  // a DT_ value; DT_UNKNOWN where the file system does not tell
};

// A folder open for listing. Its entries are reached through its descriptor,
// never through its path, so that a tree deeper than the longest path the
// system takes is still walked; the walk holds one descriptor for each level
// it is down.
class Folder {
 public:
  Folder() = default;
  ~Folder() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens `name` in the folder `parent_fd`; `flags` adds O_NOFOLLOW to
  // refuse a link. Returns false with errno set when it cannot.
  bool open(int parent_fd, const std::string& name, int flags) {
    const int fd = ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (fd < 0) return false;
    dir_ = ::fdopendir(fd);
    if (dir_ != nullptr) return true;
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }

  int fd() const { return ::dirfd(dir_); }

  // The entries whose names do not start with a dot, in byte order of their
  // names; false with errno set when the listing fails.
  bool list_visible(std::vector<ListedName>& names) {
    errno = 0;
    while (const dirent* entry = ::readdir(dir_)) {
      if (entry->d_name[0] != '.') names.push_back({entry->d_name, entry->d_type});
      errno = 0;
    }
    if (errno != 0) return false;
    std::sort(names.begin(), names.end(), [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
    return true;
  }

 private:
  DIR* dir_ = nullptr;
};

WalkEntry failed_entry(const std::string& path, int error) {
  return {path, Failure(code_from_errno(error, OpenMode::reading), error)};
}

// The type of an entry that the listing left unknown, from the entry itself
// and never from what a link leads to.
bool type_of(int folder_fd, const std::string& name, unsigned char& type) {
  struct stat info;
  if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  type = static_cast<unsigned char>(IFTODT(info.st_mode));
  return true;
}

void walk(int parent_fd, const std::string& name, int flags, const std::string& path, std::vector<WalkEntry>& entries) {
  Folder folder;
  std::vector<ListedName> names;
  if (!folder.open(parent_fd, name, flags) || !folder.list_visible(names)) {
    // A folder removed since its parent was listed was never there to lay
    // out; the folder named on the command line is told whatever happened.
    if (errno != ENOENT || parent_fd == AT_FDCWD) entries.push_back(failed_entry(path, errno));
    return;
  }
  for (ListedName& entry : names) {
    const std::string entry_path = platform::joined_path(path, entry.name);
    if (entry.type == DT_UNKNOWN && !type_of(folder.fd(), entry.name, entry.type)) {
      if (errno != ENOENT) entries.push_back(failed_entry(entry_path, errno));
      continue;
    }
    if (entry.type == DT_DIR) {
      walk(folder.fd(), entry.name, O_NOFOLLOW, entry_path, entries);
    } else if (entry.type == DT_REG && is_basic_file_name(entry.name)) {
      // The file is opened later by its path, which the system refuses from
      // PATH_MAX bytes on; told now, it fails as a file of its own.
      if (entry_path.size() >= PATH_MAX) {
        entries.push_back(failed_entry(entry_path, ENAMETOOLONG));
      } else {
        entries.push_back({entry_path, std::nullopt});
      }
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

std::vector<WalkEntry> basic_files_under(const std::string& folder) {
  std::vector<WalkEntry> entries;
  // The folder named on the command line may be a link; nothing below it is followed.
  walk(AT_FDCWD, folder, 0, folder, entries);
  return entries;
}

}  // namespace quillmar
