// The front end for scripts, editors, repositories and many files: the line steps
// of either style over the files and folders named on the command line, with
// no screen at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "platform/standard_streams.h"

namespace quillmar {

// The output name of a file on the command line, beside its input: the
// folder as given, the name up to its last dot in upper case, then ".STR".
std::string derive_command_line_output_name(std::string_view input_name);

// "quillmar 2.1", and the git description of the source built where it had one.
std::string version_text();

// What the run takes from the environment it was started in.
struct RunEnvironment {
  bool no_color = false;  // NO_COLOR is set: no colours unless asked for
};

// Lays out every file of `arguments`; messages go to the streams' messages
// only, the names of --check and the diffs of --diff to their output.
// Returns the exit status: 0 all laid out (and, with --check or --diff, none
// would change), 1 any failed or would change, 2 a usage error.
int run_command_line(const std::vector<std::string>& arguments, const StandardStreams& streams,
                     const RunEnvironment& environment = {});

}  // namespace quillmar
