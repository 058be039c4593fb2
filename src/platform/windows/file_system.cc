#include "platform/file_system.h"

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/windows/descriptor_handle.h"
#include "platform/windows/system_errors.h"
#include "platform/windows/wide_names.h"

namespace quillmar::platform {

namespace {

// Other programs may read, write, rename and remove a file the program has
// open, as on POSIX; a replacement then never waits for the run's own reader.
constexpr DWORD shared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A rename that meets a file another program (a virus scanner, an indexer)
// has open for a moment is tried again this often, this far apart.
constexpr int rename_tries = 20;
constexpr DWORD rename_pause_ms = 50;

OpenResult opened(HANDLE handle, bool read_only) {
  if (handle == INVALID_HANDLE_VALUE) return {-1, last_error_number()};
  const int fd = descriptor_of(handle, read_only);
  if (fd < 0) return {-1, EMFILE};
  return {fd, 0};
}

// 100-nanosecond ticks from 1601 to seconds and nanoseconds from 1970.
FileTime time_of(const FILETIME& time) {
  constexpr std::int64_t ticks_to_1970 = 116444736000000000;
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) -
      ticks_to_1970;
  std::int64_t seconds = ticks / 10'000'000;
  std::int64_t rest = ticks % 10'000'000;
  if (rest < 0) {
    rest += 10'000'000;
    --seconds;
  }
  return FileTime{seconds, rest * 100};
}

StatusResult status_of_handle(HANDLE handle) {
  FileStatus status;
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return {FileStatus{}, last_error_number()};
    // A pipe or the console has no volume and index: each handle is one
    // file of its own, on a device no disk file has, so that standard input
    // and output are never taken for the same file as each other or as a
    // file on a disk.
    status.kind = FileKind::other;
    status.device = 0xffff'ffff'0000'0000u | type;
    status.inode = reinterpret_cast<std::uintptr_t>(handle);
    status.mode = 0666;
    status.links = 1;
    return {status, 0};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return {FileStatus{}, last_error_number()};
  const DWORD attributes = info.dwFileAttributes;
  // Reparse points (links, and the placeholders of cloud folders) are taken
  // as what they reach: Windows opens them through.
  status.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::directory : FileKind::regular;
  // A file's identity is its volume and its index on the volume.
  status.device = info.dwVolumeSerialNumber;
  status.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  // The read-only attribute is the only permission bit the file carries here.
  status.mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
  status.links = info.nNumberOfLinks;
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  status.modified = time_of(info.ftLastWriteTime);
  // Windows keeps no time of the last change of a file's status; the
  // writing time stands for it.
  status.changed = status.modified;
  return {status, 0};
}

StatusResult status_by_name(const std::string& path, DWORD flags) {
  HANDLE handle = ::CreateFileW(wide_of(path).c_str(), FILE_READ_ATTRIBUTES, shared, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {FileStatus{}, last_error_number()};
  const StatusResult result = status_of_handle(handle);
  ::CloseHandle(handle);
  return result;
}

// Six letters that no other run is likely to pick for a temporary's name.
void fill_template(std::string& name_template) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One state a thread: the threads of a run make temporaries side by side.
  thread_local std::uint64_t state = 0;
  if (state == 0) {
    state = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
            static_cast<std::uint64_t>(::GetCurrentThreadId()) ^ 0x9e3779b97f4a7c15u;
  }
  const std::size_t start = name_template.size() >= 6 ? name_template.size() - 6 : 0;
  for (std::size_t at = start; at < name_template.size(); ++at) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    name_template[at] = letters[state % (sizeof letters - 1)];
  }
}

bool is_retried(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

}  // namespace

OpenResult open_file(const std::string& path, OpenPurpose purpose) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  // A folder opens too, so that the caller tells it by its kind.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
  switch (purpose) {
    case OpenPurpose::reading:
    case OpenPurpose::reading_regular_only:
    case OpenPurpose::reading_nonblocking: break;
    case OpenPurpose::writing_created:
      access = GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    case OpenPurpose::writing_existing: access = GENERIC_WRITE; break;
    case OpenPurpose::writing_new_private:
      access = GENERIC_READ | GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
  }
  const HANDLE handle = ::CreateFileW(wide_of(path).c_str(), access, shared, nullptr, disposition, flags, nullptr);
  return opened(handle, access == GENERIC_READ);
}

// Windows has no file without a name: the callers make a named one.
OpenResult open_unnamed_temporary(const std::string&) { return {-1, EOPNOTSUPP}; }

OpenResult make_named_temporary(std::string& name_template) {
  for (int tries = 0;; ++tries) {
    fill_template(name_template);
    const HANDLE handle = ::CreateFileW(wide_of(name_template).c_str(), GENERIC_READ | GENERIC_WRITE, shared, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS || tries == 100) {
      return opened(handle, false);
    }
  }
}

int link_descriptor(int, const std::string&) { return EOPNOTSUPP; }

StatusResult status_of_descriptor(int fd) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return {FileStatus{}, EBADF};
  return status_of_handle(handle);
}

StatusResult status_of_path(const std::string& path) { return status_by_name(path, 0); }

// A link is told as what it reaches (see status_of_handle).
StatusResult status_of_link(const std::string& path) { return status_by_name(path, 0); }

// Never called: no file is told as a link.
LinkResult read_link(const std::string&) { return LinkResult{std::string(), EINVAL}; }

int rename_file(const std::string& from, const std::string& to) {
  const std::wstring source = wide_of(from);
  const std::wstring target = wide_of(to);
  for (int tries = 1;; ++tries) {
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError();
    if (!is_retried(error) || tries == rename_tries) return error_number_of(error);
    ::Sleep(rename_pause_ms);
  }
}

// A file on Windows has no owner and group the program could give.
int change_owner(int, std::uint32_t, std::uint32_t) { return 0; }

int change_mode(int fd, unsigned mode) {
  HANDLE handle = handle_of(fd);
  if (handle == nullptr) return EBADF;
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return last_error_number();
  const DWORD before = basic.FileAttributes;
  DWORD after = (mode & 0222u) == 0 ? (before | FILE_ATTRIBUTE_READONLY) : (before & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (after == 0) after = FILE_ATTRIBUTE_NORMAL;
  if (after == before) return 0;
  basic.FileAttributes = after;
  return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) ? 0 : last_error_number();
}

void remove_name(const char* path) noexcept { ::DeleteFileW(wide_of(path).c_str()); }

unsigned file_creation_mask() { return 0; }

std::uint64_t process_id() { return ::GetCurrentProcessId(); }

bool list_folder(const std::string& folder, const std::function<bool(std::string_view)>& visit) {
  const std::wstring pattern = wide_of(folder.empty() ? std::string(".\\*") : folder + "\\*");
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    if (!visit(utf8_of(entry.cFileName))) break;
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return true;
}

std::string temporary_folder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  std::string path = utf8_of(std::wstring_view(folder, length));
  // Without its last separator, as a folder is named everywhere else.
  if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

int make_temporary_folder(std::string& name_template) {
  for (int tries = 0;; ++tries) {
    fill_template(name_template);
    if (::CreateDirectoryW(wide_of(name_template).c_str(), nullptr)) return 0;
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS || tries == 100) return error_number_of(error);
  }
}

}  // namespace quillmar::platform
