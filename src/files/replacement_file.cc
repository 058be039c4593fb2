#include "files/replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/text_file.h"

namespace quillmar {

namespace {

constexpr int most_links_followed = 40;

// Every so many bytes the disk is asked to start writing what the file holds,
// so that the sync at commit finds little left to do while the layout runs.
constexpr std::size_t write_behind_bytes = std::size_t{2} << 20;

constexpr std::size_t copy_piece = std::size_t{1} << 16;

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing to `path` reaches: a symbolic link is followed, also
// one whose target does not exist yet, so that the link itself is kept.
std::string link_target(std::string path) {
  for (int followed = 0; followed < most_links_followed; ++followed) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) fail_from_errno(errno, OpenMode::writing);
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : folder_of(path) + "/" + target;
  }
  throw Failure(FailureCode::file_system_failure, ELOOP);
}

unsigned creation_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

// Six letters for a temporary's name that no other run is likely to pick.
std::string random_letters() {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::uint64_t state = 0;
  if (state == 0) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    state = (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
            (static_cast<std::uint64_t>(::getpid()) << 40) ^ 0x9e3779b97f4a7c15u;
  }
  std::string text;
  for (int i = 0; i < 6; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    text.push_back(letters[state % (sizeof letters - 1)]);
  }
  return text;
}

// The names of the extended attributes of a file (by path, or by descriptor
// when `fd` is not -1); nothing when the file system has none.
std::optional<std::vector<std::string>> attribute_names(const std::string& path, int fd) {
  std::string list;
  for (;;) {
    const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0) {
      if (errno == ENOTSUP) return std::vector<std::string>();
      return std::nullopt;
    }
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got =
        fd >= 0 ? ::flistxattr(fd, list.data(), list.size()) : ::listxattr(path.c_str(), list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\0', at);
    names.push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

std::optional<std::string> attribute_value(const std::string& path, int fd, const std::string& name) {
  std::string value;
  for (;;) {
    const ssize_t size =
        fd >= 0 ? ::fgetxattr(fd, name.c_str(), nullptr, 0) : ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = fd >= 0 ? ::fgetxattr(fd, name.c_str(), value.data(), value.size())
                                : ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return value;
    }
    if (errno != ERANGE) return std::nullopt;
  }
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path) : target_(link_target(path)) {
  struct stat info;
  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw Failure(FailureCode::access_denied, EISDIR);
    mode_ = static_cast<unsigned>(info.st_mode) & 07777u;
  } else {
    mode_ = creation_mode();
  }
  const auto slash = target_.find_last_of('/');
  folder_ = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  // Without a name, a run that is killed leaves nothing behind.
  int fd = ::open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    unnamed_ = true;
  } else {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail_from_errno(errno, OpenMode::writing);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    temporary_ = folder_ + "." + name + ".quillmar-XXXXXX";
    fd = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd < 0) {
      temporary_.clear();
      fail_from_errno(errno, OpenMode::writing);
    }
    set_temporary_file(temporary_.c_str());
  }
  fd_ = FileDescriptor(fd);
  writer_.emplace(fd);
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty() || !kept_.empty()) return;
  set_temporary_file(nullptr);
  ::unlink(temporary_.c_str());
}

void ReplacementFile::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void ReplacementFile::write(std::string_view bytes) {
  writer_->write(bytes);
  unsent_ += bytes.size();
  if (unsent_ >= write_behind_bytes) {
    unsent_ = 0;
    // Only a hint: where the file system cannot, commit's fsync does it all.
    ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
}

bool ReplacementFile::take_what_the_old_file_carries() {
  const std::optional<FileStamp> old = stamp_of_path(target_);
  if (!old) return true;
  if (old->links > 1) return false;
  const std::optional<FileStamp> mine = stamp_of_descriptor(fd_.get());
  if (!mine) fail_from_errno(errno, OpenMode::writing);
  if (mine->owner != old->owner || mine->group != old->group) {
    if (::fchown(fd_.get(), old->owner, old->group) != 0) {
      if (errno == EPERM) return false;
      fail_from_errno(errno, OpenMode::writing);
    }
  }
  // After the owner, whose change clears the set-user and set-group bits.
  if (::fchmod(fd_.get(), static_cast<mode_t>(old->mode)) != 0) fail_from_errno(errno, OpenMode::writing);

  // ACLs are attributes too. The temporary may have some of its own (from a
  // folder's default ACL) that the old file does not have.
  const auto old_names = attribute_names(target_, -1);
  const auto own_names = attribute_names({}, fd_.get());
  if (!old_names || !own_names) return false;
  for (const std::string& name : *own_names) {
    if (std::find(old_names->begin(), old_names->end(), name) != old_names->end()) continue;
    if (::fremovexattr(fd_.get(), name.c_str()) != 0) return false;
  }
  for (const std::string& name : *old_names) {
    const std::optional<std::string> value = attribute_value(target_, -1, name);
    if (!value) return false;
    if (::fsetxattr(fd_.get(), name.c_str(), value->data(), value->size(), 0) == 0) continue;
    // An attribute the run may not set is still carried if the file system
    // gave the temporary the same one.
    if (attribute_value({}, fd_.get(), name) != value) return false;
  }
  return true;
}

void ReplacementFile::name_temporary() {
  const auto slash = target_.find_last_of('/');
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  const std::string own_link = "/proc/self/fd/" + std::to_string(fd_.get());
  for (int tries = 0;; ++tries) {
    std::string candidate = folder_ + "." + name + ".quillmar-" + random_letters();
    int linked = ::linkat(AT_FDCWD, own_link.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, only a process that may look up any file can link a descriptor.
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_.get(), "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temporary_ = std::move(candidate);
      unnamed_ = false;
      set_temporary_file(temporary_.c_str());
      return;
    }
    if (errno != EEXIST || tries == 100) fail_from_errno(errno, OpenMode::writing);
  }
}

void ReplacementFile::rename_into_place() {
  if (unnamed_) name_temporary();
  const int raw = fd_.release();
  if (::close(raw) != 0 && errno != EINTR) fail_from_errno(errno, OpenMode::writing);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail_from_errno(errno, OpenMode::writing);
}

void ReplacementFile::write_over_old_file(const FileStamp& old) {
  // The temporary gets a name first: should the writing below fail part
  // way, it holds the only whole copy of the new text.
  if (unnamed_) name_temporary();
  FileDescriptor file(::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (!file.is_open()) fail_from_errno(errno, OpenMode::writing);
  const std::optional<FileStamp> opened = stamp_of_descriptor(file.get());
  if (!opened || !(opened->identity == old.identity)) throw Failure(FailureCode::changed_while_laid_out);
  set_temporary_file(nullptr);
  kept_ = temporary_;
  std::string piece(copy_piece, '\0');
  off_t size = 0;
  while (const std::size_t got = read_some_at(fd_.get(), piece.data(), piece.size(), size)) {
    write_fully(file.get(), piece.data(), got);
    size += static_cast<off_t>(got);
  }
  if (::ftruncate(file.get(), size) != 0) fail_from_errno(errno, OpenMode::writing);
  if (::fsync(file.get()) != 0) fail_from_errno(errno, OpenMode::writing);
  if (::close(file.release()) != 0 && errno != EINTR) fail_from_errno(errno, OpenMode::writing);
  kept_.clear();
  ::unlink(temporary_.c_str());
}

void ReplacementFile::commit(const std::optional<FileStamp>& read_as) {
  writer_->flush();
  const bool carried = take_what_the_old_file_carries();
  if (!stamp_of_path(target_) && ::fchmod(fd_.get(), static_cast<mode_t>(mode_)) != 0) {
    fail_from_errno(errno, OpenMode::writing);
  }
  if (::fsync(fd_.get()) != 0) fail_from_errno(errno, OpenMode::writing);
  const std::optional<FileStamp> old = stamp_of_path(target_);
  if (read_as && (!old || !is_untouched_since(*read_as, *old))) throw Failure(FailureCode::changed_while_laid_out);
  if (old && !carried) {
    write_over_old_file(*old);
  } else {
    rename_into_place();
  }
  set_temporary_file(nullptr);
  committed_ = true;
}

}  // namespace quillmar
