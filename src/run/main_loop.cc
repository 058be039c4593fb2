#include "run/main_loop.h"

#include <array>
#include <cstring>

#include "run/endings.h"
#include "run/line_loop.h"

namespace quillmar {

namespace {

// Composes label and count without a heap allocation: this runs for every line.
void show_count(Run& run, std::string_view label) {
  std::array<char, 64> text;
  std::memcpy(text.data(), label.data(), label.size());
  const Text count = number_text(run.line_count);
  std::memcpy(text.data() + label.size(), count.data(), count.size());
  run.screen.move_cursor(run.progress_row, 1);
  run.screen.write_text(std::string_view(text.data(), label.size() + count.size()));
  run.screen.end_row();
}

}  // namespace

void show_progress(Run& run) {
  show_count(run, "Line : ");
  run.terminal.screen_changed(run.screen);
}

void show_summary(Run& run) { show_count(run, "Lines Processed : "); }

namespace {

// The dialogue's run shows every counted line on the progress row.
class ProgressWatcher : public LineWatcher {
 public:
  explicit ProgressWatcher(Run& run) : run_(run) {}
  void line_counted(long) override { show_progress(run_); }
  void prefix_failed(int error_code) override { on_run_error(run_, error_code); }

 private:
  Run& run_;
};

}  // namespace

void process_lines(Run& run) {
  ProgressWatcher watcher(run);
  lay_out_lines(run.files.input(input_file), run.files.output(output_file), run.options, run.block,
                run.line_count, run.line, watcher);
}

}  // namespace quillmar
