#include "files/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/interrupt.h"

namespace quillmar {

namespace {

bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string directory_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int open_waiting(const std::string& path, int flags) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
    throw_if_interrupted();
  }
}

void fail_open(int error_number, const std::string& path, OpenMode mode) {
  if (error_number == ENOENT && mode == OpenMode::reading && !is_directory(directory_of(path))) {
    throw Failure(FailureCode::path_not_found, error_number);
  }
  fail_from_errno(error_number, mode);
}

FileDescriptor duplicate_descriptor(int fd, OpenMode mode) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) fail_from_errno(errno, mode);
  return FileDescriptor(copy);
}

FileDescriptor open_for_reading(const std::string& path) {
  FileDescriptor fd(open_waiting(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.is_open()) fail_open(errno, path, OpenMode::reading);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) fail_from_errno(errno, OpenMode::reading);
  if (S_ISDIR(info.st_mode)) throw Failure(FailureCode::access_denied, EISDIR);
  return fd;
}

}  // namespace quillmar

namespace quillmar {

FileDescriptor open_regular_for_reading(const std::string& path) {
  FileDescriptor fd(open_waiting(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.is_open()) fail_open(errno, path, OpenMode::reading);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) fail_from_errno(errno, OpenMode::reading);
  if (!S_ISREG(info.st_mode)) throw Failure(FailureCode::bad_file_mode, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  return fd;
}

}  // namespace quillmar
