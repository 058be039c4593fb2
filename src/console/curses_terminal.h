// The front end on a real terminal: ncurses draws the screen model and decodes
// the keys. This is the only place that knows ncurses.
#pragma once

#include <cstdint>

#include "console/terminal.h"

namespace quillmar {

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  Key read_key(const Screen& screen) override;
  void screen_changed(const Screen& screen) override;
  bool finish(const Screen& screen) override;

 private:
  void draw(const Screen& screen);
  void restore();

  bool active_ = false;
  bool too_small_ = false;
  std::uint64_t drawn_version_ = 0;
  bool drawn_once_ = false;
  std::int64_t last_draw_ns_ = 0;  // by platform::coarse_clock_nanoseconds
};

}  // namespace quillmar
