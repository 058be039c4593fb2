// Text that is written whole before any of it is read back, held in memory
// up to a bound and beyond it in an unnamed temporary file, so that a hunk
// of a diff that runs over a whole large file costs disk, not memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "text/text_sink.h"

namespace quillmar {

class SpilledText {
 public:
  // Past `memory_bound` bytes the text goes on in a temporary file in
  // $TMPDIR, or /tmp without one.
  explicit SpilledText(std::size_t memory_bound = std::size_t{1} << 18);

  void append(std::string_view bytes);
  // Writes the text to `output` in order and empties it.
  void write_to(TextSink &output);
  bool empty() const { return held_.empty() && spilled_ == 0; }

 private:
  void spill();

  std::size_t memory_bound_;
  std::string held_;
  FileDescriptor file_;
  std::int64_t spilled_ = 0;  // bytes in the file, before those held
};

}  // namespace quillmar
