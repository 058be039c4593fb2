/*
 * Wraps single calls on an open descriptor, turning each failure that is told into an error
 * number.
 */
#include "platform/file_io.h"

#include <fcntl.h>

namespace quillmar::platform {

int flush_to_disk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int flush_file_system(int fd) { return ::syncfs(fd) == 0 ? 0 : errno; }

bool can_flush_file_system() { return true; }

int truncate_file(int fd, std::int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno; }

// Offset 0 with length 0 covers the whole file; the result is dropped because this is only a hint.
void start_writing_back(int fd) noexcept { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

OpenResult duplicate_descriptor(int fd) {
  // Sets close-on-exec in the same step as the copy, so no exec in another thread can fall between
  // them. The copy shares its file offset with `fd`.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return {-1, errno};
  return {copy, 0};
}

}  // namespace quillmar::platform

namespace quillmar::platform {

int move_to_offset(int fd, std::int64_t offset) {
  return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset) ? 0 : errno;
}

}  // namespace quillmar::platform
