// A screen row as the tests compare it: without its trailing blanks.
#pragma once

#include <string>

#include "console/screen.h"

namespace quillmar::testing {

inline std::string trimmed_row(const Screen& screen, int row) {
  std::string text(screen.row_text(row));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace quillmar::testing
