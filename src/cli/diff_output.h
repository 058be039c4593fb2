// The layout of a file compared with the file itself as it comes out, for
// --diff: the lines of both sides are matched as they come and the hunks of
// a unified diff are written as they close, so that time grows with the
// file and memory does not.
//
// Equal lines pass one by one. Where the sides differ, the lines of both
// are held in a window (32 lines at first, doubled while the two hold no
// common line, up to 1024 lines or 1 MB a side) and the shortest edit of the
// window settles them up to its last common line; the rest stays held for
// the next window. Two windows with no line in common at their largest are
// written as a change of all they hold. The diff is always one that patch
// and git apply take; a change of more lines than a window is shown as a
// removal and an addition of both sides' lines rather than the smallest
// one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/hunk_writer.h"
#include "text/text_sink.h"

namespace quillmar {

// "--- a/NAME" and "+++ b/NAME", the names quoted as git quotes them.
std::string diff_header(std::string_view name);

class DiffOutput : public TextSink {
 public:
  // `input_fd` is read with pread, so the reader of the layout, at its own
  // offset on the same file, is not disturbed. The diff goes to `output`,
  // `header` before its first hunk.
  DiffOutput(int input_fd, std::string header, TextSink &output, DiffColoring coloring = DiffColoring::plain);

  void write(std::string_view bytes) override;
  // The end of the layout: true when it differs from the input.
  bool finish();

 private:
  // The lines of one side not yet matched, and the bytes they are cut from.
  class PendingLines {
   public:
    void append(std::string_view bytes);
    // The side has no more bytes: a last line without a line feed counts.
    void end();
    bool ended() const { return ended_; }
    std::size_t count() const { return ends_.size() - first_; }
    std::string_view line(std::size_t i) const;
    // The bytes of the first `lines` lines.
    std::size_t bytes_of(std::size_t lines) const { return lines == 0 ? 0 : ends_[first_ + lines - 1] - begin_; }
    void drop(std::size_t lines);

   private:
    std::string bytes_;
    std::size_t begin_ = 0;  // where the first pending line starts in bytes_
    std::size_t scanned_ = 0;
    std::vector<std::size_t> ends_;  // where each line ends, from first_ on
    std::size_t first_ = 0;
    bool ended_ = false;
  };

  void advance();
  // Settles the lines held where the sides differ; false while the layout
  // has not yet given a window's worth.
  bool settle_difference();
  // The first lines of `side` that go into a window of `window_` lines.
  std::size_t window_count(const PendingLines &side) const;
  void fill_input(std::size_t lines);

  int input_fd_;
  std::int64_t input_offset_ = 0;  // of the input bytes read so far
  PendingLines input_;
  PendingLines layout_;
  std::size_t window_;
  HunkWriter hunks_;
  std::string block_;
};

}  // namespace quillmar
