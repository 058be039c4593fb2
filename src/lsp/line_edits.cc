#include "lsp/line_edits.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quillmar::lsp {

namespace {

// Beyond this many differences in the pairing, the differing middle of the
// two texts is replaced as one edit: the pairing's trace grows with the
// square of the differences.
constexpr std::int64_t most_differences = 1000;

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view between_blanks(std::string_view line) {
  line = without_line_end(line);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

// Lines that a layout could have made of one another: alike between their
// blanks, ASCII letters compared without case.
bool alike(std::string_view a, std::string_view b) {
  a = between_blanks(a);
  b = between_blanks(b);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return fold(x) == fold(y);
  });
}

// The lines of a text as offsets: line i runs from starts[i] to starts[i + 1].
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
        starts_.push_back(i + 1);
      }
    }
    if (starts_.back() != text.size()) starts_.push_back(text.size());
  }
  std::int64_t count() const { return static_cast<std::int64_t>(starts_.size()) - 1; }
  std::string_view operator[](std::int64_t i) const {
    const std::size_t begin = starts_[static_cast<std::size_t>(i)];
    return text_.substr(begin, starts_[static_cast<std::size_t>(i) + 1] - begin);
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_{0};
};

// A run of paired lines: a[a_begin + i] with b[b_begin + i] for i < length.
struct Snake {
  std::int64_t a_begin;
  std::int64_t b_begin;
  std::int64_t length;
};

// The pairing of a shortest edit script between lines [head, a_end) of `a`
// and [head, b_end) of `b` (Myers' greedy algorithm), as runs in order;
// false when it takes more than most_differences.
bool pair_lines(const Lines& a, const Lines& b, std::int64_t head, std::int64_t a_end, std::int64_t b_end,
                std::vector<Snake>& snakes) {
  const std::int64_t n = a_end - head;
  const std::int64_t m = b_end - head;
  const std::int64_t limit = std::min(most_differences, n + m);
  const std::int64_t offset = limit + 1;
  std::vector<std::int64_t> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<std::int64_t>> trace;
  const auto at = [&](std::vector<std::int64_t>& row, std::int64_t k) -> std::int64_t& {
    return row[static_cast<std::size_t>(k + offset)];
  };
  std::int64_t found = -1;
  for (std::int64_t d = 0; d <= limit && found < 0; ++d) {
    trace.push_back(v);
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      std::int64_t y = x - k;
      while (x < n && y < m && alike(a[head + x], b[head + y])) ++x, ++y;
      at(v, k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  std::int64_t x = n;
  std::int64_t y = m;
  for (std::int64_t d = found; d >= 0; --d) {
    std::vector<std::int64_t>& row = trace[static_cast<std::size_t>(d)];
    const std::int64_t k = x - y;
    // Where the step of this d led (the diagonal's start), and where it came from.
    std::int64_t diagonal_x = 0;
    std::int64_t previous_x = 0;
    std::int64_t previous_y = 0;
    if (d > 0) {
      const bool down = k == -d || (k != d && at(row, k - 1) < at(row, k + 1));
      const std::int64_t previous_k = down ? k + 1 : k - 1;
      previous_x = at(row, previous_k);
      previous_y = previous_x - previous_k;
      diagonal_x = down ? previous_x : previous_x + 1;
    }
    const std::int64_t length = x - diagonal_x;
    if (length > 0) snakes.push_back({head + diagonal_x, head + y - length, length});
    x = previous_x;
    y = previous_y;
  }
  std::reverse(snakes.begin(), snakes.end());
  return true;
}

}  // namespace

std::vector<LineEdit> line_edits(std::string_view before, std::string_view after) {
  const Lines old_lines(before);
  const Lines new_lines(after);
  const std::int64_t old_count = old_lines.count();
  const std::int64_t new_count = new_lines.count();

  // The lines alike at both ends are left out of the pairing.
  std::int64_t head = 0;
  while (head < old_count && head < new_count && old_lines[head] == new_lines[head]) ++head;
  std::int64_t tail = 0;
  while (tail < old_count - head && tail < new_count - head &&
         old_lines[old_count - 1 - tail] == new_lines[new_count - 1 - tail]) {
    ++tail;
  }
  std::vector<Snake> snakes;
  if (!pair_lines(old_lines, new_lines, head, old_count - tail, new_count - tail, snakes)) snakes.clear();
  // The end of the middle closes the last run of changes.
  snakes.push_back({old_count - tail, new_count - tail, 0});

  std::vector<LineEdit> edits;
  std::int64_t old_next = head;
  std::int64_t new_next = head;
  // A run of changes ends before the paired line `old_at`, `new_at` that
  // stays as it is.
  const auto close_run = [&](std::int64_t old_at, std::int64_t new_at) {
    if (old_next < old_at || new_next < new_at) {
      LineEdit edit{old_next, old_at, {}};
      for (std::int64_t i = new_next; i < new_at; ++i) edit.text += new_lines[i];
      edits.push_back(std::move(edit));
    }
    old_next = old_at + 1;
    new_next = new_at + 1;
  };
  for (const Snake& snake : snakes) {
    for (std::int64_t i = 0; i < snake.length; ++i) {
      if (old_lines[snake.a_begin + i] == new_lines[snake.b_begin + i]) close_run(snake.a_begin + i, snake.b_begin + i);
    }
    if (snake.length == 0) close_run(snake.a_begin, snake.b_begin);
  }
  return edits;
}

std::string apply_line_edits(std::string_view before, const std::vector<LineEdit>& edits) {
  const std::vector<std::string_view> lines = split_lines(before);
  std::string result;
  std::int64_t next = 0;
  for (const LineEdit& edit : edits) {
    for (; next < edit.first_line; ++next) result += lines[static_cast<std::size_t>(next)];
    result += edit.text;
    next = edit.end_line;
  }
  for (; next < static_cast<std::int64_t>(lines.size()); ++next) result += lines[static_cast<std::size_t>(next)];
  return result;
}

}  // namespace quillmar::lsp
