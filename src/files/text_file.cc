#include "files/text_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "failure/failure.h"
#include "files/interrupt.h"
#include "platform/file_io.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar {

namespace {

// Which of the sixteen bytes from `at` in the block are carriage returns,
// line feeds or end-of-text marks, as bits. Bytes past the data may be
// flagged too; callers keep only the bits of the data.
unsigned line_breaks_in_sixteen(const unsigned char* at) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hits =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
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

}  // namespace

// Copies the block's bytes from the current position up to the next line
// break, to at most `most` bytes (no more than the data left), onto the
// line, and returns how many there were; the position stays. Sixteen bytes
// at a time are copied and searched: the block and the buffer both have
// space for the bytes past the data.
std::size_t InputFile::take_ordinary_bytes(LineBuffer& line, std::size_t most) {
  const unsigned char* const first = block_.get() + position_;
  char* const to = line.end_for_writing();
  std::size_t taken = 0;
  for (;; taken += 16) {
    std::memcpy(to + taken, first + taken, 16);
    // A bit above the sixteen stands for "no break in these sixteen bytes".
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

void InputFile::read_line(LineBuffer& line) {
  line.clear();
  // Most lines start with no cut to go on from and end in the current block
  // or the next, the byte after their line end included: they are taken
  // here at once. The others go on out of line from where these stop.
  if (!cut_line_feed_ && !cut_after_line_feed_ && position_ != length_) {
    // A block larger than the text limit may hold more of the line than a
    // line can take: the rest is cut off below.
    std::size_t stop = position_ + take_ordinary_bytes(line, std::min(length_ - position_, text_limit));
    if (stop == length_ && !data_ended_) {
      // The line goes on in the next block, fetched here at the same point
      // of the run as reading the byte after this block would fetch it.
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

InputFile::InputFile(FileDescriptor fd, std::size_t block_size)
    : fd_(std::move(fd)),
      block_size_(std::max(block_size, read_block_size)),
      block_(std::make_unique<unsigned char[]>(block_size_ + 16)) {
  fill_block();
}

InputFile::InputFile(std::string_view text)
    : in_memory_(true), memory_(text), block_(std::make_unique<unsigned char[]>(read_block_size + 16)) {
  fill_block();
}

void InputFile::fill_block() {
  position_ = 0;
  length_ = 0;
  if (in_memory_) {
    length_ = std::min(block_size_, memory_.size());
    if (length_ != 0) std::memcpy(block_.get(), memory_.data(), length_);
    memory_.remove_prefix(length_);
    data_ended_ = length_ < block_size_;
    return;
  }
  while (length_ < block_size_) {
    const std::size_t got = read_some(fd_.get(), block_.get() + length_, block_size_ - length_);
    if (got == 0) {
      data_ended_ = true;
      break;
    }
    length_ += got;
  }
}

std::size_t read_some_at(int fd, void* data, std::size_t size, std::int64_t offset) {
  for (;;) {
    const platform::IoResult got = platform::read_once_at(fd, data, size, offset);
    if (got.error == 0) return got.count;
    if (got.error != EINTR) fail_from_errno(got.error, OpenMode::reading);
    throw_if_interrupted();
  }
}

std::size_t read_some(int fd, void* data, std::size_t size) {
  for (;;) {
    const platform::IoResult got = platform::read_once(fd, data, size);
    if (got.error == 0) return got.count;
    if (got.error != EINTR) fail_from_errno(got.error, OpenMode::reading);
    throw_if_interrupted();
  }
}

std::string_view InputFile::read_block() {
  if (position_ == length_ && !data_ended_) fill_block();
  const std::string_view bytes(reinterpret_cast<const char*>(block_.get()) + position_, length_ - position_);
  position_ = length_;
  return bytes;
}

unsigned char InputFile::peek_next_block() {
  if (data_ended_) return end_of_text;
  fill_block();
  return position_ != length_ ? block_[position_] : end_of_text;
}

bool InputFile::text_follows_end_mark() {
  if (position_ == length_) return false;  // the data ended, with no mark
  if (position_ + 1 < length_) return true;
  if (data_ended_) return false;
  if (in_memory_) return !memory_.empty();
  unsigned char next;
  return read_some(fd_.get(), &next, 1) != 0;
}

void InputFile::read_rest_of_line(LineBuffer& line) {
  // A line cut at the limit goes on in the next read as if never cut: a line
  // feed that had no space opens it, and a carriage return at its start still
  // sees the line feed stored before the cut.
  bool after_line_feed = cut_after_line_feed_;
  cut_after_line_feed_ = false;
  if (cut_line_feed_) {
    cut_line_feed_ = false;
    line.push_back('\n');
  }
  for (;;) {
    const unsigned char next = peek();
    if (next == end_of_text) {
      if (line.empty()) fail(FailureCode::input_past_end);
      return;
    }
    const bool full = line.size() == text_limit;
    if (next == '\r') {
      if (line.empty() ? after_line_feed : line.back() == '\n') {
        // Directly after a line feed a carriage return is an ordinary byte.
        if (full) {
          cut_after_line_feed_ = cut_a_line_ = true;
          return;
        }
        line.push_back('\r');
        ++position_;
        continue;
      }
      ++position_;
      while (peek() == '\n') ++position_;
      return;
    }
    if (next == '\n') {
      ++position_;
      if (peek() != '\r') return;  // a line feed alone ends the line
      if (full) {
        cut_line_feed_ = cut_a_line_ = true;
        return;
      }
      line.push_back('\n');
      continue;
    }
    if (full) {
      cut_a_line_ = true;
      return;  // cut: the next read goes on with this byte
    }

    // Take the run of ordinary bytes up to the next line end, mark or limit at once.
    position_ += take_ordinary_bytes(line, std::min(length_ - position_, text_limit - line.size()));
  }
}

namespace {

// Goes on after a first write of `size` bytes that did `put`, as
// write_fully would have.
[[gnu::noinline]] void finish_write(int fd, const char* data, std::size_t size, platform::IoResult put) {
  if (put.error != 0) {
    if (put.error != EINTR) fail_from_errno(put.error, OpenMode::writing);
  } else if (put.count == 0) {
    fail(FailureCode::disk_full);
  } else {
    data += put.count;
    size -= put.count;
  }
  throw_if_interrupted();
  write_fully(fd, data, size);
}

}  // namespace

void write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const platform::IoResult put = platform::write_once(fd, data, size);
    if (put.error != 0) {
      if (put.error != EINTR) fail_from_errno(put.error, OpenMode::writing);
      // A write that waits on a pipe returns early for Ctrl-C, with part
      // of the data or none.
      throw_if_interrupted();
      continue;
    }
    if (put.count == 0) fail(FailureCode::disk_full);
    data += put.count;
    size -= put.count;
    if (size > 0) throw_if_interrupted();
  }
}

void OutputFile::write(std::string_view bytes) {
  // One straight call when the file takes the whole text at once, as it
  // nearly always does.
  if (bytes.empty()) return;
  const int fd = fd_.get();
  const platform::IoResult put = platform::write_once(fd, bytes.data(), bytes.size());
  if (put.count != bytes.size()) finish_write(fd, bytes.data(), bytes.size(), put);
}

}  // namespace quillmar
