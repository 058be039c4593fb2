/*
 * Turns errno values into failure codes and failure codes into the dialogue's text. The two
 * switches meet in the codes: an errno is first reduced to a code, and the text depends on that
 * code alone, so errnos sharing a code also share a message.
 */
#include "files/failure.h"

#include <cerrno>

#include "text/text.h"

namespace quillmar {

FailureCode code_from_errno(int error_number, OpenMode mode) {
  using enum FailureCode;
  switch (error_number) {
    case ENOENT:
      // The same errno reads differently by mode: "Unable To Open File" for reading, "Path Not
      // Found" for writing.
      return mode == OpenMode::reading ? file_not_found : path_not_found;
    case ENOTDIR:
      return path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return access_denied;
    case EROFS:
      return write_protected;
    case ENOSPC:
    case EDQUOT:
    // A used-up quota or a file over the size limit is shown as "Disk Full" too.
    case EFBIG:
      return disk_full;
    case EIO:
      return disk_error;
    case ENOMEDIUM:
      return drive_not_ready;
    case ENXIO:
    case ENODEV:
      return device_failure;
    case ENAMETOOLONG:
      return bad_file_name;
    case EMFILE:
    case ENFILE:
      return too_many_files;
    default:
      return file_system_failure;
  }
}

std::string error_text(FailureCode code) {
  switch (code) {
    case FailureCode::file_not_found:
      return "Unable To Open File";
    case FailureCode::disk_full:
      return "Disk Full";
    case FailureCode::write_protected:
      return "Disk Write Protected";
    case FailureCode::drive_not_ready:
      return "Disk Not Found";
    case FailureCode::disk_error:
      return "Disk Error";
    case FailureCode::path_not_found:
      return "Path Not Found";
    case FailureCode::output_is_input:
      return "Output File Is The Input File";
    default:
      // EACCES, for example, becomes code 75, which has no words here and shows as its number.
      return number_text(static_cast<int>(code));
  }
}

}  // namespace quillmar
