#include "lsp/message_writer.h"

#include "files/text_file.h"

namespace quillmar::lsp {

namespace {

// Text that is not valid UTF-8 (a document's bytes can be anything) is sent
// with U+FFFD in place of the bad bytes rather than failing the message.
std::string body_of(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string framed_message(const nlohmann::json& message) {
  const std::string body = body_of(message);
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void MessageWriter::send(const nlohmann::json& message) {
  const std::string body = body_of(message);
  const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  write_fully(fd_, header.data(), header.size());
  write_fully(fd_, body.data(), body.size());
}

}  // namespace quillmar::lsp
