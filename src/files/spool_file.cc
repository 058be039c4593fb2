#include "files/spool_file.h"

#include <algorithm>

#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/text_file.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/memory_file.h"

namespace quillmar {

namespace {

constexpr std::size_t spool_block = 1 << 18;
// Read back in pieces a little larger than the layout writes its own output
// in, so that a buffered sink takes each without copying it.
constexpr std::size_t read_block = (1 << 16) + 1;

// An unnamed file in the temporary folder, whose pages the system may write
// out and drop, so that a large output costs no memory; a file in memory
// only where the folder cannot have one.
platform::FileHandle open_spool() {
  const platform::OpenResult unnamed = platform::open_unnamed_temporary(platform::temporary_folder());
  if (unnamed.fd >= 0) return platform::FileHandle(unnamed.fd);
  const platform::OpenResult opened = platform::open_memory_file("quillmar-layout");
  if (opened.fd < 0) fail_from_errno(opened.error, OpenMode::writing);
  return platform::FileHandle(opened.fd);
}

}  // namespace

void SpoolFile::write(std::string_view bytes) {
  // Most outputs fit the buffer whole: they never make a file at all.
  if (!file_.is_open() && buffer_.size() + bytes.size() <= spool_block) {
    buffer_.append(bytes);
    return;
  }
  if (!file_.is_open()) file_ = open_spool();
  if (buffer_.size() + bytes.size() > spool_block) flush();
  // The layout writes in large pieces: those go to the file at once.
  if (bytes.size() >= read_block / 4) {
    flush();
    write_fully(file_.get(), bytes.data(), bytes.size());
    size_ += static_cast<std::int64_t>(bytes.size());
    return;
  }
  buffer_.append(bytes);
}

void SpoolFile::flush() {
  if (buffer_.empty()) return;
  write_fully(file_.get(), buffer_.data(), buffer_.size());
  size_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
}

void SpoolFile::clear() {
  buffer_.clear();
  size_ = 0;
  if (!file_.is_open()) return;
  if (const int error = platform::truncate_file(file_.get(), 0)) fail_from_errno(error, OpenMode::writing);
  if (const int error = platform::move_to_offset(file_.get(), 0)) fail_from_errno(error, OpenMode::writing);
}

void SpoolFile::read_back(TextSink& reader, std::int64_t begin, std::int64_t end) {
  if (!file_.is_open()) {
    // All in the buffer: no file was made.
    end = std::min<std::int64_t>(end, static_cast<std::int64_t>(buffer_.size()));
    if (begin < end) {
      reader.write(
          std::string_view(buffer_).substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
    }
    return;
  }
  flush();
  std::string block(read_block, '\0');
  end = std::min(end, size_);
  for (std::int64_t at = begin; at < end;) {
    const auto most = static_cast<std::size_t>(std::min<std::int64_t>(end - at, read_block));
    const std::size_t got = read_some_at(file_.get(), block.data(), most, at);
    if (got == 0) break;
    reader.write({block.data(), got});
    at += static_cast<std::int64_t>(got);
    throw_if_interrupted();
  }
}

}  // namespace quillmar
