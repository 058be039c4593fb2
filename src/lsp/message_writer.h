// Writes the protocol's messages, each behind its Content-Length header.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillmar::lsp {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A message's JSON text, framed.
  virtual void send_text(std::string_view body) = 0;
  void send(const nlohmann::json& message) { send_text(message_text(message)); }

  // The JSON text of a message. Text that is not valid UTF-8 (a document's
  // bytes can be anything) is sent with U+FFFD in place of the bad bytes
  // rather than failing the message.
  static std::string message_text(const nlohmann::json& message);
};

// Onto a file descriptor, whole; a failed write raises a Failure.
class MessageWriter : public MessageSink {
 public:
  explicit MessageWriter(int fd) : fd_(fd) {}
  void send_text(std::string_view body) override;

 private:
  int fd_;
};

}  // namespace quillmar::lsp
