#include "files/file_identity.h"

#include <sys/stat.h>

namespace quillmar {

namespace {

FileStamp stamp_of(const struct stat& info) {
  FileStamp stamp;
  stamp.identity = FileIdentity{info.st_dev, info.st_ino};
  stamp.mode = static_cast<unsigned>(info.st_mode) & 07777u;
  stamp.owner = info.st_uid;
  stamp.group = info.st_gid;
  stamp.links = static_cast<unsigned long>(info.st_nlink);
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  return stamp;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool is_untouched_since(const FileStamp& before, const FileStamp& now) {
  return before.identity == now.identity && before.size == now.size && same_time(before.modified, now.modified) &&
         same_time(before.changed, now.changed);
}

std::optional<FileStamp> stamp_of_descriptor(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return stamp_of(info);
}

std::optional<FileStamp> stamp_of_path(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return stamp_of(info);
}

std::optional<FileIdentity> identity_of_descriptor(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> identity_of_path(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace quillmar
