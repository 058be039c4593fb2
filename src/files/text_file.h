// Sequential text files. Input is read in blocks of 128 bytes (the command
// line reads larger ones); output has no buffer at all, so after any failure
// the file holds everything written before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/file_handle.h"
#include "text/line_buffer.h"
#include "text/text.h"
#include "text/text_sink.h"

namespace quillmar {

inline constexpr std::size_t read_block_size = 128;
// The blocks of a reader whose reads nobody counts: the command line's. A
// read call costs about as much as the steps of a few lines, so 128-byte
// blocks would be most of a run's time.
inline constexpr std::size_t large_read_block_size = std::size_t{1} << 18;
inline constexpr unsigned char end_of_text = 26;

// The lines of a file, or of a text in memory cut by the same rules, so that
// a text an editor holds is laid out exactly as the file of its bytes.
class InputFile {
 public:
  // Reads blocks of `block_size` bytes (at least 128): the lines are the
  // same whatever the size, only the read calls differ.
  explicit InputFile(FileDescriptor fd, std::size_t block_size = read_block_size);
  // Reads `text`, which must outlive the reader, in the same 128-byte blocks
  // as a file, with no system call.
  explicit InputFile(std::string_view text);

  // No byte left, or the next byte is the end-of-text mark.
  bool at_end() { return peek() == end_of_text; }
  // Fills `line` with the next line, without its line end. A carriage return
  // ends a line, and so does a line feed not directly followed by one; the
  // line feeds after an ending carriage return are skipped. A line is cut at
  // the text limit, the next read going on in the same physical line; a line
  // of exactly the limit is whole and its line end ends it.
  // Fails with code 62 at the end-of-text mark.
  void read_line(LineBuffer& line);
  // For a reader of bytes in place of lines, never mixed with read_line: the
  // bytes not read yet, the rest of the current block first and then a block
  // at a time; empty at the end of the data.
  std::string_view read_block();

  // Whether a line was cut at the text limit so far.
  bool has_cut_a_line() const { return cut_a_line_; }
  // At the end: whether bytes follow the end-of-text mark that ended the
  // text, which the lines then never held.
  bool text_follows_end_mark();

  int fd() const { return fd_.get(); }
  FileDescriptor& descriptor() { return fd_; }

 private:
  void read_rest_of_line(LineBuffer& line);
  void fill_block();
  // Copies the block's bytes from the current position up to the next line
  // break, to at most `most` bytes (no more than the data left), onto the
  // line, and returns how many there were; the position stays.
  std::size_t take_ordinary_bytes(LineBuffer& line, std::size_t most);
  // The next byte, or the end-of-text mark when the data has ended. Inline,
  // as it is asked several times for every line; a new block is fetched out
  // of line.
  unsigned char peek() { return position_ != length_ ? block_[position_] : peek_next_block(); }
  unsigned char peek_next_block();

  FileDescriptor fd_;
  // The text still to read, for a reader of a text in memory.
  bool in_memory_ = false;
  std::string_view memory_;
  std::size_t block_size_ = read_block_size;
  // The block, and space after it for 16-byte loads that reach past its data.
  std::unique_ptr<unsigned char[]> block_;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  bool data_ended_ = false;
  // How the last line was cut at the limit, for the read that goes on with it.
  bool cut_line_feed_ = false;
  bool cut_after_line_feed_ = false;
  bool cut_a_line_ = false;
};

class OutputFile : public TextSink {
 public:
  explicit OutputFile(FileDescriptor fd) : fd_(std::move(fd)) {}

  // One write call for the bytes (none for no bytes), so that a line's text
  // and its line end are each one write; the rest as write_fully.
  void write(std::string_view bytes) override;

  int fd() const { return fd_.get(); }
  FileDescriptor& descriptor() { return fd_; }

 private:
  FileDescriptor fd_;
};

// Reads what has arrived of `fd`, up to `size` bytes; 0 at the end of the
// data. A read that waits on a pipe or a terminal returns early for Ctrl-C,
// which ends the run; any other signal only interrupts it.
std::size_t read_some(int fd, void* data, std::size_t size);
// The same from `offset` of a file that can be read at any offset.
std::size_t read_some_at(int fd, void* data, std::size_t size, std::int64_t offset);

// Hands the whole of `data` to the file system, retrying after an interrupted
// or partial write unless Ctrl-C cut it short (then Interrupted is thrown);
// a write that makes no progress is a full medium.
void write_fully(int fd, const char* data, std::size_t size);

}  // namespace quillmar
