/*
 * Opens files by path and turns system errors into the program's failures. Both ways of opening
 * for reading go through open_with_kind, which waits out the open, takes ownership of the
 * descriptor and looks at what was reached; each then decides which kinds it accepts.
 */
#include "files/open_file.h"

#include <cerrno>

#include "files/interrupt.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quillmar {

namespace {

// A bare file name may have an empty folder part, which stands for the current folder.
bool is_directory(const std::string& path) {
  const platform::StatusResult info = platform::status_of_path(path.empty() ? "." : path);
  return info.error == 0 && info.status.kind == platform::FileKind::directory;
}

}  // namespace

platform::OpenResult open_waiting(const std::string& path, platform::OpenPurpose purpose) {
  for (;;) {
    const platform::OpenResult opened = platform::open_file(path, purpose);
    // Only EINTR goes round again, and only if no interrupt was requested; success and other
    // errors go back to the caller.
    if (opened.fd >= 0 || opened.error != EINTR) return opened;
    throw_if_interrupted();
  }
}

void fail_open(int error_number, const std::string& path, OpenMode mode) {
  // Reading "a/b.txt" gives path_not_found when "a" is no folder; if "a" is there, the ordinary
  // mapping of ENOENT applies.
  if (error_number == ENOENT && mode == OpenMode::reading && !is_directory(platform::folder_of(path))) {
    throw Failure(FailureCode::path_not_found, error_number);
  }
  fail_from_errno(error_number, mode);
}

FileDescriptor duplicate_descriptor(int fd, OpenMode mode) {
  const platform::OpenResult copy = platform::duplicate_descriptor(fd);
  if (copy.fd < 0) fail_from_errno(copy.error, mode);
  return FileDescriptor(copy.fd);
}

namespace {

// Opens `path` with `purpose` and tells what kind of file it reached.
FileDescriptor open_with_kind(const std::string& path, platform::OpenPurpose purpose, platform::FileKind& kind,
                              platform::StatusResult* status) {
  const platform::OpenResult opened = open_waiting(path, purpose);
  FileDescriptor fd(opened.fd);
  if (!fd.is_open()) fail_open(opened.error, path, OpenMode::reading);
  // Asked of the descriptor, not the path, so the answer holds for the opened file even if the
  // name has since been given to another.
  const platform::StatusResult info = platform::status_of_descriptor(fd.get());
  if (info.error != 0) fail_from_errno(info.error, OpenMode::reading);
  kind = info.status.kind;
  if (status != nullptr) *status = info;
  return fd;
}

}  // namespace

FileDescriptor open_for_reading(const std::string& path, platform::StatusResult* opened) {
  platform::FileKind kind;
  FileDescriptor fd = open_with_kind(path, platform::OpenPurpose::reading, kind, opened);
  // A folder can be opened for reading without an error, so it has to be turned away here.
  if (kind == platform::FileKind::directory) throw Failure(FailureCode::access_denied, EISDIR);
  return fd;
}

FileDescriptor open_regular_for_reading(const std::string& path, platform::StatusResult* opened) {
  platform::FileKind kind;
  FileDescriptor fd = open_with_kind(path, platform::OpenPurpose::reading_regular_only, kind, opened);
  if (kind != platform::FileKind::regular) {
    // The failure code is the same for every kind refused; the error number tells a folder from
    // the rest.
    throw Failure(FailureCode::bad_file_mode, kind == platform::FileKind::directory ? EISDIR : EINVAL);
  }
  return fd;
}

}  // namespace quillmar
