// The current line's storage: one text of up to the text limit, held with
// space on both sides, so that taking the start off, cutting the end and
// putting a prefix in front never move the text. Every line of a run passes
// through these operations, most of them several times.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "text/text.h"

namespace quillmar {

class LineBuffer {
 public:
  LineBuffer();
  // A buffer holding `text`, for tests and benchmarks.
  explicit LineBuffer(std::string_view text);
  LineBuffer(const LineBuffer& other);
  LineBuffer& operator=(const LineBuffer& other);
  LineBuffer& operator=(std::string_view text);

  char* data() { return begin_; }
  const char* data() const { return begin_; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
  bool empty() const { return begin_ == end_; }
  char operator[](std::size_t index) const { return begin_[index]; }
  char back() const { return end_[-1]; }
  std::string_view view() const { return {begin_, size()}; }
  operator std::string_view() const { return view(); }

  // Empty, with the text's next start at the middle of the storage.
  void clear() { begin_ = end_ = storage_.get() + front_room; }
  void append(const char* bytes, std::size_t count) {
    if (count > room_behind()) make_room_behind(count);
    std::memcpy(end_, bytes, count);
    end_ += count;
  }
  // For a reader that copies into the buffer itself: where the text ends, and
  // the count of bytes it wrote there. After clear(), the text limit and
  // `readable_past_end` bytes more may be written from that end.
  char* end_for_writing() { return end_; }
  void grow_by(std::size_t count) { end_ += count; }
  void push_back(char c) { append(&c, 1); }
  // Takes the first `count` bytes off.
  void drop_front(std::size_t count) { begin_ += count; }
  // Cuts the text to its first `count` bytes.
  void keep_front(std::size_t count) { end_ = begin_ + count; }
  // Opens space for a prefix of `count` bytes in front of the text and returns
  // where it begins, for the caller to write. The `scratch` bytes before it
  // may be written as well: copies of a fixed size are cheaper than exact ones.
  char* open_front(std::size_t count) {
    if (count + scratch > room_in_front()) make_room_in_front(count + scratch);
    begin_ -= count;
    return begin_;
  }
  // Puts `count` blanks in front of the text.
  void put_blanks_in_front(std::size_t count) {
    char* const at = open_front(count);
    if (count <= scratch) {
      std::memcpy(at + count - scratch, scratch_blanks.data(), scratch);
    } else {
      std::memset(at, ' ', count);
    }
  }

  static constexpr std::size_t scratch = 32;
  // The `readable_past_end` bytes after the text's end can always be read,
  // so that a search may look at sixteen bytes at a time to the end of the
  // text and beyond; what it finds past the end is not part of the text.
  static constexpr std::size_t readable_past_end = 32;

 private:
  // A line read whole never passes the text limit, and neither do the
  // prefixes put on it, so a buffer that starts its text at the middle never
  // has to move it in a run. Other uses are served by moving the text once.
  static constexpr std::size_t front_room = text_limit + scratch;
  static constexpr std::size_t capacity = 2 * text_limit + 2 * scratch;
  // The widest prefix of a run (indentation and line number together are
  // held to the text limit) fits in front with the scratch bytes beside it.
  static constexpr std::size_t widest_prefix = text_limit;
  static_assert(front_room >= widest_prefix + scratch, "a run's prefixes never move the text");
  static constexpr std::array<char, scratch> scratch_blanks = [] {
    std::array<char, scratch> blanks{};
    blanks.fill(' ');
    return blanks;
  }();

  std::size_t room_in_front() const { return static_cast<std::size_t>(begin_ - storage_.get()); }
  std::size_t room_behind() const { return static_cast<std::size_t>(storage_.get() + capacity - end_); }
  // Move the text to the storage's end or start; a text that would no longer
  // fit the storage at all raises code 15.
  void make_room_in_front(std::size_t count);
  void make_room_behind(std::size_t count);

  std::unique_ptr<char[]> storage_;
  char* begin_;
  char* end_;
};

inline bool operator==(const LineBuffer& line, std::string_view text) { return line.view() == text; }

// Shows the text, for test reports.
std::ostream& operator<<(std::ostream& out, const LineBuffer& line);

}  // namespace quillmar
