// Sequential text files. Input is read in blocks of 128 bytes; output has no
// buffer at all, so after any failure the file holds everything written before.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "files/file_descriptor.h"
#include "text/line_buffer.h"
#include "files/line_sink.h"
#include "text/text.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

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
    // Most lines start with no cut to go on from and end in the current block
    // or the next, the byte after their line end included: they are taken
    // here at once. The others go on out of line from where these stop.
    if (!cut_line_feed_ && !cut_after_line_feed_ && position_ != length_) {
      std::size_t stop = position_ + take_ordinary_bytes(line, length_ - position_);
      if (stop == length_ && !data_ended_) {
        // The line goes on in the next block, fetched here at the same point
        // of the run as a look at the byte after this block would fetch it.
        fill_block();
        stop = take_ordinary_bytes(line, std::min(length_, text_limit - line.size()));
      }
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
  // Which of the sixteen bytes from `at` in the block are carriage returns,
  // line feeds or end-of-text marks, as bits. Bytes past the data may be
  // flagged too; callers keep only the bits of the data.
  static unsigned line_breaks_in_sixteen(const unsigned char* at) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(end_of_text))));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned found = 0;
    for (unsigned i = 0; i < 16; ++i) {
      if (at[i] == '\r' || at[i] == '\n' || at[i] == end_of_text) found |= 1u << i;
    }
    return found;
#endif
  }
  // Copies the block's bytes from the current position up to the next line
  // break, to at most `most` bytes (no more than the data left), onto the
  // line, and returns how many there were; the position stays. Sixteen bytes
  // at a time are copied and searched: the block and the buffer both have
  // room for the bytes past the data.
  std::size_t take_ordinary_bytes(LineBuffer& line, std::size_t most) {
    const unsigned char* const first = block_.data() + position_;
    char* const to = line.end_for_writing();
    std::size_t taken = 0;
    for (;; taken += 16) {
      std::memcpy(to + taken, first + taken, 16);
      // A bit above the sixteen stands for "no break in this look".
      const unsigned found = line_breaks_in_sixteen(first + taken) | 0x10000u;
      if (found != 0x10000u || taken + 16 >= most) {
        taken += static_cast<std::size_t>(std::countr_zero(found));
        break;
      }
    }
    const std::size_t length = std::min(taken, most);
    line.grow_by(length);
    return length;
  }
  // The next byte, or the end-of-text mark when the data has ended. Inline,
  // as it is asked several times for every line; a new block is fetched out
  // of line.
  unsigned char peek() { return position_ != length_ ? block_[position_] : peek_next_block(); }
  unsigned char peek_next_block();

  FileDescriptor fd_;
  // The block, and room after it for looks of sixteen bytes that reach past its data.
  std::array<unsigned char, read_block_size + 16> block_{};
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
// or partial write unless Ctrl-C cut it short (then Interrupted is thrown);
// a write that makes no progress is a full medium.
void write_fully(int fd, const char* data, std::size_t size);

}  // namespace quillmar
