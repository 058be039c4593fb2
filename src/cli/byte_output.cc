/*
 * Holds written bytes in a 64 KiB buffer and sends them to the descriptor in order; a piece larger
 * than the buffer goes straight out, after what was held.
 */
#include "cli/byte_output.h"

#include "files/text_file.h"

namespace quillmar {

namespace {
constexpr std::size_t buffer_size = 1 << 16;
}  // namespace

BufferedOutput::BufferedOutput(int fd) : fd_(fd) { buffer_.reserve(buffer_size); }

void BufferedOutput::write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > buffer_size) {
    flush();
    if (bytes.size() > buffer_size) {
      write_fully(fd_, bytes.data(), bytes.size());
      return;
    }
  }
  buffer_.append(bytes);
}

void BufferedOutput::flush() {
  write_fully(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace quillmar
