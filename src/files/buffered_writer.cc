#include "files/buffered_writer.h"

#include "files/text_file.h"

namespace quillmar {

namespace {
constexpr std::size_t buffer_size = 64 * 1024;
}  // namespace

BufferedWriter::BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(buffer_size); }

void BufferedWriter::write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > buffer_size) {
    flush();
    if (bytes.size() > buffer_size) {
      write_fully(fd_, bytes.data(), bytes.size());
      return;
    }
  }
  buffer_.append(bytes);
}

void BufferedWriter::flush() {
  write_fully(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace quillmar
