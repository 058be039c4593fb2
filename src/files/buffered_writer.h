// Bytes written to a descriptor in large pieces, for outputs that nobody
// reads before they are complete (a replacement file, standard output of the
// formatter). What is held goes out at flush.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "text/text_sink.h"

namespace quillmar {

class BufferedWriter final : public TextSink {
 public:
  explicit BufferedWriter(int fd);
  void write(std::string_view bytes) override;
  void flush();

 private:
  int fd_;
  // A plain block, not a string: the classic steps write each line as two
  // pieces, so the copy of a few bytes is all a write should cost.
  std::unique_ptr<char[]> buffer_;
  std::size_t held_ = 0;
};

}  // namespace quillmar
