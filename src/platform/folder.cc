/*
 * Lists a folder and reaches its entries through one directory stream. Both ways of opening end in
 * open_at, which stores the stream; list reads it, and open_entry and kind_of_entry use its
 * descriptor, so an open must have succeeded before any of them.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::platform {

const std::size_t path_length_limit = PATH_MAX;

namespace {

DIR* as_stream(void* stream) { return static_cast<DIR*>(stream); }

std::optional<FileKind> kind_of_type(unsigned char type) {
  switch (type) {
    case DT_REG: return FileKind::regular;
    case DT_DIR: return FileKind::directory;
    case DT_LNK: return FileKind::link;
    case DT_UNKNOWN: return std::nullopt;
    default: return FileKind::other;
  }
}

}  // namespace

Folder::~Folder() {
  if (stream_ != nullptr) ::closedir(as_stream(stream_));
}

int Folder::open(const std::string& path) { return open_at(AT_FDCWD, path, 0); }

int Folder::open_entry(const Folder& parent, const std::string& name) { return open_at(parent.fd(), name, O_NOFOLLOW); }

int Folder::open_at(int parent_fd, const std::string& name, int flags) {
  const int fd = ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
  if (fd < 0) return errno;
  // On success the stream owns the descriptor and closedir closes both; only on failure is it
  // still ours to close.
  DIR* const stream = ::fdopendir(fd);
  if (stream == nullptr) {
    // Kept first, since close may change errno.
    const int error = errno;
    ::close(fd);
    return error;
  }
  stream_ = stream;
  return 0;
}

int Folder::fd() const { return ::dirfd(as_stream(stream_)); }

int Folder::list(const std::function<void(const FolderEntry&)>& visit) {
  // readdir tells its end and its failure apart only by errno.
  errno = 0;
  while (const dirent* entry = ::readdir(as_stream(stream_))) {
    // The name points into readdir's own storage, so a visitor that needs it after the call must
    // copy it.
    visit(FolderEntry{entry->d_name, kind_of_type(entry->d_type)});
    // The visitor's own calls may leave errno set, which would make a normal end look like a
    // failure.
    errno = 0;
  }
  return errno;
}

EntryKindResult Folder::kind_of_entry(const std::string& name) const {
  struct stat info;
  if (::fstatat(fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKindResult{FileKind::other, errno};
  // IFTODT turns the mode's type bits into a DT_ code, so listing and status share one mapping.
  return EntryKindResult{kind_of_type(static_cast<unsigned char>(IFTODT(info.st_mode))).value_or(FileKind::other), 0};
}

}  // namespace quillmar::platform
