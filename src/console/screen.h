// The 80x25 text screen and its cursor. This model is the truth; a terminal
// only draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace quillmar {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;

class Screen {
 public:
  Screen();

  void clear_screen();
  // Fails with code 5 outside rows 1-25 and columns 1-80.
  void move_cursor(int row, int column);
  // Starts on the next row when the text would run past column 80, then
  // writes byte by byte, wrapping after column 80.
  void write_text(std::string_view text);
  // Writes at the cursor without the fit rule, wrapping after column 80.
  void put_text(std::string_view text);
  void put_char(char c);
  void end_row();
  // A message: write_text, then end_row.
  void write_message(std::string_view text) {
    write_text(text);
    end_row();
  }
  // move_cursor(row, 1), write_text(text) and end_row() in one: the progress
  // row is written so for every line.
  void write_row(int row, std::string_view text);
  // Backs the cursor up one cell (to column 80 of the row above from column 1)
  // and blanks it.
  void erase_back();

  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  char cell(int row, int column) const { return cells_[index(row, column)]; }
  std::string_view row_text(int row) const;
  // Rows 1 to the last non-blank one, each without trailing blanks and ended by a line feed.
  std::string final_text() const;

  // Counts every change, so a view can tell whether it must redraw.
  std::uint64_t version() const { return version_; }

 private:
  static int index(int row, int column) { return (row - 1) * screen_columns + (column - 1); }
  void scroll_up();

  std::array<char, screen_rows * screen_columns> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t version_ = 0;
};

}  // namespace quillmar
