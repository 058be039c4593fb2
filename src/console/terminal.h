// The seam between the run and the person at the console: keys come in,
// the screen model goes out. A real terminal and the headless front end both
// implement it; tests script it.
#pragma once

#include <optional>

#include "console/screen.h"
#include "files/file_identity.h"

namespace quillmar {

enum class KeyKind { character, backspace, escape, enter, ignored, input_ended };

struct Key {
  KeyKind kind = KeyKind::ignored;
  char character = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Brings the view up to date with `screen`, then waits for the next key.
  virtual Key read_key(const Screen& screen) = 0;
  // The screen changed while lines are processed; a view may skip drawing
  // as long as it keeps up a few dozen times a second.
  virtual void screen_changed(const Screen& screen) = 0;
  // The run is over: leave the terminal as it was found and let the final
  // screen stand readable. False when the screen could not be shown.
  virtual bool finish(const Screen& screen) = 0;
  // The file that the final screen is written into, where it goes to a file:
  // a run must not read it, or the screen would land in its input.
  virtual std::optional<FileIdentity> screen_file() const { return std::nullopt; }
  // The run read the screen's file after all: the screen is not written.
  virtual void withhold_screen() {}
};

// Writes the screen's final text to `fd` as far as it can: true when all of
// it was written. Ctrl-C stops the writing; no other signal does.
bool write_final_screen(int fd, const Screen& screen);

// Turns the bytes of a non-terminal input into keys: 13 is Enter, 10 is Enter
// unless it directly follows a 13, 8 and 127 are Backspace, 27 is Esc,
// 32 to 126 are themselves; every other byte is ignored.
class ByteKeyDecoder {
 public:
  Key decode(unsigned char byte);

 private:
  bool after_carriage_return_ = false;
};

}  // namespace quillmar
