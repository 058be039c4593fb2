#include "cli/hunk_writer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace quillmar {

namespace {

// Where a hunk starts in one side: its first line's number, or the line
// before when the hunk holds none of that side's lines.
std::string range(std::int64_t first, std::int64_t count) {
  const std::int64_t start = count == 0 ? first - 1 : first;
  return std::to_string(start) + (count == 1 ? std::string() : "," + std::to_string(count));
}

}  // namespace

HunkWriter::HunkWriter(std::string header, TextSink &output) : header_(std::move(header)), output_(output) {}

void HunkWriter::append_line(char mark, std::string_view line) {
  const char mark_text[1] = {mark};
  body_.append({mark_text, 1});
  body_.append(line);
  if (line.empty() || line.back() != '\n') body_.append("\n\\ No newline at end of file\n");
}

void HunkWriter::keep(std::string_view line) {
  kept_line(kept_count_).assign(line);
  ++kept_count_;
}

void HunkWriter::drop_kept(std::size_t count) {
  kept_start_ = (kept_start_ + count) % kept_.size();
  kept_count_ -= count;
}

void HunkWriter::kept(std::string_view line) {
  ++a_line_;
  ++b_line_;
  if (!open_) {
    if (kept_count_ == context_lines) drop_kept(1);
    keep(line);
    return;
  }
  keep(line);
  // Past twice the context, the next change starts a hunk of its own: this
  // one ends with the first kept lines, the next starts with the last.
  if (kept_count_ > 2 * context_lines) {
    close_hunk(context_lines);
    drop_kept(kept_count_ - context_lines);
  }
}

void HunkWriter::removed(std::string_view line) {
  change('-', line);
  ++a_line_;
  ++a_count_;
}

void HunkWriter::added(std::string_view line) {
  change('+', line);
  ++b_line_;
  ++b_count_;
}

void HunkWriter::change(char mark, std::string_view line) {
  if (!open_) {
    open_ = true;
    const auto held = static_cast<std::int64_t>(kept_count_);
    a_first_ = a_line_ - held + 1;
    b_first_ = b_line_ - held + 1;
    a_count_ = 0;
    b_count_ = 0;
  }
  for (std::size_t i = 0; i < kept_count_; ++i) append_line(' ', kept_line(i));
  a_count_ += static_cast<std::int64_t>(kept_count_);
  b_count_ += static_cast<std::int64_t>(kept_count_);
  drop_kept(kept_count_);
  append_line(mark, line);
}

void HunkWriter::close_hunk(std::size_t trailing) {
  const std::size_t count = std::min(trailing, kept_count_);
  for (std::size_t i = 0; i < count; ++i) append_line(' ', kept_line(i));
  a_count_ += static_cast<std::int64_t>(count);
  b_count_ += static_cast<std::int64_t>(count);
  if (!any_hunk_) {
    output_.write(header_);
    any_hunk_ = true;
  }
  output_.write("@@ -" + range(a_first_, a_count_) + " +" + range(b_first_, b_count_) + " @@\n");
  body_.write_to(output_);
  open_ = false;
}

bool HunkWriter::finish() {
  if (open_) {
    close_hunk(context_lines);
    drop_kept(kept_count_);
  }
  return any_hunk_;
}

}  // namespace quillmar
