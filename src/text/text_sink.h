// Where laid-out bytes go, for both layouts and every front end: a file, a
// descriptor through a buffer, a comparison, or a string. Header only, so
// that the modern layout, which links nothing, can write to the same sinks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmar {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Keeps every byte written, in `text`.
class StringSink : public TextSink {
 public:
  // `expected` is room made at once for the bytes to come.
  explicit StringSink(std::size_t expected = 0) { text.reserve(expected); }
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace quillmar
