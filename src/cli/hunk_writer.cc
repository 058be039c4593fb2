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

// The escape sequences of git's default diff colours.
constexpr const char *bold = "\x1b[1m";
constexpr const char *cyan = "\x1b[36m";
constexpr const char *red = "\x1b[31m";
constexpr const char *green = "\x1b[32m";
constexpr const char *reset = "\x1b[m";

// The line end of `line` (LF, CR LF or none), which stays outside the colour
// as git leaves it, so that a terminal shows no coloured blank past the text.
std::size_t line_end_size(std::string_view line) {
  if (line.empty() || line.back() != '\n') return 0;
  return line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1;
}

}  // namespace

HunkWriter::HunkWriter(std::string header, TextSink &output, DiffColoring coloring)
    : header_(std::move(header)), output_(output), coloring_(coloring) {}

template <typename Out>
void HunkWriter::append_colored(Out &out, const char *color, std::string_view line) const {
  const std::size_t end = line_end_size(line);
  out.append(color);
  out.append(line.substr(0, line.size() - end));
  out.append(reset);
  out.append(line.substr(line.size() - end));
}

void HunkWriter::append_line(char mark, std::string_view line) {
  const char mark_text[1] = {mark};
  if (coloring_ == DiffColoring::terminal && mark != ' ') {
    std::string marked(mark_text, 1);
    marked.append(line);
    append_colored(body_, mark == '-' ? red : green, marked);
  } else {
    body_.append({mark_text, 1});
    body_.append(line);
  }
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
    write_header();
    any_hunk_ = true;
  }
  const std::string head = "@@ -" + range(a_first_, a_count_) + " +" + range(b_first_, b_count_) + " @@\n";
  if (coloring_ == DiffColoring::terminal) {
    std::string colored;
    StringAppender out{colored};
    append_colored(out, cyan, head);
    output_.write(colored);
  } else {
    output_.write(head);
  }
  body_.write_to(output_);
  open_ = false;
}

void HunkWriter::write_header() {
  if (coloring_ == DiffColoring::plain) {
    output_.write(header_);
    return;
  }
  std::string colored;
  StringAppender out{colored};
  for (std::string_view rest = header_; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::size_t size = end == std::string_view::npos ? rest.size() : end + 1;
    append_colored(out, bold, rest.substr(0, size));
    rest.remove_prefix(size);
  }
  output_.write(colored);
}

bool HunkWriter::finish() {
  if (open_) {
    close_hunk(context_lines);
    drop_kept(kept_count_);
  }
  return any_hunk_;
}

}  // namespace quillmar
