// An owned file descriptor, closed when it goes out of scope.
#pragma once

#include <utility>

namespace quillmar::platform {

// Closes `fd`; 0, or the system's error number. The descriptor is gone either
// way, so an interrupted close is not to be repeated.
int close_descriptor(int fd);

// What a call that makes a descriptor gave: the descriptor, or -1 and the
// system's error number.
struct OpenResult {
  int fd = -1;
  int error = 0;
};

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { reset(); }

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) close_descriptor(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace quillmar::platform

namespace quillmar {
// The name the rest of the program knows it by.
using FileDescriptor = platform::FileHandle;
}  // namespace quillmar
