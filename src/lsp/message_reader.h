// The framing of the protocol's messages on a byte stream: a header of
// "Name: value" lines, each ended by CR LF, then an empty line, then a body
// of exactly Content-Length bytes. The body is parsed as JSON here.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace quillmar::lsp {

// Where the reader's bytes come from: standard input, or a string in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `data`; 0 only at the end of the stream.
  virtual std::size_t read(char* data, std::size_t size) = 0;
  // Whether a read would find something (or the end) without waiting; a
  // source that cannot tell says no.
  virtual bool ready() { return false; }
};

class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(int fd) : fd_(fd) {}
  // Retries after a signal; a failed read is taken as the end of the stream.
  std::size_t read(char* data, std::size_t size) override;
  bool ready() override;

 private:
  int fd_;
};

class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* data, std::size_t size) override;
  bool ready() override { return position_ < bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

enum class ReadOutcome {
  message,    // `body` holds the parsed JSON value
  malformed,  // a header or a body that could not be read; the stream goes on after it
  end,        // the stream ended (a message cut short by the end counts as the end)
};

struct ReadMessage {
  ReadOutcome outcome = ReadOutcome::end;
  nlohmann::json body;
  std::string problem;  // what was malformed, for the error's message
};

// Longest header the reader holds, and largest body it accepts. A header
// longer than the limit is skipped to its end, a larger body is skipped
// byte by byte: neither is ever held.
inline constexpr std::size_t header_limit = 64 * 1024;
inline constexpr std::size_t body_limit = std::size_t{1} << 30;

class MessageReader {
 public:
  explicit MessageReader(ByteSource& source) : source_(source) {}

  ReadMessage next();
  // Whether more of the client's messages have come in already: read but
  // not taken yet, or waiting in the stream.
  bool more_waiting();

 private:
  // The next byte, or -1 at the end of the stream.
  int next_byte();
  bool fill();
  // Reads the header up to and with its empty line into `header`; false at
  // the end of the stream. A header over the limit is skipped and left empty.
  bool read_header(std::string& header, bool& too_long);
  // `size` bytes of the body; false when the stream ends first.
  bool read_body(std::string& body, std::size_t size);
  bool skip(std::size_t size);

  ByteSource& source_;
  std::string buffer_;
  std::size_t position_ = 0;
};

}  // namespace quillmar::lsp
