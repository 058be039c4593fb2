// Sequential text files. Input is read in blocks of 128 bytes; output has no
// buffer at all, so after any failure the file holds everything written before.
#pragma once

#include <sys/types.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/file_descriptor.h"
#include "console/line_buffer.h"
#include "console/line_sink.h"
#include "console/text.h"

namespace quillmar {

inline constexpr std::size_t read_block_size = 128;
inline constexpr unsigned char end_of_text = 26;

class InputFile {
 public:
  explicit InputFile(FileDescriptor fd);

  // No byte left, or the next byte is the end-of-text mark.
  bool at_end() { return peek() == end_of_text; }
  // Fills `line` with the next line, without its line end. A carriage return
  // ends a line, and so does a line feed not directly followed by one; the
  // line feeds after an ending carriage return are skipped. A line is cut at
  // the text limit, the next read going on in the same physical line; a line
  // of exactly the limit is whole and its line end ends it.
  // Fails with code 62 at the end-of-text mark.
  void read_line(LineBuffer& line) {
    line.clear();
    // Most lines start with no cut to go on from and end in the current block,
    // the byte after their line end included: they are taken here at once.
    // The others go on out of line from their first line end or the block's end.
    if (!cut_line_feed_ && !cut_after_line_feed_ && position_ != length_) {
      const std::size_t stop = next_line_break(position_);
      line.append_in_sixteens(reinterpret_cast<const char*>(block_.data() + position_), stop - position_);
      position_ = stop;
      // No line feed comes before `stop`, so a carriage return there ends the line.
      if (length_ - stop >= 2) {
        if (block_[stop] == '\r') {
          ++position_;
          while (peek() == '\n') ++position_;
          return;
        }
        if (block_[stop] == '\n' && block_[stop + 1] != '\r') {
          ++position_;
          return;
        }
      }
    }
    read_rest_of_line(line);
  }

  int fd() const { return fd_.get(); }
  FileDescriptor& descriptor() { return fd_; }

 private:
  void read_rest_of_line(LineBuffer& line);
  void fill_block();
  // Marks where the block's carriage returns, line feeds and end-of-text
  // marks stand, once for the block, so that each line finds its end in a
  // few steps.
  void mark_line_breaks();
  // The first of those at or after `from` in the block, or the data's end.
  std::size_t next_line_break(std::size_t from) const {
    if (from < 64) {
      const std::uint64_t low = line_breaks_[0] >> from;
      if (low != 0) return from + static_cast<std::size_t>(std::countr_zero(low));
      from = 64;
    }
    const std::uint64_t high = line_breaks_[1] >> (from - 64);
    return high != 0 ? from + static_cast<std::size_t>(std::countr_zero(high)) : length_;
  }
  // The next byte, or the end-of-text mark when the data has ended. Inline,
  // as it is asked several times for every line; a new block is fetched out
  // of line.
  unsigned char peek() { return position_ != length_ ? block_[position_] : peek_next_block(); }
  unsigned char peek_next_block();

  FileDescriptor fd_;
  // The block, and room after it for copies of sixteen bytes that reach past its data.
  std::array<unsigned char, read_block_size + 16> block_{};
  // Bit i of the pair is set when byte i of the block ends a line or the text.
  std::array<std::uint64_t, 2> line_breaks_{};
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  bool data_ended_ = false;
  // How the last line was cut at the limit, for the read that goes on with it.
  bool cut_line_feed_ = false;
  bool cut_after_line_feed_ = false;
};

class OutputFile : public LineSink {
 public:
  explicit OutputFile(FileDescriptor fd) : fd_(std::move(fd)) {}

  void write_text(std::string_view text);
  void write_line(std::string_view text) override;

  int fd() const { return fd_.get(); }
  FileDescriptor& descriptor() { return fd_; }

 private:
  FileDescriptor fd_;
};

// Hands the whole of `data` to the file system, retrying after an interrupted
// or partial write; a write that makes no progress is a full medium.
void write_fully(int fd, const char* data, std::size_t size);

}  // namespace quillmar
