// Where the bytes of a layout go on the command line: a descriptor through
// a buffer, a string, or a line sink's lines as bytes.
#pragma once

#include <string>
#include <string_view>

#include "files/buffered_writer.h"
#include "files/line_sink.h"
#include "files/replacement_file.h"
#include "modern/modern_layout.h"

namespace quillmar {

// Writes to a descriptor in large pieces; what is held goes out at flush.
class BufferedOutput : public TextSink {
 public:
  explicit BufferedOutput(int fd) : writer_(fd) {}
  void write(std::string_view bytes) override { writer_.write(bytes); }
  void flush() { writer_.flush(); }

 private:
  BufferedWriter writer_;
};

class StringOutput : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The classic line steps' lines, each with its CR LF, as bytes.
class LinesAsBytes : public LineSink {
 public:
  explicit LinesAsBytes(TextSink& output) : output_(output) {}
  void write_line(std::string_view text) override {
    output_.write(text);
    output_.write("\r\n");
  }

 private:
  TextSink& output_;
};

// Bytes into a replacement file, as they are.
class ReplacementBytes : public TextSink {
 public:
  explicit ReplacementBytes(ReplacementFile& file) : file_(file) {}
  void write(std::string_view bytes) override { file_.write(bytes); }

 private:
  ReplacementFile& file_;
};

}  // namespace quillmar
