#include "console/screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "failure/failure.h"

namespace quillmar {

Screen::Screen() { cells_.fill(' '); }

void Screen::clear_screen() {
  cells_.fill(' ');
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::move_cursor(int row, int column) {
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) {
    fail(FailureCode::argument_out_of_range);
  }
  row_ = row;
  column_ = column;
  ++version_;
}

void Screen::write_text(std::string_view text) {
  if (column_ - 1 + static_cast<std::int64_t>(text.size()) > screen_columns) end_row();
  put_text(text);
}

void Screen::put_text(std::string_view text) {
  // A text that ends before column 80 and holds no carriage return changes
  // cells of this row only.
  if (text.empty()) return;
  if (static_cast<std::size_t>(screen_columns - column_) > text.size() &&
      std::memchr(text.data(), '\r', text.size()) == nullptr) {
    std::memcpy(cells_.data() + index(row_, column_), text.data(), text.size());
    column_ += static_cast<int>(text.size());
    version_ += text.size();
    return;
  }
  for (char c : text) put_char(c);
}

void Screen::write_row(int row, std::string_view text) {
  // A short text on a row above 24 neither wraps nor scrolls: it goes
  // straight into the cells, and the cursor to the start of the next row.
  if (row >= 1 && row <= screen_rows - 2 && text.size() < static_cast<std::size_t>(screen_columns)) {
    std::memcpy(cells_.data() + index(row, 1), text.data(), text.size());
    row_ = row + 1;
    column_ = 1;
    version_ += text.size() + 1;
    return;
  }
  move_cursor(row, 1);
  write_text(text);
  end_row();
}

void Screen::put_char(char c) {
  ++version_;
  if (c == '\r') {
    end_row();
    return;
  }
  cells_[index(row_, column_)] = c;
  if (column_ == screen_columns) {
    end_row();
  } else {
    ++column_;
  }
}

// Rows 1 to 24 scroll; row 25 is written like any other but never moves.
void Screen::scroll_up() {
  std::memmove(cells_.data(), cells_.data() + screen_columns, 23 * screen_columns);
  std::fill_n(cells_.data() + 23 * screen_columns, screen_columns, ' ');
}

void Screen::end_row() {
  ++version_;
  column_ = 1;
  if (row_ <= 23) {
    ++row_;
    return;
  }
  scroll_up();
  row_ = 24;
}

void Screen::erase_back() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = screen_columns;
  } else {
    return;
  }
  cells_[index(row_, column_)] = ' ';
  ++version_;
}

std::string_view Screen::row_text(int row) const {
  return std::string_view(cells_.data() + index(row, 1), screen_columns);
}

std::string Screen::final_text() const {
  int last = screen_rows;
  while (last >= 1 && row_text(last).find_first_not_of(' ') == std::string_view::npos) --last;
  std::string text;
  for (int row = 1; row <= last; ++row) {
    std::string_view cells = row_text(row);
    auto end = cells.find_last_not_of(' ');
    text.append(end == std::string_view::npos ? std::string_view() : cells.substr(0, end + 1));
    text.push_back('\n');
  }
  return text;
}

}  // namespace quillmar
