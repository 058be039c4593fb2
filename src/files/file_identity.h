// Which file a name or a descriptor reaches, whatever the spelling or link
// that led there: the device and inode that the file system reports.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmar {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file open on `fd`; nothing when the descriptor is not open.
std::optional<FileIdentity> identity_of_descriptor(int fd);
// The file that `path` reaches, links followed; nothing when there is none.
std::optional<FileIdentity> identity_of_path(const std::string& path);

inline bool is_among(const std::optional<FileIdentity>& file, const std::vector<FileIdentity>& files) {
  if (!file) return false;
  for (const FileIdentity& other : files) {
    if (other == *file) return true;
  }
  return false;
}

}  // namespace quillmar
