// The layout's settled output before it goes to its sink. Every line adds a
// few short pieces (indentation, text, line end); adding one is a bounds
// check and a copy in place, kept inline in the layout's loops, and only
// growing is a call.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quillmar {

class OutputBytes {
 public:
  explicit OutputBytes(std::size_t capacity);

  // Room for `count` more bytes, for the caller to fill.
  [[gnu::always_inline]] char* extend(std::size_t count) { return extend_with_slack(count, 0); }
  // The same, with room for `slack` bytes more after them, which the caller
  // may write over (with stores of a fixed width that run past the end of
  // what it writes) and which are not kept.
  [[gnu::always_inline]] char* extend_with_slack(std::size_t count, std::size_t slack) {
    if (count + slack > capacity_ - size_) grow(count + slack);
    char* at = data_.get() + size_;
    size_ += count;
    return at;
  }
  [[gnu::always_inline]] void append(const char* bytes, std::size_t count) { std::memcpy(extend(count), bytes, count); }
  [[gnu::always_inline]] void append_repeated(char byte, std::size_t count) { std::memset(extend(count), byte, count); }

  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_.get(), size_}; }
  void clear() { size_ = 0; }
  // Room for `capacity` bytes in all, made at once.
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity - size_);
  }
  // Drops the bytes from `size` on, to write them again.
  void truncate(std::size_t size) { size_ = size; }

 private:
  // Makes room for `more` bytes beyond those held.
  void grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quillmar
