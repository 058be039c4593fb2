// The hunks of a unified diff, made from the lines of the two sides in
// order (each kept, removed or added) and written as each one closes: three
// lines of context, hunks joined when their contexts meet, and the line
// numbers of both sides carried from hunk to hunk. Only the context lines
// are held in memory; a hunk's own lines go into a SpilledText.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/spilled_text.h"
#include "text/text_sink.h"

namespace quillmar {

// plain: the diff as patch reads it. terminal: the colours git gives a diff
// on a terminal (bold headers, cyan hunk heads, red removed and green added
// lines), each line's colour ended before its line end.
enum class DiffColoring { plain, terminal };

class HunkWriter {
 public:
  // `header` ("--- a/NAME\n+++ b/NAME\n") goes out before the first hunk.
  HunkWriter(std::string header, TextSink &output, DiffColoring coloring = DiffColoring::plain);

  // A line with its own line feed, if it has one: a line without one is the
  // last of its side, marked "\ No newline at end of file".
  void kept(std::string_view line);
  void removed(std::string_view line);
  void added(std::string_view line);
  // The end of both sides: closes the last hunk. True when there was any.
  bool finish();

 private:
  static constexpr std::size_t context_lines = 3;

  void change(char mark, std::string_view line);
  void append_line(char mark, std::string_view line);
  void close_hunk(std::size_t trailing);
  void write_header();
  // append() onto a string, as SpilledText has it.
  struct StringAppender {
    std::string &text;
    void append(std::string_view bytes) { text.append(bytes); }
  };
  std::string &kept_line(std::size_t i) { return kept_[(kept_start_ + i) % kept_.size()]; }
  void keep(std::string_view line);
  void drop_kept(std::size_t count);

  // A whole line (its line end included) in `color`, into `out`.
  template <typename Out>
  void append_colored(Out &out, const char *color, std::string_view line) const;

  std::string header_;
  TextSink &output_;
  DiffColoring coloring_;
  bool any_hunk_ = false;
  bool open_ = false;
  std::int64_t a_line_ = 0, b_line_ = 0;  // lines of each side seen so far
  std::int64_t a_first_ = 0, b_first_ = 0, a_count_ = 0,
               b_count_ = 0;  // of the open hunk
  // Outside a hunk, the last lines kept (up to the context); inside one, the
  // lines kept since its last change (up to twice the context and one). A
  // ring whose strings keep their room, as every kept line passes through.
  std::array<std::string, 2 * context_lines + 1> kept_;
  std::size_t kept_start_ = 0, kept_count_ = 0;
  SpilledText body_;
};

}  // namespace quillmar
