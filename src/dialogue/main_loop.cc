#include "dialogue/main_loop.h"

#include <cstring>

#include "classic/line_loop.h"
#include "dialogue/endings.h"

namespace quillmar {

namespace {

// The label and the count's number text on the progress row: this runs for
// every line, so the row is put together on the stack.
void show_count(Run& run, std::string_view label) {
  const std::string_view count = run.line_count.number_text();
  char row[screen_columns * 2];
  std::memcpy(row, label.data(), label.size());
  std::memcpy(row + label.size(), count.data(), count.size());
  run.screen.write_row(run.progress_row, {row, label.size() + count.size()});
}

}  // namespace

void show_progress(Run& run) {
  show_count(run, "Line : ");
  run.terminal.screen_changed(run.screen);
}

void show_summary(Run& run) { show_count(run, "Lines Processed : "); }

namespace {

// The dialogue's run shows every counted line on the progress row.
class ProgressWatcher final : public LineWatcher {
 public:
  explicit ProgressWatcher(Run& run) : run_(run) {}
  void line_counted(std::string_view) override { show_progress(run_); }
  // Only the row end of the trap reaches the screen; the line goes on.
  void indentation_failed() override { run_.screen.end_row(); }

 private:
  Run& run_;
};

}  // namespace

// The reader, the steps and the progress row are taken into this one body,
// as every line passes through all of them between two system calls.
[[gnu::flatten]] void process_lines(Run& run) {
  ProgressWatcher watcher(run);
  lay_out_lines(run.files.input(input_file), run.files.output(output_file), run.options, run.block, run.line_count,
                run.line, watcher);
}

}  // namespace quillmar
