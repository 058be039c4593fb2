// The front end of the browser build: the modern layout of a text in memory
// through the one layout entry, with the options of the command line's modern
// flags, named and spelled as there. The calls are C functions for the
// JavaScript of format.js, which copies the bytes in and out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "files/error_text.h"
#include "layout/layout.h"
#include "modern/diagnostic.h"
#include "settings/settings.h"
#include "text/text_sink.h"

namespace {

using quillmar::Diagnostic;

struct Run {
  quillmar::StyleChoices choices;
  std::string problem;
  std::string output;
  std::vector<Diagnostic> diagnostics;
};

Run& run() {
  static Run the_run;
  return the_run;
}

class Diagnostics : public quillmar::DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override { run().diagnostics.push_back(diagnostic); }
};

// The value of one flag as the command line takes it; false when it means nothing.
bool choose(std::string_view name, std::string_view value, quillmar::StyleChoices& choices) {
  using namespace quillmar;
  if (name == "indent") {
    if (value == "tab") {
      choices.indent_with_tabs = true;
      return true;
    }
    choices.indent_size = count_named(value, 0, most_indent_size);
    choices.indent_with_tabs = false;
    return choices.indent_size.has_value();
  }
  if (name == "keywords") return (choices.keywords = keyword_case_named(value)).has_value();
  if (name == "blank-lines") return (choices.blank_lines = count_named(value, 0, most_blank_lines)).has_value();
  if (name == "indent-case") return (choices.indent_case = yes_or_no(value)).has_value();
  if (name == "line-ends") return (choices.line_ends = line_ending_named(value)).has_value();
  return false;
}

}  // namespace

extern "C" {

// Forgets the options and the result of the last run.
void quillmar_reset() { run() = Run{}; }

// One option; 0 when taken, else 1, and quillmar_problem says why.
int quillmar_option(const char* name, const char* value) {
  if (choose(name, value, run().choices)) return 0;
  run().problem = std::string("--") + name + ": " + value + " is not a value it takes";
  return 1;
}

// Lays out `size` bytes from `input` in the modern style with the options
// given; 0 when laid out, else 1 with the reason in quillmar_problem.
int quillmar_format(const char* input, std::size_t size) {
  Run& current = run();
  current.output.clear();
  current.diagnostics.clear();
  quillmar::StyleChoices style;
  style.style = quillmar::Style::modern;
  const quillmar::Settings settings = quillmar::settle(current.choices, style);
  quillmar::StringSink output(size + size / 8);
  Diagnostics diagnostics;
  try {
    quillmar::lay_out_text(std::string_view(input, size), settings, output, &diagnostics);
  } catch (const quillmar::Failure& failure) {
    current.problem = quillmar::error_text(failure.code());
    return 1;
  }
  current.output = std::move(output.text);
  return 0;
}

const char* quillmar_problem() { return run().problem.c_str(); }
const char* quillmar_output() { return run().output.data(); }
std::size_t quillmar_output_size() { return run().output.size(); }
int quillmar_diagnostic_count() { return static_cast<int>(run().diagnostics.size()); }
double quillmar_diagnostic_line(int index) {
  return static_cast<double>(run().diagnostics[static_cast<std::size_t>(index)].line);
}
int quillmar_diagnostic_column(int index) { return run().diagnostics[static_cast<std::size_t>(index)].first_column; }
const char* quillmar_diagnostic_message(int index) {
  return run().diagnostics[static_cast<std::size_t>(index)].message.c_str();
}
}
