/*
 * Turns POSIX file calls into the plain result types of the header, so that callers see neither
 * errno nor system structures. The small helpers at the top do the translating: calls that make a
 * descriptor go through opened(), the three status calls through status_from(), and most others
 * through error_unless(). A file made by open_unnamed_temporary() gets its name later from
 * link_descriptor(), while the named temporaries get theirs written into the caller's template.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace quillmar::platform {

namespace {

// Must directly follow the system call it judges, since another call in between could change
// errno.
int error_unless(bool done) { return done ? 0 : errno; }

OpenResult opened(int fd) { return fd >= 0 ? OpenResult{fd, 0} : OpenResult{-1, errno}; }

FileKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISLNK(mode)) return FileKind::link;
  return FileKind::other;
}

FileTime time_of(const timespec& time) {
  return FileTime{static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec)};
}

// `info` is filled only when the call succeeded, so a failure returns before any field is read.
StatusResult status_from(int result, const struct stat& info) {
  if (result != 0) return StatusResult{FileStatus{}, errno};
  FileStatus status;
  status.kind = kind_of(info.st_mode);
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  // Drops the file type bits, which kind_of() has already used: 0100644 becomes 0644.
  status.mode = static_cast<unsigned>(info.st_mode) & 07777u;
  status.owner = static_cast<std::uint32_t>(info.st_uid);
  status.group = static_cast<std::uint32_t>(info.st_gid);
  status.links = static_cast<std::uint64_t>(info.st_nlink);
  status.size = static_cast<std::int64_t>(info.st_size);
  status.modified = time_of(info.st_mtim);
  status.changed = time_of(info.st_ctim);
  return StatusResult{status, 0};
}

}  // namespace

OpenResult open_file(const std::string& path, OpenPurpose purpose) {
  // O_NOCTTY keeps a terminal opened by name from becoming the process's controlling terminal.
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (purpose) {
    case OpenPurpose::reading: flags |= O_RDONLY; break;
    // O_NOFOLLOW refuses a link only as the last part of the path; links among the folders before
    // it are still followed.
    case OpenPurpose::reading_regular_only: flags |= O_RDONLY | O_NOFOLLOW | O_NONBLOCK; break;
    // Without O_TRUNC, an existing file keeps its old bytes and length until they are overwritten
    // or cut.
    case OpenPurpose::writing_created: flags |= O_WRONLY | O_CREAT; break;
    case OpenPurpose::writing_existing: flags |= O_WRONLY | O_NOFOLLOW; break;
    case OpenPurpose::reading_nonblocking: flags |= O_RDONLY | O_NONBLOCK; break;
    case OpenPurpose::writing_new_private: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
  }
  // The permission bits count only when the open creates a file: 0666 under a mask of 022 gives
  // 0644.
  return opened(::open(path.c_str(), flags, purpose == OpenPurpose::writing_new_private ? 0600 : 0666));
}

OpenResult open_unnamed_temporary(const std::string& folder) {
  // O_EXCL is left out on purpose of the later naming: with it, link_descriptor() could not give
  // the file a name.
  return opened(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

OpenResult make_named_temporary(std::string& name_template) {
  return opened(::mkostemp(name_template.data(), O_CLOEXEC));
}

int link_descriptor(int fd, const std::string& name) {
  const std::string own_link = "/proc/self/fd/" + std::to_string(fd);
  // Following the /proc link reaches the open file itself, not the link. A name already taken
  // makes linkat() fail; it does not replace the file there.
  int linked = ::linkat(AT_FDCWD, own_link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
  // Without /proc, only a process that may look up any file can link a descriptor.
  if (linked != 0 && errno == ENOENT) linked = ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
  return error_unless(linked == 0);
}

StatusResult status_of_descriptor(int fd) {
  struct stat info;
  const int result = ::fstat(fd, &info);
  return status_from(result, info);
}

StatusResult status_of_path(const std::string& path) {
  struct stat info;
  const int result = ::stat(path.c_str(), &info);
  return status_from(result, info);
}

StatusResult status_of_link(const std::string& path) {
  struct stat info;
  const int result = ::lstat(path.c_str(), &info);
  return status_from(result, info);
}

LinkResult read_link(const std::string& path) {
  // readlink() writes no closing NUL, so the length it returns is what cuts the buffer to the
  // target.
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
  if (length < 0) return LinkResult{std::string(), errno};
  target.resize(static_cast<std::size_t>(length));
  return LinkResult{target, 0};
}

int rename_file(const std::string& from, const std::string& to) {
  return error_unless(::rename(from.c_str(), to.c_str()) == 0);
}

int change_owner(int fd, std::uint32_t owner, std::uint32_t group) {
  return error_unless(::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0);
}

int change_mode(int fd, unsigned mode) { return error_unless(::fchmod(fd, static_cast<mode_t>(mode)) == 0); }

void remove_name(const char* path) noexcept { ::unlink(path); }

unsigned file_creation_mask() {
  // umask() tells the old mask only by setting a new one, so the second call puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<unsigned>(mask);
}

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

bool list_folder(const std::string& folder, const std::function<bool(std::string_view)>& visit) {
  struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
  };
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return false;
  // The "." and ".." entries are passed on too. Each name lies in the directory stream's own
  // storage, so `visit` must copy what it wants to keep.
  while (const dirent* entry = ::readdir(dir.get())) {
    if (!visit(entry->d_name)) break;
  }
  // A visitor that stops early still gives true; false means that the folder could not be opened.
  return true;
}

std::string temporary_folder() {
  const char* folder = ::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

int make_temporary_folder(std::string& name_template) {
  return error_unless(::mkdtemp(name_template.data()) != nullptr);
}

}  // namespace quillmar::platform
