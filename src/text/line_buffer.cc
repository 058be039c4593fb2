#include "text/line_buffer.h"

#include <ostream>

#include "failure/failure.h"

namespace quillmar {

// The storage is zeroed once, so that what lies past a text is never unknown.
LineBuffer::LineBuffer() : storage_(new char[capacity + readable_past_end]()) { clear(); }

LineBuffer::LineBuffer(std::string_view text) : LineBuffer() { *this = text; }

LineBuffer::LineBuffer(const LineBuffer& other) : LineBuffer(other.view()) {}

LineBuffer& LineBuffer::operator=(const LineBuffer& other) {
  if (this != &other) *this = other.view();
  return *this;
}

LineBuffer& LineBuffer::operator=(std::string_view text) {
  // The text may lie in this buffer itself, so it is moved, not copied.
  const std::size_t length = text.size();
  if (length > capacity) fail(FailureCode::text_too_long);
  char* const start = storage_.get() + (length <= capacity - front_room ? front_room : 0);
  std::memmove(start, text.data(), length);
  begin_ = start;
  end_ = start + length;
  return *this;
}

void LineBuffer::make_room_in_front(std::size_t count) {
  const std::size_t length = size();
  if (count > capacity - length) fail(FailureCode::text_too_long);
  char* const start = storage_.get() + capacity - length;
  std::memmove(start, begin_, length);
  begin_ = start;
  end_ = start + length;
}

void LineBuffer::make_room_behind(std::size_t count) {
  const std::size_t length = size();
  if (count > capacity - length) fail(FailureCode::text_too_long);
  char* const start = storage_.get();
  std::memmove(start, begin_, length);
  begin_ = start;
  end_ = start + length;
}

std::ostream& operator<<(std::ostream& out, const LineBuffer& line) { return out << '"' << line.view() << '"'; }

}  // namespace quillmar
