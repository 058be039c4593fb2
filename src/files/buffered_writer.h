// Bytes written to a descriptor in large pieces, for outputs that nobody
// reads before they are complete (a replacement file, standard output of the
// formatter). What is held goes out at flush.
#pragma once

#include <string>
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
  std::string buffer_;
};

}  // namespace quillmar
