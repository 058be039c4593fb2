/*
 * Turns the argument list into a Command. CLI11 matches the flags and stores their raw values in
 * Given; then read_style_values converts the layout settings and read_files the files, modes and
 * destinations, each checking which flags go together. The first contradiction found ends the work
 * with a UsageError, which parse_command, like CLI11's own errors, turns into a Command whose
 * action is usage_error. A setting that takes a value passes through three places that must agree:
 * its list in Given, its option in add_options and its entry in style_value_flags.
 */
#include "cli/command.h"

#include <CLI/CLI.hpp>
#include <optional>

namespace quillmar {

namespace {

constexpr const char* exit_status_text =
    "Exit status: 0 every file laid out (with --check or --diff: and none would change);\n"
    "1 a file failed, or would change with --check or --diff; 2 a usage error.";

// The help as a man page lays out options: the usage first, then each group
// with its options in two aligned columns, "-o, --output NAME" and what it does.
class HelpFormatter : public CLI::Formatter {
 public:
  // Left empty because make_usage puts the description below the usage lines; returning it here as
  // well would print it twice.
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_usage(const CLI::App* app, std::string) const override {
    return "usage: quillmar [OPTION...] FILE...\n       quillmar [OPTION...] -\n" + app->get_description() + "\n\n";
  }
  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> options) const override {
    std::string out = group + ":\n";
    for (const CLI::Option* option : options) out += make_option(option, is_positional);
    return out;
  }
  // Short names come first, as in "-o, --output". An option without one gets four blanks, the
  // width of "-o, ", so that the long names stay in line.
  std::string make_option_name(const CLI::Option* option, bool) const override {
    std::string name;
    for (const std::string& letter : option->get_snames()) name += "-" + letter + ", ";
    if (name.empty()) name = "    ";
    for (const std::string& word : option->get_lnames()) name += "--" + word;
    return name;
  }
  // A flag has type size 0 and shows no value name; an option that takes a value shows it after
  // its names, as in "--output NAME".
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() != 0 ? " " + option->get_type_name() : std::string();
  }
};

// A usage error that names what is wrong; it ends the parse.
struct UsageError {
  // The whole message, ready to show; parse_command copies it into the command's usage_error.
  std::string what;
};

// Every value of an option that may be given more than once with one value:
// the same value again is harmless, another one contradicts the first.
std::optional<std::string> single_value(const std::string& name, const std::vector<std::string>& values) {
  // An option that was not given has no values, and the empty result lets the caller keep its
  // default. Values are compared as raw text before they are parsed: "--indent 2 --indent 2" gives
  // "2", while "--indent 2 --indent 4" throws "--indent 2 and --indent 4 contradict each other".
  if (values.empty()) return std::nullopt;
  for (const std::string& value : values) {
    if (value != values.front()) {
      throw UsageError{name + " " + values.front() + " and " + name + " " + value + " contradict each other"};
    }
  }
  return values.front();
}

// The values of the arguments, read after CLI11 has matched them.
struct Given {
  // CLI11 writes into these members through references, so a flag that was not given stays false
  // and an option that was not given leaves an empty list.
  bool upper = false, lower = false, initials = false, number = false, quiet = false, verbose = false;
  bool to_stdout = false, write = false, check = false, diff = false, no_config = false;
  bool help = false, version = false, language_server = false, no_ignore = false;
  std::vector<std::string> color, lines, exclude, threads, comments, output, style, indent, keywords, blank_lines,
      indent_case, line_ends, spacing, stdin_filename;
  std::vector<std::string> indent_sub, continuation;
  std::vector<std::string> files;
};

// Registers every option with a reference into `given`, which therefore has to outlive the parse.
// Nothing is converted here: values stay text, so that wrong ones are reported in the wording of
// the two read functions.
void add_options(CLI::App& app, Given& given) {
  // Each use takes one value; all of them are kept, to find contradictions.
  auto many = [](CLI::Option* option) {
    // An option bound to a vector would otherwise go on taking the arguments after its value: in
    // "--indent 2 a.bas" the file name would become a second indent. TakeAll keeps the value of
    // each use for single_value to compare.
    return option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)->allow_extra_args(false);
  };
  const std::string files_group = "What is written";
  app.add_flag("-h,--help", given.help, "this text")->group(files_group);
  app.add_flag("--version", given.version, "the version")->group(files_group);
  CLI::Option* output =
      many(app.add_option("-o,--output", given.output, "the output of a single FILE; - is standard output"))
          ->type_name("NAME")
          ->group(files_group);
  CLI::Option* to_stdout =
      app.add_flag("--stdout", given.to_stdout, "a single FILE to standard output")->group(files_group);
  CLI::Option* write =
      app.add_flag("-w,--write", given.write, "lay each FILE out in place; an unchanged one is not written")
          ->group(files_group);
  CLI::Option* check =
      app.add_flag("--check", given.check, "write nothing; name each FILE that would change")->group(files_group);
  CLI::Option* diff = app.add_flag("--diff", given.diff, "write nothing; a unified diff of each FILE that would change")
                          ->group(files_group);
  CLI::Option* quiet = app.add_flag("-q,--quiet", given.quiet, "no message per file (the default)")->group(files_group);
  app.add_flag("-v,--verbose", given.verbose, "a message per file laid out")->group(files_group)->excludes(quiet);
  many(app.add_option("--stdin-filename", given.stdin_filename, "with -: its name in messages, diffs and settings"))
      ->type_name("NAME")
      ->group(files_group);
  many(app.add_option("--color", given.color, "colours in --diff: auto, always or never (auto)"))
      ->type_name("WHEN")
      ->group(files_group);
  many(app.add_option("--lines", given.lines, "lay out only lines START to END of a single FILE; repeatable"))
      ->type_name("START:END")
      ->group(files_group);
  many(
      app.add_option("--exclude", given.exclude, "leave out of a folder's walk what GLOB matches below it; repeatable"))
      ->type_name("GLOB")
      ->group(files_group);
  app.add_flag("--no-ignore", given.no_ignore, "walk folders without the rules of .gitignore and git's excludes")
      ->group(files_group);
  many(app.add_option("-j,--jobs", given.threads, "files laid out side by side (one a core)"))
      ->type_name("N")
      ->group(files_group);
  // Together these four chains rule out each pair among --write, --check, --diff, --output and
  // --stdout: 4 + 3 + 2 + 1 = 10 pairs. An exclusion works in both directions, so a pair is named
  // once. read_files relies on this when it assigns the mode.
  write->excludes(check)->excludes(diff)->excludes(output)->excludes(to_stdout);
  check->excludes(diff)->excludes(output)->excludes(to_stdout);
  diff->excludes(output)->excludes(to_stdout);
  output->excludes(to_stdout);

  const std::string style_group = "Either style";
  many(app.add_option("--style", given.style, "modern (the default) or classic"))
      ->type_name("STYLE")
      ->group(style_group);
  CLI::Option* upper = app.add_flag("-u,--upper", given.upper, "classic: code in upper case; modern: --keywords upper")
                           ->group(style_group);
  CLI::Option* lower = app.add_flag("-l,--lower", given.lower, "classic: code in lower case; modern: --keywords lower")
                           ->group(style_group);
  // read_style_values relies on this pair being exclusive: it tests `upper` alone and takes
  // anything else for `lower`.
  upper->excludes(lower);
  app.add_flag("--no-config", given.no_config, "ignore the .editorconfig files")->group(style_group);

  const std::string classic_group = "Classic style";
  app.add_flag("-i,--initials", given.initials, "raise the initials of words")->group(classic_group);
  app.add_flag("-n,--number", given.number, "bracketed line numbers")->group(classic_group);
  many(app.add_option("--comments", given.comments, "keep, remove, upper or lower"))
      ->type_name("HOW")
      ->group(classic_group);

  const std::string modern_group = "Modern style";
  many(app.add_option("--indent", given.indent, "blanks a step, 0 to 16, or tab (4)"))
      ->type_name("N")
      ->group(modern_group);
  many(app.add_option("--keywords", given.keywords, "keep, upper, lower or title (keep)"))
      ->type_name("CASE")
      ->group(modern_group);
  many(app.add_option("--blank-lines", given.blank_lines, "most empty lines kept together (2)"))
      ->type_name("N")
      ->group(modern_group);
  many(app.add_option("--indent-case", given.indent_case, "CASE lines a step inside SELECT, yes or no (yes)"))
      ->type_name("YES|NO")
      ->group(modern_group);
  many(app.add_option("--indent-sub", given.indent_sub, "procedure bodies a step in, yes or no (yes)"))
      ->type_name("YES|NO")
      ->group(modern_group);
  many(app.add_option("--continuation", given.continuation, "continuation lines: step or align (step)"))
      ->type_name("HOW")
      ->group(modern_group);
  many(app.add_option("--line-ends", given.line_ends, "crlf or lf (as the first line of the input)"))
      ->type_name("END")
      ->group(modern_group);
  many(app.add_option("--spacing", given.spacing, "blanks inside lines, keep or normal (keep)"))
      ->type_name("HOW")
      ->group(modern_group);

  app.add_flag("--lsp", given.language_server, "the language server, on standard input and output")->group("Editors");

  // The empty group keeps FILE out of the option lists, as the usage lines already name it. It is
  // not marked as required, so an empty list reaches read_files, which reports it in its own
  // words.
  app.add_option("FILE", given.files, "a file, a folder (with -w, --check or --diff) or - for standard input")
      ->group("");
}

// Names match exactly, so "Keep" gives no value; take_value then returns false and
// read_style_values reports the words that are allowed.
std::optional<CommentAction> comment_action_named(std::string_view name) {
  if (name == "keep") return CommentAction::keep;
  if (name == "remove") return CommentAction::remove;
  if (name == "upper") return CommentAction::upper;
  if (name == "lower") return CommentAction::lower;
  return std::nullopt;
}

// The flag table's messages write the upper limits out as 16 and 100, so a change to either
// constant has to be made there too.
std::optional<int> indent_size_named(std::string_view text) { return count_named(text, 0, most_indent_size); }
std::optional<int> blank_lines_named(std::string_view text) { return count_named(text, 0, most_blank_lines); }

// Sets one choice from its value; false for a value that means nothing.
using TakeValue = bool (*)(std::string_view value, StyleChoices& choices);

// The member to set and the parser are template arguments, which gives each instance the plain
// signature of TakeValue and lets it stand in the table. A value the parser refuses leaves
// `choices` as it was.
template <auto member, auto parse>
bool take_value(std::string_view value, StyleChoices& choices) {
  const auto parsed = parse(value);
  if (parsed) choices.*member = *parsed;
  return parsed.has_value();
}

// "tab" is the indent's tabs alone; a count is its size, in blanks.
bool take_indent(std::string_view value, StyleChoices& choices) {
  if (value == "tab") {
    choices.indent_with_tabs = true;
    return true;
  }
  // Parsed before anything is set, so a refused value changes nothing. An accepted count means
  // blanks and therefore turns the tabs off as well: "4" sets size 4 without tabs, while "tab"
  // leaves the size alone.
  const std::optional<int> size = indent_size_named(value);
  if (!size) return false;
  choices.indent_size = size;
  choices.indent_with_tabs = false;
  return true;
}

// A flag that takes a style value: where its values are, what it may be,
// the setting it chooses, and the one style that has it (or neither).
struct StyleValueFlag {
  // Used to report contradicting and refused values, and stored in the list of `only_in`, from
  // where it reaches the messages about styles.
  const char* name;
  std::vector<std::string> Given::*values;
  // Completes the sentence "--indent takes ..., not ...", so it is worded as an object without a
  // full stop.
  const char* expected;
  TakeValue take;
  // Null for --style itself, which belongs to both styles and must not count as a sign of either.
  std::vector<std::string> StyleFlags::*only_in;
};

// Read from top to bottom, so with several wrong values the topmost entry is the one reported,
// whatever the order on the command line. An option left out of this table would be accepted by
// the parse and then have no effect.
const StyleValueFlag style_value_flags[] = {
    {"--style", &Given::style, "classic or modern", take_value<&StyleChoices::style, style_named>, nullptr},
    {"--comments", &Given::comments, "keep, remove, upper or lower",
     take_value<&StyleChoices::comment_action, comment_action_named>, &StyleFlags::classic_only},
    {"--indent", &Given::indent, "a count from 0 to 16 or tab", take_indent, &StyleFlags::modern_only},
    {"--keywords", &Given::keywords, "keep, upper, lower or title",
     take_value<&StyleChoices::keywords, keyword_case_named>, &StyleFlags::modern_only},
    {"--blank-lines", &Given::blank_lines, "a count from 0 to 100",
     take_value<&StyleChoices::blank_lines, blank_lines_named>, &StyleFlags::modern_only},
    {"--indent-case", &Given::indent_case, "yes or no", take_value<&StyleChoices::indent_case, yes_or_no>,
     &StyleFlags::modern_only},
    {"--line-ends", &Given::line_ends, "crlf or lf", take_value<&StyleChoices::line_ends, line_ending_named>,
     &StyleFlags::modern_only},
    {"--spacing", &Given::spacing, "keep or normal", take_value<&StyleChoices::spacing, spacing_named>,
     &StyleFlags::modern_only},
    {"--indent-sub", &Given::indent_sub, "yes or no", take_value<&StyleChoices::indent_sub, yes_or_no>,
     &StyleFlags::modern_only},
    {"--continuation", &Given::continuation, "step or align",
     take_value<&StyleChoices::continuation, continuation_named>, &StyleFlags::modern_only},
};

// Fills the style choices and notes which flags belong to one style only. The table goes first,
// because the later steps compare against the keywords and the style it sets.
void read_style_values(const Given& given, Command& command) {
  StyleChoices& choices = command.choices;
  for (const StyleValueFlag& flag : style_value_flags) {
    // For "--indent 4" this yields "4", take_indent stores the size, and "--indent" joins
    // modern_only. A repeated flag joins its list once, since the loop visits each entry once.
    const std::optional<std::string> value = single_value(flag.name, given.*flag.values);
    if (!value) continue;
    if (!flag.take(*value, choices)) {
      throw UsageError{std::string(flag.name) + " takes " + flag.expected + ", not \"" + *value + "\""};
    }
    if (flag.only_in != nullptr) (command.style_flags.*flag.only_in).push_back(flag.name);
  }
  if (given.initials) {
    choices.capitalise_initials = true;
    command.style_flags.classic_only.push_back("-i");
  }
  if (given.number) {
    choices.number_lines = true;
    command.style_flags.classic_only.push_back("-n");
  }
  // -u and -l are both styles' letter case: the code's in the classic, the keywords' in the modern.
  if (given.upper || given.lower) {
    // Both settings are filled because the style may not be known yet. Neither flag joins a style
    // list, so -u and -l go with either style and do not help to choose one.
    choices.code_case = given.upper ? CodeCase::upper : CodeCase::lower;
    const KeywordCase wanted = given.upper ? KeywordCase::upper : KeywordCase::lower;
    // The table has already read --keywords, so an explicit value can be compared: "-u --keywords
    // upper" agrees, "-u --keywords title" is refused.
    if (choices.keywords && *choices.keywords != wanted) {
      throw UsageError{std::string(given.upper ? "-u" : "-l") + " and --keywords " + given.keywords.front() +
                       " contradict each other"};
    }
    choices.keywords = wanted;
  }
  if (!choices.style) {
    // With no --style the classic flags choose the classic style, which has
    // none of the modern settings.
    const StyleFlags& flags = command.style_flags;
    // "-n --indent 2" ends here, with one flag in each list. The messages name the first flag of
    // each list, and --comments comes before -i and -n there because the table is read first.
    if (!flags.classic_only.empty() && !flags.modern_only.empty()) {
      throw UsageError{flags.classic_only.front() + " is a step of the classic style and " + flags.modern_only.front() +
                       " a setting of the modern style; they do not go together"};
    }
    // The style stays unset instead of being filled in here; the flag lists go along in the
    // command.
    return;
  }
  // Reached only with an explicit --style. `flag_style` is the style the flag belongs to, so the
  // message names the other one as the style asked for.
  if (const std::optional<StyleMismatch> mismatch = style_mismatch(*choices.style, command.style_flags)) {
    throw UsageError{mismatch->flag_style == Style::classic
                         ? mismatch->flag + " is a step of the classic style; it does not go with --style modern"
                         : mismatch->flag + " is a setting of the modern style; it does not go with --style classic"};
  }
}

// Copies the settings first and checks the combinations afterwards, as those checks need the
// complete file list, mode and destination.
void read_files(const Given& given, Command& command) {
  command.files = given.files;
  // At most one of the three is set, as the options exclude each other, so the order of these
  // lines decides nothing. With none of them the command keeps its default mode.
  if (given.write) command.mode = CommandMode::write;
  if (given.check) command.mode = CommandMode::check;
  if (given.diff) command.mode = CommandMode::diff;
  if (given.quiet) command.verbosity = Verbosity::quiet;
  if (given.verbose) command.verbosity = Verbosity::verbose;
  command.read_settings = !given.no_config;
  if (given.to_stdout) command.destination = Destination::standard_output;
  if (auto value = single_value("-o", given.output)) {
    // An empty name has to be refused here, because the checks below read an empty output_name as
    // "no output file".
    if (value->empty()) throw UsageError{"option -o needs a file name"};
    // "-o -" means the same as --stdout and leaves output_name empty, so it may be combined with
    // the input "-", which a real output name may not.
    if (*value == "-") {
      command.destination = Destination::standard_output;
    } else {
      command.output_name = *value;
    }
  }
  if (auto value = single_value("--color", given.color)) {
    if (*value == "auto") {
      command.color = ColorChoice::automatic;
    } else if (*value == "always") {
      command.color = ColorChoice::always;
    } else if (*value == "never") {
      command.color = ColorChoice::never;
    } else {
      throw UsageError{"--color takes auto, always or never, not \"" + *value + "\""};
    }
  }
  if (auto value = single_value("-j", given.threads)) {
    // The lower limit of 1 refuses "-j 0" and keeps the conversion to unsigned below from meeting
    // a negative number.
    const std::optional<int> count = count_named(*value, 1, 1024);
    if (!count) throw UsageError{"-j takes a count of threads from 1 to 1024, not \"" + *value + "\""};
    command.threads = static_cast<unsigned>(*count);
  }
  command.excludes = given.exclude;
  command.git_ignores = !given.no_ignore;
  for (const std::string& value : given.lines) {
    const std::optional<LineRange> range = line_range_named(value);
    if (!range)
      throw UsageError{"--lines takes START:END, two line numbers from 1 with START <= END, not \"" + value + "\""};
    command.line_ranges.push_back(*range);
  }
  if (auto value = single_value("--stdin-filename", given.stdin_filename)) {
    if (value->empty()) throw UsageError{"--stdin-filename needs a file name"};
    command.stdin_filename = *value;
  }

  if (command.files.empty()) throw UsageError{"no file named"};
  // "-" counts wherever it stands in the list, so "-w a.bas -" is refused below as well.
  const bool reads_standard_input = std::find(command.files.begin(), command.files.end(), "-") != command.files.end();
  if (!command.stdin_filename.empty() && !reads_standard_input) {
    throw UsageError{"--stdin-filename names standard input, which goes with the file -"};
  }
  if (command.mode == CommandMode::write && reads_standard_input) {
    throw UsageError{"--write does not go with -, which writes standard output"};
  }
  // Tests the raw values and not output_name, so that "-o -" with two files is refused too.
  if (!given.output.empty() && command.files.size() > 1) throw UsageError{"-o names the output of a single file"};
  // The list holds exactly one file here: an empty one and an -o with several files were both
  // refused above. Looking at the first entry is therefore enough.
  if (!command.output_name.empty() && command.files[0] == "-") {
    throw UsageError{"-o does not go with -, which writes standard output"};
  }
  if (given.to_stdout && command.files.size() > 1) throw UsageError{"--stdout takes a single file"};
  if (!command.line_ranges.empty() && command.files.size() > 1) throw UsageError{"--lines takes a single file"};
}

}  // namespace

// Bad arguments do not leave as an exception but as a Command with the action usage_error, so a
// caller has to look at the action before it uses the other fields.
Command parse_command(const std::vector<std::string>& arguments) {
  Command command;
  CLI::App app(
      "Lays out BASIC source: each FILE to standard output in the modern style, or into its\n"
      "output name in the classic style (PROG.BAS gives PROG.STR), or in place with -w;\n"
      "standard input to standard output for -. With no arguments: the dialogue.",
      "quillmar");
  // Takes away CLI11's built-in help flag, whose names would clash with the -h,--help that
  // add_options registers; it has to come before that call.
  app.set_help_flag();
  // Where CLI11 accepts Windows style options, a path such as "/src" would otherwise be taken for
  // an option.
  app.allow_windows_style_options(false);
  auto formatter = std::make_shared<HelpFormatter>();
  formatter->column_width(30);
  app.formatter(formatter);
  app.footer(std::string("Text between double quotes is never changed. ") +
             "Settings are read from .editorconfig\n(indent_style, indent_size, end_of_line, quillmar_style, "
             "quillmar_keywords,\nquillmar_blank_lines, quillmar_indent_case, quillmar_spacing, quillmar_indent_sub,\n"
             "quillmar_continuation); the flags win over them.\n"
             "A classic step (-i, -n, --comments) chooses the classic style where nothing else chose one.\n" +
             exit_status_text);
  // The options hold references to this object, and both read functions use it after the parse, so
  // it lives in this scope and not inside the try block.
  Given given;
  add_options(app, given);
  // CLI11 takes the arguments last to first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
    // Asked before the two read functions run, so "--help" without a file shows the help and not
    // "no file named". With both flags given, help wins over --version.
    if (given.help) {
      command.action = CommandAction::help;
      command.help = app.help();
      return command;
    }
    if (given.version) {
      command.action = CommandAction::version;
      return command;
    }
    // Started alone (or with the --stdio of some clients), it never comes here.
    if (given.language_server) throw UsageError{"--lsp takes no other argument but --stdio"};
    read_style_values(given, command);
    read_files(given, command);
  } catch (const CLI::ParseError& error) {
    // The help flag may already be stored when CLI11 finds an error, as with "-h -u -l", whose
    // last two exclude each other. The help then wins over the error.
    if (given.help) {
      command = Command();
      command.action = CommandAction::help;
      command.help = app.help();
      return command;
    }
    command = Command();
    command.action = CommandAction::usage_error;
    command.usage_error = error.what();
  } catch (const UsageError& error) {
    // The read functions may have filled part of the command before they threw; starting afresh
    // keeps half-read settings out of the result.
    command = Command();
    command.action = CommandAction::usage_error;
    command.usage_error = error.what;
  }
  return command;
}

}  // namespace quillmar
