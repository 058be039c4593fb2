/*
 * Turns the system's status results into identities and stamps that can be compared. The
 * descriptor and path forms differ only in the status call they make.
 */
#include "files/file_identity.h"

namespace quillmar {

namespace {

std::optional<FileIdentity> identity_of(const platform::StatusResult& file) {
  // On an error there is no file to identify, so the status is not used.
  if (file.error != 0) return std::nullopt;
  return FileIdentity{file.status.device, file.status.inode};
}

}  // namespace

std::optional<FileStamp> stamp_of(const platform::StatusResult& file) {
  if (file.error != 0) return std::nullopt;
  const platform::FileStatus& info = file.status;
  FileStamp stamp;
  stamp.identity = FileIdentity{info.device, info.inode};
  stamp.mode = info.mode;
  stamp.owner = info.owner;
  stamp.group = info.group;
  stamp.links = info.links;
  stamp.size = info.size;
  stamp.modified = info.modified;
  stamp.changed = info.changed;
  return stamp;
}

// Mode, owner, group and links are not compared directly: changing one of them moves the change
// time, even where size and modification time stay the same, as after a chmod.
bool is_untouched_since(const FileStamp& before, const FileStamp& now) {
  return before.identity == now.identity && before.size == now.size && before.modified == now.modified &&
         before.changed == now.changed;
}

std::optional<FileStamp> stamp_of_descriptor(int fd) { return stamp_of(platform::status_of_descriptor(fd)); }

std::optional<FileStamp> stamp_of_path(const std::string& path) { return stamp_of(platform::status_of_path(path)); }

std::optional<FileIdentity> identity_of_descriptor(int fd) { return identity_of(platform::status_of_descriptor(fd)); }

std::optional<FileIdentity> identity_of_path(const std::string& path) {
  return identity_of(platform::status_of_path(path));
}

}  // namespace quillmar
