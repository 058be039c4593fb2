#include "console/text_file.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "console/failure.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmar {

namespace {

// The first carriage return, line feed or end-of-text mark in [first, last),
// or `last`. Every byte of the input passes through here, so it is looked at
// sixteen bytes at a time where SSE2 is at hand (a tail shorter than that in
// one look too, at bytes of the block that may lie past `last` and are left
// out), and eight at a time otherwise where the byte order allows it.
[[gnu::always_inline]] inline const unsigned char* find_line_break(
    const unsigned char* first, const unsigned char* last,
    [[maybe_unused]] const std::array<unsigned char, read_block_size>& block) {
#if defined(__SSE2__)
  static_assert(read_block_size >= 16);
  const __m128i carriage_returns = _mm_set1_epi8('\r');
  const __m128i line_feeds = _mm_set1_epi8('\n');
  const __m128i marks = _mm_set1_epi8(static_cast<char>(end_of_text));
  auto breaks_at = [&](const unsigned char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage_returns), _mm_cmpeq_epi8(bytes, line_feeds)),
        _mm_cmpeq_epi8(bytes, marks));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  };
  for (; last - first >= 16; first += 16) {
    const unsigned found = breaks_at(first);
    if (found != 0) return first + std::countr_zero(found);
  }
  if (first == last) return last;
  const unsigned char* const block_end = block.data() + block.size();
  unsigned found;
  if (block_end - first >= 16) {
    found = breaks_at(first);
  } else {
    const unsigned char* const from = block_end - 16;
    found = breaks_at(from) >> (first - from);
  }
  found &= (1u << (last - first)) - 1;
  return found != 0 ? first + std::countr_zero(found) : last;
#else
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t high_bits = 0x8080808080808080;
    // The lowest flagged byte is the first zero byte; flags above it may be false.
    auto zero_bytes = [](std::uint64_t x) { return (x - ones) & ~x & high_bits; };
    for (; last - first >= 8; first += 8) {
      std::uint64_t word;
      std::memcpy(&word, first, 8);
      const std::uint64_t found = zero_bytes(word ^ (ones * '\r')) | zero_bytes(word ^ (ones * '\n')) |
                                  zero_bytes(word ^ (ones * end_of_text));
      if (found != 0) return first + std::countr_zero(found) / 8;
    }
  }
  while (first != last && *first != '\r' && *first != '\n' && *first != end_of_text) ++first;
  return first;
#endif
}

}  // namespace

InputFile::InputFile(FileDescriptor fd) : fd_(std::move(fd)) { fill_block(); }

void InputFile::fill_block() {
  position_ = 0;
  length_ = 0;
  while (length_ < block_.size()) {
    ssize_t got = ::read(fd_.get(), block_.data() + length_, block_.size() - length_);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(code_from_errno(errno, OpenMode::reading));
    }
    if (got == 0) {
      data_ended_ = true;
      return;
    }
    length_ += static_cast<std::size_t>(got);
  }
}

unsigned char InputFile::peek_next_block() {
  if (data_ended_) return end_of_text;
  fill_block();
  return position_ != length_ ? block_[position_] : end_of_text;
}

void InputFile::read_line(LineBuffer& line) {
  line.clear();
  // Most lines start with no cut to go on from and end in the current block,
  // the byte after their line end included: one search takes them. The
  // others go on below from where the search stopped.
  if (!cut_line_feed_ && !cut_after_line_feed_ && position_ != length_) {
    const unsigned char* const first = block_.data() + position_;
    const unsigned char* const last = block_.data() + length_;
    const unsigned char* const stop = find_line_break(first, last, block_);
    line.append(reinterpret_cast<const char*>(first), static_cast<std::size_t>(stop - first));
    position_ = static_cast<std::size_t>(stop - block_.data());
    // No line feed comes before `stop`, so a carriage return there ends the line.
    if (last - stop >= 2 && (*stop == '\r' || (*stop == '\n' && stop[1] != '\r'))) {
      ++position_;
      if (*stop == '\r') {
        while (peek() == '\n') ++position_;
      }
      return;
    }
  }
  // A line cut at the limit goes on in the next read as if never cut: a line
  // feed that had no room opens it, and a carriage return at its start still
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
      if (line.empty()) fail(failure_code::input_past_end);
      return;
    }
    const bool full = line.size() == text_limit;
    if (next == '\r') {
      if (line.empty() ? after_line_feed : line.back() == '\n') {
        // Directly after a line feed a carriage return is an ordinary byte.
        if (full) {
          cut_after_line_feed_ = true;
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
        cut_line_feed_ = true;
        return;
      }
      line.push_back('\n');
      continue;
    }
    if (full) return;  // cut: the next read goes on with this byte

    // Take the run of ordinary bytes up to the next line end, mark or limit at once.
    const unsigned char* first = block_.data() + position_;
    const unsigned char* last = block_.data() + length_;
    const std::size_t room = text_limit - line.size();
    if (static_cast<std::size_t>(last - first) > room) last = first + room;
    const unsigned char* stop = find_line_break(first, last, block_);
    line.append(reinterpret_cast<const char*>(first), static_cast<std::size_t>(stop - first));
    position_ += static_cast<std::size_t>(stop - first);
  }
}

namespace {

// Goes on after a first write of `size` bytes that returned `put`, as
// write_fully would have.
[[gnu::noinline]] void finish_write(int fd, const char* data, std::size_t size, ssize_t put) {
  if (put < 0) {
    if (errno != EINTR) fail(code_from_errno(errno, OpenMode::writing));
  } else if (put == 0) {
    fail(failure_code::disk_full);
  } else {
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  write_fully(fd, data, size);
}

}  // namespace

void write_fully(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(code_from_errno(errno, OpenMode::writing));
    }
    if (put == 0) fail(failure_code::disk_full);
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void OutputFile::write_text(std::string_view text) { write_fully(fd_.get(), text.data(), text.size()); }

void OutputFile::write_line(std::string_view text) {
  // The two writes of every line: one straight call each when the file takes
  // the whole text at once, as it nearly always does; the rest as write_fully.
  const int fd = fd_.get();
  if (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put != static_cast<ssize_t>(text.size())) finish_write(fd, text.data(), text.size(), put);
  }
  const ssize_t put = ::write(fd, "\r\n", 2);
  if (put != 2) finish_write(fd, "\r\n", 2, put);
}

}  // namespace quillmar
