#include "cli/diff_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dtl/dtl.hpp>
#include <optional>
#include <unordered_map>
#include <utility>

#include "cli/quoted_name.h"
#include "files/text_file.h"

namespace quillmar {

namespace {

constexpr std::size_t read_size = 1 << 16;
constexpr std::size_t first_window = 32;
constexpr std::size_t largest_window = 1024;
constexpr std::size_t window_bytes = 1 << 20;
// The most lines of both sides, when they are all that is left, that are
// settled by their shortest edit rather than where they first meet.
constexpr std::size_t exact_lines = 512;

// Where the two windows first meet again: the common line that the fewest
// removed and added lines before it reach, as the shortest edit reaches its
// first common line; nothing when they have no line in common.
std::optional<std::pair<std::size_t, std::size_t>> first_meet(const std::vector<std::string_view> &before,
                                                              const std::vector<std::string_view> &after) {
  std::unordered_map<std::string_view, std::size_t> first_in_after;
  first_in_after.reserve(after.size());
  for (std::size_t j = 0; j < after.size(); ++j) first_in_after.emplace(after[j], j);
  std::optional<std::pair<std::size_t, std::size_t>> meet;
  std::size_t best = before.size() + after.size();
  for (std::size_t i = 0; i < before.size() && i < best; ++i) {
    const auto found = first_in_after.find(before[i]);
    if (found != first_in_after.end() && i + found->second < best) {
      best = i + found->second;
      meet.emplace(i, found->second);
    }
  }
  return meet;
}

}  // namespace

void DiffOutput::PendingLines::append(std::string_view bytes) {
  bytes_.append(bytes);
  while (const void *found = std::memchr(bytes_.data() + scanned_, '\n', bytes_.size() - scanned_)) {
    scanned_ = static_cast<std::size_t>(static_cast<const char *>(found) - bytes_.data()) + 1;
    ends_.push_back(scanned_);
  }
  scanned_ = bytes_.size();
}

void DiffOutput::PendingLines::end() {
  const std::size_t last_end = ends_.size() > first_ ? ends_.back() : begin_;
  if (bytes_.size() > last_end) ends_.push_back(bytes_.size());
  ended_ = true;
}

std::string_view DiffOutput::PendingLines::line(std::size_t i) const {
  const std::size_t start = i == 0 ? begin_ : ends_[first_ + i - 1];
  return std::string_view(bytes_).substr(start, ends_[first_ + i] - start);
}

void DiffOutput::PendingLines::drop(std::size_t lines) {
  if (lines == 0) return;
  first_ += lines;
  begin_ = ends_[first_ - 1];
  // The bytes before the first pending line go once they are the most part.
  if (begin_ >= read_size && 2 * begin_ >= bytes_.size()) {
    bytes_.erase(0, begin_);
    ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::int64_t>(first_));
    for (std::size_t &end : ends_) end -= begin_;
    scanned_ -= begin_;
    first_ = 0;
    begin_ = 0;
  }
}

std::string diff_header(std::string_view name) {
  const std::string before = quoted_name("a/" + std::string(name));
  const std::string after = quoted_name("b/" + std::string(name));
  // As git writes it: a tab ends a name with a blank in it, so that patch
  // does not take the blank for the end of the name.
  const bool blank = before.front() != '"' && name.find(' ') != std::string_view::npos;
  const char *end = blank ? "\t\n" : "\n";
  return "--- " + before + end + "+++ " + after + end;
}

DiffOutput::DiffOutput(int input_fd, std::string header, TextSink &output, DiffColoring coloring)
    : input_fd_(input_fd),
      window_(first_window),
      hunks_(std::move(header), output, coloring),
      block_(read_size, '\0') {}

void DiffOutput::fill_input(std::size_t lines) {
  while (!input_.ended() && input_.count() < lines &&
         (input_.count() == 0 || input_.bytes_of(input_.count()) < window_bytes)) {
    const std::size_t got = read_some_at(input_fd_, block_.data(), block_.size(), input_offset_);
    if (got == 0) {
      input_.end();
      break;
    }
    input_offset_ += static_cast<std::int64_t>(got);
    input_.append({block_.data(), got});
  }
}

void DiffOutput::write(std::string_view bytes) {
  layout_.append(bytes);
  advance();
}

bool DiffOutput::finish() {
  layout_.end();
  advance();
  return hunks_.finish();
}

void DiffOutput::advance() {
  for (;;) {
    // In step: equal lines pass as they come.
    while (layout_.count() > 0) {
      fill_input(1);
      if (input_.count() == 0 || input_.line(0) != layout_.line(0)) break;
      hunks_.kept(input_.line(0));
      input_.drop(1);
      layout_.drop(1);
    }
    if (layout_.count() == 0) {
      if (!layout_.ended()) return;
      // The layout has ended: what is left of the input is removed.
      for (fill_input(1); input_.count() > 0; fill_input(1)) {
        hunks_.removed(input_.line(0));
        input_.drop(1);
      }
      return;
    }
    if (input_.count() == 0) {
      // The input has ended: the rest of the layout is added, as it comes.
      for (std::size_t i = 0; i < layout_.count(); ++i) hunks_.added(layout_.line(i));
      layout_.drop(layout_.count());
      return;
    }
    if (!settle_difference()) return;
  }
}

std::size_t DiffOutput::window_count(const PendingLines &side) const {
  std::size_t lines = std::min(window_, side.count());
  while (lines > 1 && side.bytes_of(lines) > window_bytes) lines = std::max<std::size_t>(1, lines / 2);
  return lines;
}

bool DiffOutput::settle_difference() {
  for (;;) {
    const bool layout_ready =
        layout_.ended() || layout_.count() >= window_ || layout_.bytes_of(layout_.count()) >= window_bytes;
    if (!layout_ready) return false;
    fill_input(window_);
    const std::size_t input_lines = window_count(input_);
    const std::size_t layout_lines = window_count(layout_);
    std::vector<std::string_view> before, after;
    before.reserve(input_lines);
    after.reserve(layout_lines);
    for (std::size_t i = 0; i < input_lines; ++i) before.push_back(input_.line(i));
    for (std::size_t i = 0; i < layout_lines; ++i) after.push_back(layout_.line(i));
    const bool all_held =
        input_.ended() && input_lines == input_.count() && layout_.ended() && layout_lines == layout_.count();

    if (!all_held || input_lines + layout_lines > exact_lines) {
      const std::optional<std::pair<std::size_t, std::size_t>> meet = first_meet(before, after);
      if (!meet) {
        // A larger window may find where the sides meet again, if one was
        // cut short by its lines.
        const bool cut = input_lines == window_ || layout_lines == window_;
        if (window_ < largest_window && cut) {
          window_ *= 2;
          continue;
        }
      }
      const auto [input_used, layout_used] = meet ? *meet : std::pair(input_lines, layout_lines);
      for (std::size_t i = 0; i < input_used; ++i) hunks_.removed(before[i]);
      for (std::size_t i = 0; i < layout_used; ++i) hunks_.added(after[i]);
      if (meet) hunks_.kept(before[input_used]);
      input_.drop(input_used + (meet ? 1 : 0));
      layout_.drop(layout_used + (meet ? 1 : 0));
      window_ = first_window;
      return true;
    }

    // All that is left is held, and little: its shortest edit.
    dtl::Diff<std::string_view, std::vector<std::string_view>> diff(before, after);
    diff.compose();
    const auto &edits = diff.getSes().getSequence();
    const std::size_t settled = edits.size();
    // Each run of changes is written as GNU diff writes it: the removed
    // lines, then the added ones.
    std::size_t input_used = 0, layout_used = 0;
    for (std::size_t run = 0; run < settled;) {
      if (edits[run].second.type == dtl::SES_COMMON) {
        hunks_.kept(edits[run].first);
        ++input_used;
        ++layout_used;
        ++run;
        continue;
      }
      std::size_t end = run;
      while (end < settled && edits[end].second.type != dtl::SES_COMMON) ++end;
      for (std::size_t i = run; i < end; ++i) {
        if (edits[i].second.type == dtl::SES_DELETE) {
          hunks_.removed(edits[i].first);
          ++input_used;
        }
      }
      for (std::size_t i = run; i < end; ++i) {
        if (edits[i].second.type == dtl::SES_ADD) {
          hunks_.added(edits[i].first);
          ++layout_used;
        }
      }
      run = end;
    }
    input_.drop(input_used);
    layout_.drop(layout_used);
    window_ = first_window;
    return true;
  }
}

}  // namespace quillmar
