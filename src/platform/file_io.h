// Reading and writing an open descriptor, one system call each, with the
// system's error number in place of an exception: the callers decide what an
// interrupted or short call means. The reads and writes are inline on POSIX,
// as every block and every line goes through them; on Windows they are calls
// of platform/windows/file_io.cc.
#pragma once

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/file_handle.h"

namespace quillmar::platform {

// What one read or write did: how many bytes, or none and the error number.
struct IoResult {
  std::size_t count = 0;
  int error = 0;
};

#ifdef _WIN32
// What has arrived of `fd`, up to `size` bytes; a count of 0 at the end of the data.
IoResult read_once(int fd, void* data, std::size_t size);
// The same from `offset`, leaving the descriptor's own offset where it is.
IoResult read_once_at(int fd, void* data, std::size_t size, std::int64_t offset);
// Hands up to `size` bytes to the file system; it may take fewer.
IoResult write_once(int fd, const void* data, std::size_t size);
#else
// What has arrived of `fd`, up to `size` bytes; a count of 0 at the end of the data.
inline IoResult read_once(int fd, void* data, std::size_t size) {
  const ssize_t got = ::read(fd, data, size);
  if (got < 0) return {0, errno};
  return {static_cast<std::size_t>(got), 0};
}

// The same from `offset`, leaving the descriptor's own offset where it is.
inline IoResult read_once_at(int fd, void* data, std::size_t size, std::int64_t offset) {
  const ssize_t got = ::pread(fd, data, size, static_cast<off_t>(offset));
  if (got < 0) return {0, errno};
  return {static_cast<std::size_t>(got), 0};
}

// Hands up to `size` bytes to the file system; it may take fewer.
inline IoResult write_once(int fd, const void* data, std::size_t size) {
  const ssize_t put = ::write(fd, data, size);
  if (put < 0) return {0, errno};
  return {static_cast<std::size_t>(put), 0};
}
#endif

// Each returns 0, or the error number.
// Waits until what the file holds is on the disk.
int flush_to_disk(int fd);
// Waits until what every file of the file system that holds `fd` holds is on
// the disk, and tells a failure to write any of them back.
int flush_file_system(int fd);
// Whether this system has such a flush; without one, every file is flushed
// on its own.
bool can_flush_file_system();
// Cuts the file, or lengthens it, to `size` bytes.
int truncate_file(int fd, std::int64_t size);

// Asks the disk to start writing what the file holds, without waiting. Only a
// hint: where the system cannot, nothing happens.
void start_writing_back(int fd) noexcept;

// A copy of `fd` of the program's own, closed on exec.
OpenResult duplicate_descriptor(int fd);

}  // namespace quillmar::platform

namespace quillmar::platform {

// Moves the descriptor's own offset to `offset` from the start; 0, or the error number.
int move_to_offset(int fd, std::int64_t offset);

}  // namespace quillmar::platform
