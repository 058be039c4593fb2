/*
 * Gathers small writes in one 64 KiB block and passes them on in order when the block would
 * overflow or at a flush.
 */
#include "files/buffered_writer.h"

#include <cstring>

#include "files/text_file.h"

namespace quillmar {

namespace {
constexpr std::size_t buffer_size = 64 * 1024;
}  // namespace

BufferedWriter::BufferedWriter(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {}

void BufferedWriter::write(std::string_view bytes) {
  if (bytes.size() > buffer_size - held_) {
    flush();
    // The held bytes have just gone out, so writing an oversized piece directly keeps the order.
    if (bytes.size() > buffer_size) {
      write_fully(fd_, bytes.data(), bytes.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + held_, bytes.data(), bytes.size());
  held_ += bytes.size();
}

void BufferedWriter::flush() {
  write_fully(fd_, buffer_.get(), held_);
  held_ = 0;
}

}  // namespace quillmar
