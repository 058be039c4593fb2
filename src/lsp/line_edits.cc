#include "lsp/line_edits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "layout/text_lines.h"
#include "modern/byte_search.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar::lsp {

namespace {

// Beyond this many differences in the pairing, the differing middle of the
// two texts is replaced as one edit.
constexpr std::int64_t most_differences = 1000;

// The pairing's work is bounded too: a look at each line of the middle,
// and a fixed amount more. Past it the middle is replaced as one edit, so a
// large document that changes all over costs little more than its layout.
constexpr std::int64_t fixed_looks = 100'000;
constexpr std::int64_t looks_per_line = 1;

// Whether a line starts at `at` in `text`: after LF, or after a CR that no LF
// follows.
bool starts_line(std::string_view text, std::size_t at) {
  if (at == 0 || at == text.size()) return true;
  const char before = text[at - 1];
  return before == '\n' || (before == '\r' && text[at] != '\n');
}

// The lines of `text`, a last one without a line end counted too: LFs, and
// CRs that no LF follows, counted sixteen bytes at a time where the
// processor can.
std::int64_t count_lines(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t size = text.size();
  const char* data = text.data();
  std::int64_t ends = 0;
  std::size_t i = 0;
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  // Each byte of `counts` counts the line ends at its place, for at most
  // 255 blocks before they are added up.
  while (i + 17 <= size) {
    __m128i counts = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && i + 17 <= size; ++blocks, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
      const __m128i lone_crs = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(bytes, cr));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
      counts = _mm_sub_epi8(counts, lone_crs);
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    ends += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++ends;
  }
  return ends + (data[size - 1] == '\n' || data[size - 1] == '\r' ? 0 : 1);
}

// The lines of a middle, found as far as they are asked for: a middle that
// the pairing gives up on is split only where it looked. Its count is known
// at once.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text), count_(count_lines(text)) {}
  std::int64_t count() const { return count_; }
  // Where line `i` starts; the text's end for the count.
  std::size_t offset(std::int64_t i) {
    if (i >= count_) return text_.size();
    while (starts_.size() <= static_cast<std::size_t>(i)) starts_.push_back(next_line_start(text_, starts_.back()));
    return starts_[static_cast<std::size_t>(i)];
  }
  std::string_view operator[](std::int64_t i) {
    const std::size_t begin = offset(i);
    return text_.substr(begin, offset(i + 1) - begin);
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::int64_t count_;
  std::vector<std::size_t> starts_{0};
};

// The first byte where the two texts differ, or the shorter one's size.
std::size_t common_prefix(std::string_view a, std::string_view b) {
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < size && a[i] == b[i]) ++i;
  return i;
}

// The count of bytes alike at the ends of the two texts, at most `limit`.
std::size_t common_suffix(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t i = 0;
  const char* a_end = a.data() + a.size();
  const char* b_end = b.data() + b.size();
  for (; i + 8 <= limit; i += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a_end - i - 8, 8);
    std::memcpy(&y, b_end - i - 8, 8);
    if (x != y) break;
  }
  while (i < limit && a_end[-1 - static_cast<std::ptrdiff_t>(i)] == b_end[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

// Lines that a layout could have made of one another are alike: the same
// between their blanks, ASCII letters taken without case. Each line of the
// middle is reduced to a 64-bit key of that text when the pairing first
// looks at it, so that the pairing compares numbers; two lines that are not
// alike share a key about once in 2^63 pairs, and would then only be
// replaced as a pair. A key is never 0, which stands for one not made yet.
std::uint64_t alike_key(std::string_view line) {
  std::size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  if (end > 0 && line[end - 1] == '\r') --end;
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  const std::size_t begin = skip_blanks(line.substr(0, end), 0);
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
  std::uint64_t key = end - begin;
  // Eight bytes at a time, the capitals among them made small letters.
  const auto mix = [&](std::uint64_t word) {
    const std::uint64_t low = word & ~highs;
    const std::uint64_t from_a = low + (0x80 - 'A') * ones;
    const std::uint64_t past_z = low + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t capitals = (from_a ^ past_z) & ~word & highs;
    word |= capitals >> 2;
    key = (key ^ word) * multiplier;
    key ^= key >> 29;
  };
  std::size_t i = begin;
  for (; i + 8 <= end; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, line.data() + i, 8);
    mix(word);
  }
  if (i < end) {
    std::uint64_t word = 0;
    std::memcpy(&word, line.data() + i, end - i);
    mix(word);
  }
  return key | 1;
}

// The keys of a middle's lines, each made when first asked for.
class Keys {
 public:
  explicit Keys(Lines& lines) : lines_(lines), keys_(static_cast<std::size_t>(lines.count()), 0) {}
  std::int64_t size() const { return static_cast<std::int64_t>(keys_.size()); }
  std::uint64_t operator[](std::int64_t i) {
    std::uint64_t& key = keys_[static_cast<std::size_t>(i)];
    if (key == 0) key = alike_key(lines_[i]);
    return key;
  }

 private:
  Lines& lines_;
  std::vector<std::uint64_t> keys_;
};

// A run of paired lines: a[a_begin + i] with b[b_begin + i] for i < length.
struct Snake {
  std::int64_t a_begin;
  std::int64_t b_begin;
  std::int64_t length;
};

// The pairing of a shortest edit script between the keys `a` and `b`
// (Myers' greedy algorithm), as runs in order; false when it takes more than
// most_differences or more looks than its bound. Each step keeps only the
// furthest points it reached on its own diagonals, which is all that the
// way back reads.
bool pair_lines(Keys& a, Keys& b, std::vector<Snake>& snakes) {
  const std::int64_t n = a.size();
  const std::int64_t m = b.size();
  const std::int64_t limit = std::min(most_differences, n + m);
  std::int64_t looks_left = fixed_looks + looks_per_line * (n + m);
  // Step d's points, for its diagonals -d, -d + 2, ..., d, from steps[d * (d + 1) / 2] on.
  std::vector<std::int64_t> steps;
  const auto reached = [&](std::int64_t d, std::int64_t k) {
    return steps[static_cast<std::size_t>(d * (d + 1) / 2 + (k + d) / 2)];
  };
  std::int64_t found = -1;
  for (std::int64_t d = 0; d <= limit && found < 0; ++d) {
    // Diagonal k = -d + 2i of this step comes from diagonals i - 1 and i of
    // the step before (k - 1 and k + 1).
    const std::size_t previous = static_cast<std::size_t>(d > 0 ? (d - 1) * d / 2 : 0);
    const std::size_t base = steps.size();
    steps.resize(base + static_cast<std::size_t>(d) + 1);
    std::int64_t* const at = steps.data() + base;
    const std::int64_t* const before = steps.data() + previous;
    for (std::int64_t i = 0; i <= d; ++i) {
      std::int64_t x = 0;
      if (d > 0) {
        const bool down = i == 0 || (i != d && before[i - 1] < before[i]);
        x = down ? before[i] : before[i - 1] + 1;
      }
      const std::int64_t k = 2 * i - d;
      std::int64_t y = x - k;
      const std::int64_t start = x;
      while (x < n && y < m && a[x] == b[y]) ++x, ++y;
      looks_left -= 1 + (x - start);
      at[i] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    if (looks_left < 0 && found < 0) return false;
  }
  if (found < 0) return false;
  std::int64_t x = n;
  std::int64_t y = m;
  for (std::int64_t d = found; d >= 0; --d) {
    const std::int64_t k = x - y;
    // Where the step of this d led (the diagonal's start), and where it came from.
    std::int64_t diagonal_x = 0;
    std::int64_t previous_x = 0;
    std::int64_t previous_y = 0;
    if (d > 0) {
      const bool down = k == -d || (k != d && reached(d - 1, k - 1) < reached(d - 1, k + 1));
      const std::int64_t previous_k = down ? k + 1 : k - 1;
      previous_x = reached(d - 1, previous_k);
      previous_y = previous_x - previous_k;
      diagonal_x = down ? previous_x : previous_x + 1;
    }
    const std::int64_t length = x - diagonal_x;
    if (length > 0) snakes.push_back({diagonal_x, y - length, length});
    x = previous_x;
    y = previous_y;
  }
  std::reverse(snakes.begin(), snakes.end());
  return true;
}

}  // namespace

std::vector<LineEdit> line_edits(std::string_view before, std::string_view after) {
  std::vector<LineEdit> edits;
  // Most requests find the document laid out already.
  if (before == after) return edits;

  // The lines alike at both ends are left out of the pairing: the bytes the
  // texts share at each end, cut back to whole lines of both.
  std::size_t head = common_prefix(before, after);
  while (head > 0 && !(starts_line(before, head) && starts_line(after, head))) --head;
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t tail = common_suffix(before, after, shorter - head);
  while (tail > 0 && !(starts_line(before, before.size() - tail) && starts_line(after, after.size() - tail))) --tail;

  const std::int64_t head_lines = count_lines(before.substr(0, head));
  Lines old_lines(before.substr(head, before.size() - tail - head));
  Lines new_lines(after.substr(head, after.size() - tail - head));
  const std::int64_t old_count = old_lines.count();
  const std::int64_t new_count = new_lines.count();

  std::vector<Snake> snakes;
  {
    Keys old_keys(old_lines);
    Keys new_keys(new_lines);
    if (!pair_lines(old_keys, new_keys, snakes)) snakes.clear();
  }
  // The end of the middle closes the last run of changes.
  snakes.push_back({old_count, new_count, 0});

  std::int64_t old_next = 0;
  std::int64_t new_next = 0;
  // A run of changes ends before the paired line `old_at`, `new_at` that
  // stays as it is.
  const auto close_run = [&](std::int64_t old_at, std::int64_t new_at) {
    if (old_next < old_at || new_next < new_at) {
      LineEdit edit{head_lines + old_next, head_lines + old_at, {}};
      // The new lines lie side by side in `after`.
      const std::size_t begin = new_lines.offset(new_next);
      edit.text.assign(new_lines.text().substr(begin, new_lines.offset(new_at) - begin));
      edits.push_back(std::move(edit));
    }
    old_next = old_at + 1;
    new_next = new_at + 1;
  };
  for (const Snake& snake : snakes) {
    for (std::int64_t i = 0; i < snake.length; ++i) {
      if (old_lines[snake.a_begin + i] == new_lines[snake.b_begin + i]) {
        close_run(snake.a_begin + i, snake.b_begin + i);
      }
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
