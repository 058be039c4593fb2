// The front end for scripts and tests: keys are the bytes of an input that is not
// a terminal, and the final screen goes out as text when the run ends.
#pragma once

#include <array>
#include <cstddef>

#include "console/terminal.h"

namespace quillmar {

class HeadlessTerminal : public Terminal {
 public:
  HeadlessTerminal(int key_fd, int screen_fd) : key_fd_(key_fd), screen_fd_(screen_fd) {}

  Key read_key(const Screen& screen) override;
  void screen_changed(const Screen&) override {}
  bool finish(const Screen& screen) override;
  std::optional<FileIdentity> screen_file() const override { return identity_of_descriptor(screen_fd_); }
  void withhold_screen() override { screen_withheld_ = true; }

 private:
  int key_fd_;
  int screen_fd_;
  ByteKeyDecoder decoder_;
  std::array<unsigned char, 512> pending_{};
  std::size_t pending_length_ = 0;
  std::size_t pending_position_ = 0;
  bool ended_ = false;
  bool screen_withheld_ = false;
};

}  // namespace quillmar
