// A file with no name that a layout's output goes to first, to be read back
// in blocks when it is whole: a step after the layout may rewrite it, and
// the output never needs to be held in memory. An output that fits one
// buffer (256 KB) stays there and makes no file, as most programs' do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "text/text_sink.h"

namespace quillmar {

class SpoolFile final : public TextSink {
 public:
  void write(std::string_view bytes) override;
  // Hands everything written, in blocks, to `reader`.
  void read_back(TextSink& reader) { read_back(reader, 0, size()); }
  // The same for the bytes from offset `begin` to `end` of what was written.
  void read_back(TextSink& reader, std::int64_t begin, std::int64_t end);
  // Empties the spool, to be written again from its start.
  void clear();
  // The count of bytes written.
  std::int64_t size() const { return size_ + static_cast<std::int64_t>(buffer_.size()); }

 private:
  void flush();

  platform::FileHandle file_;  // made when the buffer first overflows
  std::string buffer_;
  std::int64_t size_ = 0;
};

}  // namespace quillmar
