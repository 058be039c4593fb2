/*
 * Gives the dialogue's wording for a failure code.
 */
#include "files/error_text.h"

#include "text/text.h"

namespace quillmar {

std::string error_text(FailureCode code) {
  switch (code) {
    case FailureCode::file_not_found: return "Unable To Open File";
    case FailureCode::disk_full: return "Disk Full";
    case FailureCode::write_protected: return "Disk Write Protected";
    case FailureCode::drive_not_ready: return "Disk Not Found";
    case FailureCode::disk_error: return "Disk Error";
    case FailureCode::path_not_found: return "Path Not Found";
    case FailureCode::output_is_input: return "Output File Is The Input File";
    // Codes without words still tell the user something: access_denied, for example, shows as the
    // number 75.
    default: return number_text(static_cast<int>(code));
  }
}

}  // namespace quillmar
