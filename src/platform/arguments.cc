/*
 * Copies the POSIX argument array into strings of the caller's own.
 */
#include "platform/arguments.h"

namespace quillmar::platform {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace quillmar::platform
