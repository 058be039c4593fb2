#include "files/replacement_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "failure/failure.h"
#include "files/interrupt.h"

namespace quillmar {

namespace {

constexpr int most_links_followed = 40;

// Every so many bytes the disk is asked to start writing what the file holds,
// so that the sync at commit finds little left to do while the layout runs.
constexpr std::size_t write_behind_bytes = std::size_t{2} << 20;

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
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  temporary_ = folder + "." + name + ".quillmar-XXXXXX";
  const int fd = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary_.clear();
    fail_from_errno(errno, OpenMode::writing);
  }
  fd_ = FileDescriptor(fd);
  set_temporary_file(temporary_.c_str());
  writer_.emplace(fd);
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty()) return;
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

void ReplacementFile::commit() {
  writer_->flush();
  if (::fchmod(fd_.get(), static_cast<mode_t>(mode_)) != 0) fail_from_errno(errno, OpenMode::writing);
  if (::fsync(fd_.get()) != 0) fail_from_errno(errno, OpenMode::writing);
  const int raw = fd_.release();
  if (::close(raw) != 0 && errno != EINTR) fail_from_errno(errno, OpenMode::writing);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail_from_errno(errno, OpenMode::writing);
  set_temporary_file(nullptr);
  committed_ = true;
}

}  // namespace quillmar
