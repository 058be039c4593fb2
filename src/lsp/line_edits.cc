#include "lsp/line_edits.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quillmar::lsp {

namespace {

// Beyond this many differences in the pairing, the differing middle of the
// two texts is replaced as one edit: the pairing's trace grows with the
// square of the differences.
constexpr long most_differences = 1000;

std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A hash of the line's text between its blanks, with ASCII letters folded.
std::uint64_t pairing_key(std::string_view line) {
  line = without_line_end(line);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

struct Pair {
  long a;
  long b;
};

// The pairs of a shortest edit script between `a` and `b` (Myers' greedy
// algorithm), in order; false when it takes more than most_differences.
bool pair_lines(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b, std::vector<Pair>& pairs) {
  const long n = static_cast<long>(a.size());
  const long m = static_cast<long>(b.size());
  const long limit = std::min(most_differences, n + m);
  const long offset = limit + 1;
  std::vector<long> v(static_cast<std::size_t>(2 * limit + 3), 0);
  std::vector<std::vector<long>> trace;
  const auto at = [&](std::vector<long>& row, long k) -> long& { return row[static_cast<std::size_t>(k + offset)]; };
  long found = -1;
  for (long d = 0; d <= limit && found < 0; ++d) {
    trace.push_back(v);
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      long y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) ++x, ++y;
      at(v, k) = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return false;
  long x = n;
  long y = m;
  for (long d = found; d >= 0; --d) {
    std::vector<long>& row = trace[static_cast<std::size_t>(d)];
    const long k = x - y;
    long previous_x = 0;
    long previous_y = 0;
    if (d > 0) {
      const long previous_k = (k == -d || (k != d && at(row, k - 1) < at(row, k + 1))) ? k + 1 : k - 1;
      previous_x = at(row, previous_k);
      previous_y = previous_x - previous_k;
    }
    while (x > previous_x && y > previous_y) pairs.push_back({--x, --y});
    x = previous_x;
    y = previous_y;
  }
  std::reverse(pairs.begin(), pairs.end());
  return true;
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      lines.push_back(text.substr(begin, i + 1 - begin));
      begin = i + 1;
    }
  }
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

std::vector<LineEdit> line_edits(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old_lines = split_lines(before);
  const std::vector<std::string_view> new_lines = split_lines(after);
  const long old_count = static_cast<long>(old_lines.size());
  const long new_count = static_cast<long>(new_lines.size());
  const auto old_line = [&](long i) { return old_lines[static_cast<std::size_t>(i)]; };
  const auto new_line = [&](long i) { return new_lines[static_cast<std::size_t>(i)]; };

  // The lines alike at both ends are left out of the pairing.
  long head = 0;
  while (head < old_count && head < new_count && old_line(head) == new_line(head)) ++head;
  long tail = 0;
  while (tail < old_count - head && tail < new_count - head &&
         old_line(old_count - 1 - tail) == new_line(new_count - 1 - tail)) {
    ++tail;
  }

  std::vector<std::uint64_t> old_keys;
  std::vector<std::uint64_t> new_keys;
  for (long i = head; i < old_count - tail; ++i) old_keys.push_back(pairing_key(old_line(i)));
  for (long i = head; i < new_count - tail; ++i) new_keys.push_back(pairing_key(new_line(i)));
  std::vector<Pair> pairs;
  if (!pair_lines(old_keys, new_keys, pairs)) pairs.clear();
  old_keys = {};
  new_keys = {};
  // The end of the middle closes the last run of changes.
  pairs.push_back({old_count - tail - head, new_count - tail - head});

  std::vector<LineEdit> edits;
  long old_next = head;
  long new_next = head;
  for (const Pair& pair : pairs) {
    const long old_at = pair.a + head;
    const long new_at = pair.b + head;
    const bool at_end = old_at == old_count - tail;
    if (!at_end && old_line(old_at) != new_line(new_at)) continue;  // part of the run
    if (old_next < old_at || new_next < new_at) {
      LineEdit edit{old_next, old_at, {}};
      for (long i = new_next; i < new_at; ++i) edit.text += new_line(i);
      edits.push_back(std::move(edit));
    }
    old_next = old_at + 1;
    new_next = new_at + 1;
  }
  return edits;
}

std::string apply_line_edits(std::string_view before, const std::vector<LineEdit>& edits) {
  const std::vector<std::string_view> lines = split_lines(before);
  std::string result;
  long next = 0;
  for (const LineEdit& edit : edits) {
    for (; next < edit.first_line; ++next) result += lines[static_cast<std::size_t>(next)];
    result += edit.text;
    next = edit.end_line;
  }
  for (; next < static_cast<long>(lines.size()); ++next) result += lines[static_cast<std::size_t>(next)];
  return result;
}

}  // namespace quillmar::lsp
