#include "dialogue/main_loop.h"

#include <cstring>

#include "classic/line_loop.h"
#include "dialogue/endings.h"
#include "layout/layout.h"
#include "settings/settings.h"

namespace quillmar {

namespace {

// The label and the count's number text on the progress row: this runs for
// every line, so the row is put together on the stack.
void show_count(Run& run, std::string_view label, std::string_view count) {
  char row[screen_columns * 2];
  std::memcpy(row, label.data(), label.size());
  std::memcpy(row + label.size(), count.data(), count.size());
  run.screen.write_row(run.progress_row, {row, label.size() + count.size()});
}

}  // namespace

void show_progress(Run& run, std::string_view count_text) {
  show_count(run, "Line : ", count_text);
  run.terminal.screen_changed(run.screen);
}

void show_summary(Run& run) { show_count(run, "Lines Processed : ", run.line_count.number_text()); }

namespace {

// The dialogue's run shows every counted line on the progress row.
class ProgressWatcher final : public LineWatcher {
 public:
  explicit ProgressWatcher(Run& run) : run_(run) {}
  void line_counted(std::string_view count_text) override { show_progress(run_, count_text); }
  // Only the row end of the trap reaches the screen; the line goes on.
  void indentation_failed() override { run_.screen.end_row(); }

 private:
  Run& run_;
};

// The answers to the option questions, as the command line takes its flags:
// choices of the classic style, settled into the settings of the file.
Settings settings_of(const Options& options) {
  StyleChoices choices;
  choices.style = Style::classic;
  choices.code_case = options.code_case;
  choices.capitalise_initials = options.capitalise_initials;
  choices.number_lines = options.number_lines;
  choices.comment_action = options.comment_action;
  return settle(choices);
}

}  // namespace

void process_lines(Run& run) {
  ProgressWatcher watcher(run);
  const std::int64_t count = lay_out_input_file(run.files.input(input_file), settings_of(run.options),
                                                run.files.output(output_file), &watcher);
  run.line_count.set(count);
}

}  // namespace quillmar
