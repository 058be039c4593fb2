// Writes the protocol's messages, each behind its Content-Length header.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace quillmar::lsp {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void send(const nlohmann::json& message) = 0;
};

// The framed bytes of one message.
std::string framed_message(const nlohmann::json& message);

// Onto a file descriptor, whole; a failed write raises a Failure.
class MessageWriter : public MessageSink {
 public:
  explicit MessageWriter(int fd) : fd_(fd) {}
  void send(const nlohmann::json& message) override;

 private:
  int fd_;
};

}  // namespace quillmar::lsp
