// Whether the process may do something to a file, asked of the system before
// trying it.
#pragma once

#include <string>

namespace quillmar::platform {

// 0 when the process, by its effective user and groups, may write the file at
// `path`; else the error number (EACCES or EPERM where it may not).
int check_write_access(const std::string& path);

}  // namespace quillmar::platform
