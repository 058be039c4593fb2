// The BASIC files under a folder named on the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ignore_rules.h"
#include "failure/failure.h"

namespace quillmar {

// Whether a file name ends in .bas, .bi or .bm, in any letter case.
bool is_basic_file_name(const std::string& name);

// One entry of a walk: a BASIC file to lay out, or a path that could not be
// walked (a folder that cannot be opened or read, a file whose path is too
// long to open) with its failure.
struct WalkEntry {
  std::string path;  // the folder walked joined with the path below it
  std::optional<Failure> failure;
};

// The BASIC files under `folder`, depth first in byte order of their names,
// and what could not be walked, each in its place in that order. Only
// regular files are taken: hidden files and folders (a name that starts with
// a dot) are skipped, and so are FIFOs, sockets and devices; a symbolic link
// found in the walk is never followed, whether it leads to a file or to a
// folder. `folder` itself may be a link. An entry that is gone since its
// folder was listed is skipped without a word. What `rules` skip (when
// given) is left out too, a folder with all below it.
std::vector<WalkEntry> basic_files_under(const std::string& folder, const IgnoreRules* rules = nullptr);

}  // namespace quillmar
