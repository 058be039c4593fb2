// Where the bytes of a layout go, for every front end: a descriptor through
// a buffer, a string, or a replacement file; and the classic steps' lines
// as bytes into any of them.
#pragma once

#include <cstddef>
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
  // `expected` is room made at once for the bytes to come.
  explicit StringOutput(std::size_t expected = 0) { text.reserve(expected); }
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// The classic line steps' lines as bytes, each with `line_end`: CR LF in a
// file, the document's own line end in an editor.
class LinesAsBytes : public LineSink {
 public:
  explicit LinesAsBytes(TextSink& output, std::string_view line_end = "\r\n") : output_(output), line_end_(line_end) {}
  void write_line(std::string_view text) override {
    output_.write(text);
    output_.write(line_end_);
  }

 private:
  TextSink& output_;
  std::string_view line_end_;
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
