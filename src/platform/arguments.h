// The arguments the program was started with, as UTF-8 texts.
#pragma once

#include <string>
#include <vector>

namespace quillmar::platform {

// The program's name first. On POSIX, `argv` as it is; on Windows, the
// command line as the system holds it (UTF-16), so that a name outside the
// console's code page comes through whole.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace quillmar::platform
