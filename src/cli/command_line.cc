#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <optional>
#include <string_view>

#include "files/failure.h"
#include "files/file_identity.h"
#include "files/file_name.h"
#include "files/open_file.h"
#include "files/replacement_file.h"
#include "files/interrupt.h"
#include "files/text_file.h"
#include "cli/failure_message.h"
#include "classic/line_loop.h"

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

// Writes `text` whole; false when it could not be written.
bool write_message(int fd, std::string_view text) {
  try {
    write_fully(fd, text.data(), text.size());
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The messages of a run on the command line; a message that cannot be
// written makes the run fail, as nobody has been told.
class Messages {
 public:
  explicit Messages(int fd) : fd_(fd) {}
  void say(std::string_view text) { lost_ = !write_message(fd_, text) || lost_; }
  bool lost() const { return lost_; }

 private:
  int fd_;
  bool lost_ = false;
};

Command usage_error(std::string what) {
  Command command;
  command.action = CommandAction::usage_error;
  command.usage_error = std::move(what);
  return command;
}

std::optional<CommentAction> comment_action_named(std::string_view name) {
  if (name == "keep") return CommentAction::keep;
  if (name == "remove") return CommentAction::remove;
  if (name == "upper") return CommentAction::upper;
  if (name == "lower") return CommentAction::lower;
  return std::nullopt;
}

// One file of the run and where its lines go. Every input is resolved
// before anything is written, so that no output can land on any of them.
struct Job {
  std::string argument;  // as given; "-" is standard input
  std::string input_path;
  std::optional<FileIdentity> input;
  std::optional<Failure> failure;  // a name that could not be resolved
  bool to_standard_output = false;
  std::string output_name;  // named or derived, for a file output
};

InputFile open_input(const Job& job) {
  if (job.argument != "-") return InputFile(open_for_reading(job.input_path));
  int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail_from_errno(errno, OpenMode::reading);
  return InputFile(FileDescriptor(fd));
}

OutputFile open_standard_output() {
  int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fail_from_errno(errno, OpenMode::writing);
  return OutputFile(FileDescriptor(fd));
}

// Every line of `input` through the steps into `output`; returns the line count.
long lay_out_file(const Command& command, InputFile& input, LineSink& output) {
  BlockState block;
  DecimalCount line_count;
  LineBuffer line;
  SilentWatcher watcher;
  lay_out_lines(input, output, command.options, block, line_count, line, watcher);
  return line_count.value();
}

// What became of one file.
enum class JobEnd { laid_out, failed };

class CommandRun {
 public:
  CommandRun(const Command& command, Messages& messages) : command_(command), messages_(messages) {}

  int run() {
    std::vector<Job> jobs = plan();
    int status = 0;
    for (const Job& job : jobs) {
      if (lay_out_job(job) == JobEnd::failed) status = 1;
    }
    return status;
  }

 private:
  std::vector<Job> plan() {
    std::vector<Job> jobs;
    for (const std::string& file : command_.files) {
      Job job;
      job.argument = file;
      job.to_standard_output = file == "-" || command_.destination == Destination::standard_output;
      if (file == "-") {
        job.input_path = file;
        job.input = identity_of_descriptor(STDIN_FILENO);
      } else {
        try {
          job.input_path = resolve_file_name(file);
          job.input = identity_of_path(job.input_path);
        } catch (const Failure& failure) {
          job.input_path = file;
          job.failure = failure;
        }
      }
      if (!job.to_standard_output) {
        job.output_name = command_.output_name.empty() ? derive_command_line_output_name(file) : command_.output_name;
      }
      if (job.input) inputs_.push_back(*job.input);
      jobs.push_back(std::move(job));
    }
    return jobs;
  }

  void say_about(const Job& job, std::string_view what) {
    messages_.say("quillmar: " + printable_name(job.input_path) + ": " + std::string(what) + "\n");
  }

  JobEnd refuse(const Job& job, std::string_view why) {
    say_about(job, why);
    return JobEnd::failed;
  }

  JobEnd lay_out_job(const Job& job) {
    const std::string shown_input = printable_name(job.input_path);
    try {
      if (job.failure) throw *job.failure;
      if (job.to_standard_output) return lay_out_to_standard_output(job, shown_input);
      return lay_out_to_file(job, shown_input);
    } catch (const Failure& failure) {
      return refuse(job, failure_message(failure));
    } catch (const std::bad_alloc&) {
      return refuse(job, failure_message(Failure(FailureCode::out_of_memory)));
    }
  }

  JobEnd lay_out_to_standard_output(const Job& job, const std::string& shown_input) {
    if (is_among(identity_of_descriptor(STDOUT_FILENO), inputs_)) {
      return refuse(job, error_text(FailureCode::output_is_input));
    }
    InputFile input = open_input(job);
    OutputFile output = open_standard_output();
    long line_count;
    try {
      line_count = lay_out_file(command_, input, output);
    } catch (const Interrupted&) {
      say_about(job, "interrupted");
      throw;
    }
    report_done(shown_input, "-", line_count);
    return JobEnd::laid_out;
  }

  JobEnd lay_out_to_file(const Job& job, const std::string& shown_input) {
    const std::string output_path = resolve_file_name(job.output_name);
    const std::optional<FileIdentity> existing = identity_of_path(output_path);
    const std::string shown_output = printable_name(output_path);
    if (existing && existing == job.input) return refuse(job, error_text(FailureCode::output_is_input));
    if (is_among(existing, inputs_)) {
      return refuse(job, shown_output + " is an input of this run; name the output with -o");
    }
    if (is_among(existing, written_)) {
      return refuse(job, shown_output + " was already written in this run; name the output with -o");
    }
    // The old file, if any, stays whole until the new one is complete.
    const std::string kept = "; " + shown_output + (existing ? " left as it was" : " not written");
    long line_count;
    std::optional<ReplacementFile> output;
    try {
      InputFile input = open_input(job);
      output.emplace(output_path);
      line_count = lay_out_file(command_, input, *output);
      output->commit();
    } catch (const Interrupted&) {
      say_about(job, "interrupted" + kept);
      throw;
    } catch (const Failure& failure) {
      // An input that cannot be opened leaves the output untouched and unnamed.
      if (!output) throw;
      return refuse(job, failure_message(failure) + kept);
    }
    if (auto written = identity_of_path(output->target())) written_.push_back(*written);
    report_done(shown_input, shown_output, line_count);
    return JobEnd::laid_out;
  }

  void report_done(const std::string& shown_input, const std::string& shown_output, long line_count) {
    if (command_.verbosity == Verbosity::quiet) return;
    messages_.say(shown_input + " -> " + shown_output + ": Lines Processed : " + std::to_string(line_count) + "\n");
  }

  const Command& command_;
  Messages& messages_;
  std::vector<FileIdentity> inputs_;
  // Outputs already written in this run, so that two inputs whose derived
  // names meet never overwrite each other.
  std::vector<FileIdentity> written_;
};

}  // namespace

Command parse_command(const std::vector<std::string>& arguments) {
  Command command;
  bool output_given = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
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
      auto equals = argument.find('=');
      if (equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
      }
    }
    auto take_value = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };
    if (name == "--output" || name == "-o") {
      auto given = take_value();
      if (!given || given->empty()) return usage_error("option " + name + " needs a file name");
      command.output_name = *given;
      output_given = true;
    } else if (name == "--comments") {
      auto given = take_value();
      auto action = given ? comment_action_named(*given) : std::nullopt;
      if (!action) return usage_error("option --comments takes keep, remove, upper or lower");
      command.options.comment_action = *action;
    } else if (value) {
      return usage_error("option " + name + " takes no value");
    } else if (name == "--upper") {
      command.options.code_case = CodeCase::upper;
    } else if (name == "--lower") {
      command.options.code_case = CodeCase::lower;
    } else if (name == "--initials") {
      command.options.capitalise_initials = true;
    } else if (name == "--number") {
      command.options.number_lines = true;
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
        switch (name[at]) {
          case 'u': command.options.code_case = CodeCase::upper; break;
          case 'l': command.options.code_case = CodeCase::lower; break;
          case 'i': command.options.capitalise_initials = true; break;
          case 'n': command.options.number_lines = true; break;
          case 'q': command.verbosity = Verbosity::quiet; break;
          case 'h': command.action = CommandAction::help; break;
          default: return usage_error("unknown option -" + std::string(1, name[at]));
        }
      }
    } else {
      return usage_error("unknown option " + name);
    }
  }
  if (command.action != CommandAction::lay_out) return command;
  if (command.files.empty()) return usage_error("no file named");
  if (output_given && command.files.size() > 1) return usage_error("-o names the output of a single file");
  if (output_given && command.files[0] == "-") return usage_error("-o does not go with -, which writes standard output");
  if (command.destination == Destination::standard_output && command.files.size() > 1) {
    return usage_error("--stdout takes a single file");
  }
  if (output_given && command.destination == Destination::standard_output) {
    return usage_error("-o and --stdout do not go together");
  }
  return command;
}

std::string derive_command_line_output_name(std::string_view input_name) {
  const auto separator = input_name.find_last_of("/\\");
  const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  std::string_view name = input_name.substr(name_start);
  // A dot that begins the name (a hidden file) is part of it.
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(input_name.substr(0, name_start)) + upper_text(name) + ".STR";
}

int run_command_line(const std::vector<std::string>& arguments, int message_fd) {
  const Command command = parse_command(arguments);
  switch (command.action) {
    case CommandAction::help:
      return write_message(STDOUT_FILENO, help_text) ? 0 : 1;
    case CommandAction::version:
      return write_message(STDOUT_FILENO, "quillmar 2.1\n") ? 0 : 1;
    case CommandAction::usage_error:
      write_message(message_fd, "quillmar: " + command.usage_error + " (see quillmar --help)\n");
      return usage_exit_status;
    case CommandAction::lay_out:
      break;
  }
  Messages messages(message_fd);
  int status;
  try {
    status = CommandRun(command, messages).run();
  } catch (const Interrupted&) {
    return interrupted_exit_status;
  }
  return messages.lost() ? 1 : status;
}

}  // namespace quillmar
