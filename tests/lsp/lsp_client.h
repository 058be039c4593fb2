// The client's side of the protocol for the tests: framed messages to send,
// the messages the server sent, and text edits applied to a text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::testing {

using nlohmann::json;

std::string framed(const json& message);
std::string request(int id, std::string_view method, json params = json::object());
std::string notification(std::string_view method, json params = json::object());

// initialize (with the encodings offered, none when empty) and initialized.
std::string start_session(const std::vector<std::string>& encodings = {}, json initialization_options = nullptr);
// shutdown (id 999) and exit.
std::string end_session();

std::string open_document(std::string_view uri, std::string_view text, int version = 1);

// The messages in the server's output; a frame that does not parse fails the test.
std::vector<json> messages_in(std::string_view output);

// The response with `id`, or null.
json response_to(const std::vector<json>& messages, int id);
// The params of every publishDiagnostics, in order.
std::vector<json> published_diagnostics(const std::vector<json>& messages);

// `edits` (an array of TextEdit) applied to `text`, with characters counted
// in UTF-16 units or in bytes.
std::string apply_text_edits(std::string text, const json& edits, bool utf8_positions);

}  // namespace quillmar::testing
