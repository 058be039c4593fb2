/*
 * Sorts the errno of a failed system call into the program's own failure codes, several numbers
 * sharing one code.
 */
#include "failure/failure.h"

#include <cerrno>

namespace quillmar {

FailureCode code_from_errno(int error_number, OpenMode mode) {
  using enum FailureCode;
  switch (error_number) {
    // ENOENT gives 53 for reading but 76 for writing, where the path is reported missing rather
    // than the file.
    case ENOENT: return mode == OpenMode::reading ? file_not_found : path_not_found;
    case ENOTDIR: return path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return access_denied;
    case EROFS: return write_protected;
    case ENOSPC:
// Not every C library has the numbers of quotas and of removable media.
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return disk_full;
    case EIO: return disk_error;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return drive_not_ready;
#endif
    case ENXIO:
    case ENODEV: return device_failure;
    case ENAMETOOLONG: return bad_file_name;
    case EMFILE:
    case ENFILE: return too_many_files;
    // Any number not listed, 0 included, becomes code 51.
    default: return file_system_failure;
  }
}

}  // namespace quillmar
