/*
 * Growing moves the bytes to a new uninitialised buffer, which invalidates pointers from extend or
 * data.
 */
#include "modern/output_bytes.h"

#include <algorithm>

namespace quillmar {

OutputBytes::OutputBytes(std::size_t capacity)
    : data_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

void OutputBytes::grow(std::size_t more) {
  // With 10 of 16 bytes used, 30 more give max(32, 40) = 40.
  const std::size_t capacity = std::max(capacity_ * 2, size_ + more);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace quillmar
