#include "run/main_loop.h"

#include <array>
#include <cstring>

#include "run/endings.h"
#include "run/line_loop.h"

namespace quillmar {

namespace {

// Composes label and number text in place, right to left so that the text
// ends up in one piece: this runs for every line.
template <std::size_t label_size>
void show_count(Run& run, const char (&label)[label_size]) {
  constexpr std::size_t label_length = label_size - 1;  // without the terminating zero
  char text[label_length + DecimalCount::text_room];
  char* const end = text + sizeof text;
  char* at = run.line_count.put_number_text_before(end) - label_length;
  std::memcpy(at, label, label_length);
  run.screen.write_row(run.progress_row, std::string_view(at, static_cast<std::size_t>(end - at)));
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
  void line_counted(const DecimalCount&) override { show_progress(run_); }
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
