// Which file a name or a descriptor reaches, whatever the spelling or link
// that led there: the device and inode that the file system reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillmar {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file as it stood when it was looked at: which file, what it carries
// beyond its bytes, and what tells whether its bytes changed since.
struct FileStamp {
  FileIdentity identity;
  unsigned mode = 0;  // the permission bits, 07777
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint64_t links = 0;
  std::int64_t size = 0;
  platform::FileTime modified;
  platform::FileTime changed;
};

// Whether `now` is still the file `before` was, with nothing written to it or
// its attributes since: the same file, size and modification and change times.
bool is_untouched_since(const FileStamp& before, const FileStamp& now);

// The stamp of what the system says of a file; nothing when it said an error.
std::optional<FileStamp> stamp_of(const platform::StatusResult& file);
std::optional<FileStamp> stamp_of_descriptor(int fd);
// Links followed.
std::optional<FileStamp> stamp_of_path(const std::string& path);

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
