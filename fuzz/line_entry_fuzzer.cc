// Line entry over arbitrary key streams: entry after entry until the keys run
// out, from any cursor position and behind a prompt of any length.
//
// Input: the cursor's row and column (byte 0 and 1, taken modulo 25 and 80),
// the prompt's length (byte 2, modulo 100), then the key bytes, decoded as
// headless input is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/line_entry.h"
#include "console/screen.h"
#include "support/scripted_terminal.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "line_entry_fuzzer: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) fault(what);
}

bool printable(char c) { return c >= 32 && c <= 126; }

void check_cursor(const quillmar::Screen& screen) {
  require(screen.cursor_row() >= 1 && screen.cursor_row() <= quillmar::screen_rows, "cursor row off the screen");
  require(screen.cursor_column() >= 1 && screen.cursor_column() <= quillmar::screen_columns,
          "cursor column off the screen");
}

// Checks the cursor each time a key is asked for, and remembers the last key.
class CheckingTerminal : public quillmar::testing::ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  quillmar::Key read_key(const quillmar::Screen& screen) override {
    check_cursor(screen);
    const quillmar::Key key = ScriptedTerminal::read_key(screen);
    last = key.kind;
    return key;
  }
  quillmar::KeyKind last = quillmar::KeyKind::ignored;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  quillmar::Screen screen;
  screen.move_cursor(1 + data[0] % quillmar::screen_rows, 1 + data[1] % quillmar::screen_columns);
  std::string prompt;
  for (int i = 0; i < data[2] % 100; ++i) prompt.push_back(static_cast<char>('A' + i % 26));
  const std::string_view keys(reinterpret_cast<const char*>(data) + 3, size - 3);
  CheckingTerminal terminal(keys);

  // Each entry takes at least its ending key, so there are at most one more
  // entries than keys.
  std::size_t entries = 0;
  do {
    const quillmar::Text answer = quillmar::enter_line(screen, terminal, prompt);
    ++entries;
    require(entries <= keys.size() + 1, "line entry does not end");
    require(answer.size() <= quillmar::entry_limit, "answer longer than 255 characters");
    for (char c : answer) require(printable(c), "answer holds a byte outside 32 to 126");
    check_cursor(screen);
    require(screen.cursor_column() == 1, "entry did not end its row");
    for (int row = 1; row <= quillmar::screen_rows; ++row) {
      for (char c : screen.row_text(row)) require(printable(c), "screen holds a byte outside 32 to 126");
    }
  } while (terminal.last != quillmar::KeyKind::input_ended);
  return 0;
}
