/*
 * Serializes messages to JSON text and writes each to the descriptor as a header giving the body's
 * length in bytes, then the body.
 */
#include "lsp/message_writer.h"

#include "files/text_file.h"

namespace quillmar::lsp {

std::string MessageSink::message_text(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void MessageWriter::send_text(std::string_view body) {
  const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  write_fully(fd_, header.data(), header.size());
  write_fully(fd_, body.data(), body.size());
}

}  // namespace quillmar::lsp
