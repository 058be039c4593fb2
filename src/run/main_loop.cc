#include "run/main_loop.h"

#include <array>
#include <cstring>

#include "run/endings.h"
#include "run/line_loop.h"

namespace quillmar {

namespace {

// Composes label and count in place, the count as number_text writes it
// (a blank or a minus sign, then the digits): this runs for every line.
void show_count(Run& run, std::string_view label) {
  std::array<char, 64> text;
  std::memcpy(text.data(), label.data(), label.size());
  char digits[24];
  char* const digits_end = digits + sizeof digits;
  char* at = digits_end;
  const long count = run.line_count;
  unsigned long magnitude =
      count < 0 ? 0UL - static_cast<unsigned long>(count) : static_cast<unsigned long>(count);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = count < 0 ? '-' : ' ';
  const auto count_length = static_cast<std::size_t>(digits_end - at);
  std::memcpy(text.data() + label.size(), at, count_length);
  run.screen.move_cursor(run.progress_row, 1);
  run.screen.write_text(std::string_view(text.data(), label.size() + count_length));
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
