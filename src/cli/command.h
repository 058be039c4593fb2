// What the command line asks for: the files, the mode, the classic steps and
// the modern settings, as read from the arguments.
#pragma once

#include <string>
#include <vector>

#include "cli/line_ranges.h"
#include "settings/settings.h"

namespace quillmar {

enum class CommandAction { lay_out, help, version, usage_error };
// lay_out: into each file's output name, or standard output; the other three
// lay each file out where it stands.
enum class CommandMode { lay_out, write, check, diff };
enum class Destination { derived_or_named, standard_output };
// normal and quiet both say nothing of a file that went well; verbose tells
// each file's end.
// Colours in the diffs of --diff: automatic is when standard output is a
// terminal and NO_COLOR is not set.
enum class ColorChoice { automatic, always, never };
enum class Verbosity { normal, quiet, verbose };

struct Command {
  CommandAction action = CommandAction::lay_out;
  std::string usage_error;  // what is wrong, for usage_error
  std::string help;         // the help text, for help
  CommandMode mode = CommandMode::lay_out;
  // The style, the modern settings and the classic steps chosen by flags;
  // -u and -l are both the code case and the keywords, for a file that
  // either style lays out.
  StyleChoices choices;
  // Flags that only one style has, to refuse them for a file of the other.
  StyleFlags style_flags;
  bool read_settings = true;       // false with --no-config
  std::string stdin_filename;      // for "-": the name in messages and diffs, and of its settings
  std::vector<std::string> files;  // "-" is standard input
  std::string output_name;         // from -o, for a single file
  Destination destination = Destination::derived_or_named;
  Verbosity verbosity = Verbosity::normal;
  ColorChoice color = ColorChoice::automatic;
  std::vector<LineRange> line_ranges;
  // A walk's rules: patterns of --exclude, and git's ignore rules unless --no-ignore.
  std::vector<std::string> excludes;
  bool git_ignores = true;
  // The threads that lay files out side by side (-j); 0 is one a core.
  unsigned threads = 0;  // from --lines: only these lines are laid out
};

inline constexpr int usage_exit_status = 2;

Command parse_command(const std::vector<std::string>& arguments);

}  // namespace quillmar
