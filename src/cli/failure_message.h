// What the command line says of a failure: words for every code, then the
// system's own words when a failed system call caused it.
#pragma once

#include <string>
#include <string_view>

#include "failure/failure.h"

namespace quillmar {

// "Path/File Access Error (Is a directory)", "Disk Full", "Bad File Name".
std::string failure_message(const Failure& failure);

// A file name as it can be shown on a terminal: control bytes are written as
// escapes (\n, \t, \x1b, ...), a backslash stays itself, every other byte too.
std::string printable_name(std::string_view name);

}  // namespace quillmar
