// The front end for scripts, editors and many files: the same line steps over the
// files named on the command line, with no screen at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/options.h"

namespace quillmar {

enum class CommandAction { lay_out, help, version, usage_error };
enum class Destination { derived_or_named, standard_output };
enum class Verbosity { normal, quiet };

struct Command {
  CommandAction action = CommandAction::lay_out;
  std::string usage_error;  // what is wrong, for usage_error
  Options options;
  std::vector<std::string> files;  // "-" is standard input
  std::string output_name;         // from -o, for a single file
  Destination destination = Destination::derived_or_named;
  Verbosity verbosity = Verbosity::normal;
};

inline constexpr int usage_exit_status = 2;

Command parse_command(const std::vector<std::string>& arguments);

// The output name of a file on the command line, beside its input: the
// folder as given, the name up to its last dot in upper case, then ".STR".
std::string derive_command_line_output_name(std::string_view input_name);

// Lays out every file of `arguments`; messages go to `message_fd` only.
// Returns the exit status: 0 all laid out, 1 any failed, 2 a usage error.
int run_command_line(const std::vector<std::string>& arguments, int message_fd);

}  // namespace quillmar
