#include "platform/file_io.h"

#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/windows/descriptor_handle.h"
#include "platform/windows/system_errors.h"

namespace quillmar::platform {

namespace {

// One call moves at most this much: the system counts in 32 bits.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

DWORD transfer_size(std::size_t size) { return static_cast<DWORD>(std::min(size, largest_transfer)); }

// The end of a pipe whose writer is gone reads as the end of the data, as on POSIX.
IoResult read_result(BOOL done, DWORD got) {
  if (done) return {got, 0};
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
  return {0, error_number_of(error)};
}

}  // namespace

IoResult read_once(int fd, void* data, std::size_t size) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return {0, EBADF};
  DWORD got = 0;
  const BOOL done = ::ReadFile(handle, data, transfer_size(size), &got, nullptr);
  return read_result(done, got);
}

IoResult read_once_at(int fd, void* data, std::size_t size, std::int64_t offset) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return {0, EBADF};
  // A read at an offset moves the handle's own offset on Windows: it is put back.
  LARGE_INTEGER kept{};
  if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &kept, FILE_CURRENT)) return {0, last_error_number()};
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xffffffffu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  DWORD got = 0;
  const BOOL done = ::ReadFile(handle, data, transfer_size(size), &got, &at);
  const IoResult result = read_result(done, got);
  ::SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN);
  return result;
}

IoResult write_once(int fd, const void* data, std::size_t size) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return {0, EBADF};
  DWORD put = 0;
  if (!::WriteFile(handle, data, transfer_size(size), &put, nullptr)) return {0, last_error_number()};
  return {put, 0};
}

int flush_to_disk(int fd) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return EBADF;
  return ::FlushFileBuffers(handle) ? 0 : last_error_number();
}

// Windows flushes a whole volume only for an administrator, so each file is
// flushed on its own and this is never asked for.
int flush_file_system(int fd) { return flush_to_disk(fd); }

bool can_flush_file_system() { return false; }

int truncate_file(int fd, std::int64_t size) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return EBADF;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = size;
  return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) ? 0 : last_error_number();
}

// Windows writes back on its own schedule and has no call to start it early.
void start_writing_back(int) noexcept {}

OpenResult duplicate_descriptor(int fd) {
  const int copy = ::_dup(fd);
  if (copy < 0) return {-1, errno};
  return {copy, 0};
}

int move_to_offset(int fd, std::int64_t offset) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return EBADF;
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  return ::SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) ? 0 : last_error_number();
}

}  // namespace quillmar::platform
