/*
 * Turns the program's arguments into a Command and carries it out, one file after another.
 * parse_command works on the text alone and returns a mistake as a Command whose action is
 * usage_error. run_command_line prints the help, the version or that error, or else picks a target
 * for each file and hands both to lay_out_file, which opens the two ends and runs the line loop. A
 * Failure in one file is reported and makes the exit status 1, and the remaining files still run.
 */
#include "run/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <optional>
#include <string_view>

#include "console/failure.h"
#include "console/file_name.h"
#include "console/file_table.h"
#include "console/text_file.h"
#include "run/endings.h"
#include "run/file_naming.h"
#include "run/line_loop.h"

namespace quillmar {

namespace {

constexpr std::string_view help_text =
    "usage: quillmar [OPTIONS] FILE...\n"
    "       quillmar [OPTIONS] -\n"
    "Lays out BASIC source, each FILE into its output name (PROG.BAS gives PROG.STR),\n"
    "or standard input to standard output for -. With no arguments: the dialogue.\n"
    "\n"
    "  -o, --output NAME    the output of a single FILE   quillmar -o new.bas a.bas\n"
    "      --stdout         a single FILE to standard out quillmar --stdout a.bas\n"
    "  -u, --upper          code in upper case            quillmar -u a.bas\n"
    "  -l, --lower          code in lower case            quillmar -l a.bas\n"
    "  -i, --initials       raise the initials of words   quillmar -i a.bas\n"
    "  -n, --number         bracketed line numbers        quillmar -n a.bas\n"
    "      --comments HOW   keep, remove, upper, lower  quillmar --comments lower a\n"
    "  -q, --quiet          no message per file           quillmar -q *.bas\n"
    "  -h, --help           this text                     quillmar --help\n"
    "      --version        the version                   quillmar --version\n"
    "\n"
    "Text between double quotes is never changed; the input is never written.\n"
    "Exit status: 0 every file laid out, 1 a file failed, 2 a usage error.\n";

// A failed write is dropped here because run_command_line also calls this from its catch blocks,
// where a new Failure would leave the loop and skip the remaining files.
void write_message(int fd, std::string_view text) {
  try {
    write_fully(fd, text.data(), text.size());
  } catch (const Failure&) {
    // Nowhere left to tell it.
  }
}

Command usage_error(std::string what) {
  Command command;
  command.action = CommandAction::usage_error;
  command.usage_error = std::move(what);
  return command;
}

// An empty optional marks an unknown word, since 0 already stands for "keep".
std::optional<int> comment_action_named(std::string_view name) {
  if (name == "keep") return 0;
  if (name == "remove") return -1;
  if (name == "upper") return 1;
  if (name == "lower") return 2;
  return std::nullopt;
}

// Where one file's lines go, and the name to report them by.
struct Target {
  // "-" for standard output; empty when no name could be derived, which run_command_line refuses
  // before it opens anything.
  std::string name;
  bool to_standard_output = false;
};

// Hands the InputFile a duplicate, so that it has a descriptor of its own and number 0 is not
// given away.
InputFile open_standard_input() {
  int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail(code_from_errno(errno, OpenMode::reading));
  return InputFile(FileDescriptor(fd));
}

OutputFile open_standard_output() {
  int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail(code_from_errno(errno, OpenMode::writing));
  return OutputFile(FileDescriptor(fd));
}

// Lays out one file; returns its line count. Failures come as Failure.
long lay_out_file(const Command& command, const std::string& file, const Target& target) {
  // The table and the two optionals own the open files, while input and output only point into
  // them. They must stay in this scope, not in the branches, to last until the line loop is done.
  FileTable files;
  std::optional<InputFile> standard_input;
  std::optional<OutputFile> standard_output;
  InputFile* input;
  LineSink* output;
  if (file == "-") {
    input = &standard_input.emplace(open_standard_input());
  } else {
    // The input is opened before the output, so an input that can't be opened fails while the
    // output is still untouched.
    files.open_for_reading(1, file);
    input = &files.input(1);
  }
  if (target.to_standard_output) {
    output = &standard_output.emplace(open_standard_output());
  } else {
    files.open_for_writing(2, target.name);
    output = &files.output(2);
  }
  // Made anew for each file, so no open block or line count carries over from the file before.
  BlockState block;
  DecimalCount line_count;
  LineBuffer line;
  SilentWatcher watcher;
  lay_out_lines(*input, *output, command.options, block, line_count, line, watcher);
  files.close_file(1);
  files.close_file(2);
  return line_count.value();
}

}  // namespace

// Files and options may be mixed, and a later option overrides an earlier one: "-u -l" leaves
// code_case at 2. The first bad option ends the parse, even after --help. Rules that involve
// several arguments wait until the loop has seen them all.
Command parse_command(const std::vector<std::string>& arguments) {
  Command command;
  bool output_given = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as files; the empty test must come before argument[0]
    // is read. After "--" even "-u" is a file name, though "-" still means standard input.
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      command.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // A long option may carry its value after "=".
    std::string name = argument;
    std::optional<std::string> value;
    if (argument.rfind("--", 0) == 0) {
      // Splits at the first "=", so "--output=a=b" gives the value "a=b". "--output=" gives an
      // empty value, which differs from no value and does not make take_value use the next
      // argument.
      auto equals = argument.find('=');
      if (equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
      }
    }
    // Moves i past an argument it uses, so call it once per option. For "-o new.bas a.bas" i goes
    // from 0 to 1 and the loop goes on at a.bas. The next argument is taken whatever it looks
    // like: "-o -u" names the output "-u".
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (name == "--output" || name == "-o") {
      auto given = take_value();
      // An empty name is refused because run_command_line reads an empty output_name as no -o
      // given.
      if (!given || given->empty()) return usage_error("option " + name + " needs a file name");
      command.output_name = *given;
      output_given = true;
    } else if (name == "--comments") {
      auto given = take_value();
      auto action = given ? comment_action_named(*given) : std::nullopt;
      if (!action) return usage_error("option --comments takes keep, remove, upper or lower");
      command.options.comment_action = *action;
    } else if (value) {
      // Options that take a value must be tested before this branch, which refuses "--upper=1" and
      // the like.
      return usage_error("option " + name + " takes no value");
    } else if (name == "--upper") {
      command.options.code_case = 1;
    } else if (name == "--lower") {
      command.options.code_case = 2;
    } else if (name == "--initials") {
      command.options.capitalise_initials = 1;
    } else if (name == "--number") {
      command.options.number_lines = 1;
    } else if (name == "--quiet") {
      command.verbosity = Verbosity::quiet;
    } else if (name == "--stdout") {
      command.destination = Destination::standard_output;
    } else if (name == "--help") {
      command.action = CommandAction::help;
    } else if (name == "--version") {
      command.action = CommandAction::version;
    } else if (name.size() >= 2 && name[1] != '-') {
      // Short options may be bundled: -uni.
      for (std::size_t at = 1; at < name.size(); ++at) {
        // "-uni" sets code_case, number_lines and capitalise_initials in one pass. -o takes a
        // value and can't be bundled: "-uo" stops here as unknown option -o.
        switch (name[at]) {
          case 'u': command.options.code_case = 1; break;
          case 'l': command.options.code_case = 2; break;
          case 'i': command.options.capitalise_initials = 1; break;
          case 'n': command.options.number_lines = 1; break;
          case 'q': command.verbosity = Verbosity::quiet; break;
          case 'h': command.action = CommandAction::help; break;
          default: return usage_error("unknown option -" + std::string(1, name[at]));
        }
      }
    } else {
      return usage_error("unknown option " + name);
    }
  }
  // Help and version need no file, so they leave before the checks below.
  if (command.action != CommandAction::lay_out) return command;
  if (command.files.empty()) return usage_error("no file named");
  if (output_given && command.files.size() > 1) return usage_error("-o names the output of a single file");
  // The two checks above leave exactly one file when -o was given, so files[0] is the whole list.
  if (output_given && command.files[0] == "-") return usage_error("-o does not go with -, which writes standard output");
  if (command.destination == Destination::standard_output && command.files.size() > 1) {
    return usage_error("--stdout takes a single file");
  }
  if (output_given && command.destination == Destination::standard_output) {
    return usage_error("-o and --stdout do not go together");
  }
  return command;
}

int run_command_line(const std::vector<std::string>& arguments, int message_fd) {
  const Command command = parse_command(arguments);
  switch (command.action) {
    case CommandAction::help:
      write_message(STDOUT_FILENO, help_text);
      return 0;
    case CommandAction::version:
      write_message(STDOUT_FILENO, "quillmar 2.1\n");
      return 0;
    case CommandAction::usage_error:
      write_message(message_fd, "quillmar: " + command.usage_error + " (see quillmar --help)\n");
      return usage_exit_status;
    case CommandAction::lay_out:
      break;
  }

  // Set to 1 by a failed file and never set back, so later successes don't hide it.
  int status = 0;
  // Outputs already written in this run, so that two inputs whose derived
  // names meet (two files that both give DEFAULT.STR) never overwrite each other.
  std::vector<std::pair<dev_t, ino_t>> written;
  for (const std::string& file : command.files) {
    Target target;
    // "-" goes to standard output whatever the other files do: in "quillmar - a.bas" only the
    // second gets a derived name.
    if (file == "-" || command.destination == Destination::standard_output) {
      target = {"-", true};
    } else if (!command.output_name.empty()) {
      target = {command.output_name, false};
    } else {
      target = {derive_output_name(upper_text(file)), false};
    }
    try {
      if (target.name.empty()) {
        write_message(message_fd, "quillmar: " + file + ": You Must Supply An Output Name.\n");
        status = 1;
        continue;
      }
      struct stat info;
      // Compares device and inode rather than names, so two spellings of one file, or links to it,
      // are caught before it is opened for writing. A name that does not exist yet fails the stat
      // and passes.
      if (!target.to_standard_output && ::stat(resolve_file_name(target.name).c_str(), &info) == 0) {
        bool seen = false;
        for (const auto& [device, inode] : written) seen = seen || (device == info.st_dev && inode == info.st_ino);
        if (seen) {
          write_message(message_fd, "quillmar: " + file + ": " + target.name +
                                        " was already written in this run; name the output with -o\n");
          status = 1;
          continue;
        }
      }
      const long line_count = lay_out_file(command, file, target);
      // Asked again after the layout, because a new output has no inode until it is written. A
      // file that failed has thrown past this point and is not recorded.
      if (!target.to_standard_output && ::stat(resolve_file_name(target.name).c_str(), &info) == 0) {
        written.emplace_back(info.st_dev, info.st_ino);
      }
      if (command.verbosity == Verbosity::normal) {
        write_message(message_fd, file + " -> " + target.name + ": Lines Processed : " +
                                      std::to_string(line_count) + "\n");
      }
    } catch (const Failure& failure) {
      write_message(message_fd, "quillmar: " + file + ": " + error_text(failure.error_code()) + "\n");
      status = 1;
    } catch (const std::bad_alloc&) {
      write_message(message_fd, "quillmar: " + file + ": " + error_text(failure_code::out_of_memory) + "\n");
      status = 1;
    }
  }
  return status;
}

}  // namespace quillmar
