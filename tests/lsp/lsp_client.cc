/*
 * Plays the client's side of a language server session as plain strings. The builders frame
 * JSON-RPC messages that a test joins into one input, with start_session first and end_session
 * last. The server's whole output is then cut back into messages, from which responses are picked
 * by id and diagnostics by method. Text edits in a response can be applied to the original text,
 * with positions counted independently of the server.
 */
#include "lsp/lsp_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>

namespace quillmar::testing {

std::string framed(const json& message) {
  // The length in the header is that of the dumped body in bytes, not characters. dump throws on a
  // string that is not valid UTF-8, so document texts must be valid.
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Ids 1 and 999 are taken by start_session and end_session; another request using them could not
// be told apart in response_to.
std::string request(int id, std::string_view method, json params) {
  return framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
}

std::string notification(std::string_view method, json params) {
  return framed({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

std::string start_session(const std::vector<std::string>& encodings, json initialization_options) {
  json capabilities = json::object();
  // Without encodings the capability is left out altogether, not sent as an empty list, so the
  // server has to fall back on its default.
  if (!encodings.empty()) capabilities["general"]["positionEncodings"] = encodings;
  json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", capabilities}};
  if (!initialization_options.is_null()) params["initializationOptions"] = initialization_options;
  return request(1, "initialize", params) + notification("initialized");
}

std::string end_session() { return request(999, "shutdown", nullptr) + notification("exit", nullptr); }

std::string open_document(std::string_view uri, std::string_view text, int version) {
  return notification(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "basic"}, {"version", version}, {"text", text}}}});
}

std::vector<json> messages_in(std::string_view output) {
  std::vector<json> messages;
  while (!output.empty()) {
    const std::size_t header_end = output.find("\r\n\r\n");
    const std::string_view prefix = "Content-Length: ";
    // Content-Length must be the first header. Output that does not start with it ends the reading
    // with a test failure, and the messages read so far are still returned.
    if (header_end == std::string_view::npos || output.substr(0, prefix.size()) != prefix) {
      ADD_FAILURE() << "no header at: " << output.substr(0, 80);
      break;
    }
    std::size_t length = 0;
    std::from_chars(output.data() + prefix.size(), output.data() + header_end, length);
    const std::string_view body = output.substr(header_end + 4, length);
    messages.push_back(json::parse(body));
    // For "Content-Length: 2" the blank line is found at 17, the body starts at 21, and 23 bytes
    // are dropped. The minimum keeps a length larger than the output from running past its end.
    output.remove_prefix(std::min(output.size(), header_end + 4 + length));
  }
  return messages;
}

json response_to(const std::vector<json>& messages, int id) {
  for (const json& message : messages) {
    // A request sent by the server has an id of its own that may equal this one; only its method
    // tells it from a response.
    if (message.contains("id") && message["id"] == id && !message.contains("method")) return message;
  }
  return nullptr;
}

std::vector<json> published_diagnostics(const std::vector<json>& messages) {
  std::vector<json> found;
  for (const json& message : messages) {
    if (message.value("method", "") == "textDocument/publishDiagnostics") found.push_back(message["params"]);
  }
  return found;
}

namespace {

// The byte offset of a position, counted here apart from the server's code.
std::size_t offset_of(const std::string& text, const std::vector<std::size_t>& starts, const json& position,
                      bool utf8_positions) {
  const std::size_t line = position["line"];
  if (line >= starts.size()) return text.size();
  std::size_t at = starts[line];
  long units = position["character"];
  // A column past the end of the line stops at the line end. In UTF-16 a four-byte character uses
  // two units: column 3 after such a character and é gives byte 6.
  while (units > 0 && at < text.size() && text[at] != '\r' && text[at] != '\n') {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    units -= utf8_positions ? static_cast<long>(length) : (length == 4 ? 2 : 1);
    at += length;
  }
  return at;
}

}  // namespace

std::string apply_text_edits(std::string text, const json& edits, bool utf8_positions) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR before an LF starts no line, as the LF will: "a\r\nb\rc" has starts 0, 3 and 5.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) starts.push_back(i + 1);
  }
  // The edits do not overlap: each is applied over the original text, in
  // the order of their positions.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const json& edit : edits) {
    ranges.emplace_back(offset_of(text, starts, edit["range"]["start"], utf8_positions),
                        offset_of(text, starts, edit["range"]["end"], utf8_positions));
  }
  std::string result;
  std::size_t next = 0;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(next, ranges[i].first) << "edits overlap or are out of order";
    // EXPECT_LE does not stop the function, and the unsigned subtraction below would wrap around,
    // so the text is returned unedited.
    if (next > ranges[i].first) return text;
    result.append(text, next, ranges[i].first - next);
    result += edits[i]["newText"].get<std::string>();
    next = ranges[i].second;
  }
  result.append(text, next, std::string::npos);
  return result;
}

}  // namespace quillmar::testing
