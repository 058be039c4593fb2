// A file that lives in memory only, with no name in any folder: written and
// read like any file, and gone when its last descriptor is closed.
#pragma once

#include <string>

#include "platform/file_handle.h"

namespace quillmar::platform {

// A new, empty memory file, written and read, closed on exec; `label` only
// names it where the system lists the process's files.
OpenResult open_memory_file(const std::string& label);

}  // namespace quillmar::platform
