// A terminal for tests: keys come from a string decoded like headless input,
// and the screen model can be read directly.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal.h"

namespace quillmar::testing {

class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string_view keys) : keys_(keys) {}

  Key read_key(const Screen&) override {
    ++keys_read;
    while (position_ < keys_.size()) {
      Key key = decoder_.decode(static_cast<unsigned char>(keys_[position_++]));
      if (key.kind != KeyKind::ignored) return key;
    }
    return {KeyKind::input_ended};
  }
  void screen_changed(const Screen&) override { ++changes_seen; }
  bool finish(const Screen& screen) override {
    final_screen = screen.final_text();
    return true;
  }

  int keys_read = 0;
  int changes_seen = 0;
  std::string final_screen;

 private:
  std::string keys_;
  std::size_t position_ = 0;
  ByteKeyDecoder decoder_;
};

}  // namespace quillmar::testing
