// The 80x25 text screen and its cursor. This model is the truth; a terminal
// only draws it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/decimal_count.h"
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
  // move_cursor(row, 1), write_text of `label` followed by the count's
  // number text, and end_row(), in one. On rows 1 to 23, with a label of 7 to
  // 32 bytes, as the progress row rewritten for every line, the row goes
  // straight into the cells in a few moves.
  void write_count_row(int row, std::string_view label, const DecimalCount& count) {
    if (row >= 1 && row <= screen_rows - 2 && label.size() >= 7 && label.size() <= 32) {
      char* const cells = cells_.data() + index(row, 1);
      count.put_number_text_at(cells + label.size());
      // The label goes on after the count, over the blanks put in front of it.
      copy_short_text(cells, label.data(), label.size());
      row_ = row + 1;  // ending a row above row 24 never scrolls
      column_ = 1;
      version_ += label.size() + count.number_text().size() + 2;
      return;
    }
    write_row_with_rules(row, label, count.number_text());
  }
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
  void write_row_with_rules(int row, std::string_view lead, std::string_view tail);

  std::array<char, screen_rows * screen_columns> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t version_ = 0;
};

}  // namespace quillmar
