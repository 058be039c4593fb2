// The BASIC files under a folder named on the command line.
#pragma once

#include <string>
#include <vector>

namespace quillmar {

// Whether a file name ends in .bas, .bi or .bm, in any letter case.
bool is_basic_file_name(const std::string& name);

// The BASIC files under `folder`, depth first in byte order of their names,
// each as `folder` joined with its path below it. Hidden files and folders
// (a name that starts with a dot) are skipped, and a symbolic link to a
// folder is never followed; a link to a file is taken like the file. A
// folder that cannot be read fails with the system's reason.
std::vector<std::string> basic_files_under(const std::string& folder);

}  // namespace quillmar
