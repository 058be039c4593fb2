/*
 * Sorts an incoming JSON value into request, notification, response or invalid, and builds the
 * texts and values that go back. classify copies the id and method but leaves the params in the
 * message, to which its result points. response_text turns a handler's Reply into the final text,
 * while the two message builders return JSON values for the caller to send.
 */
#include "lsp/json_rpc.h"

namespace quillmar::lsp {

using nlohmann::json;

Incoming classify(json& message) {
  Incoming incoming;
  if (!message.is_object()) return incoming;
  const auto id = message.find("id");
  if (id != message.end()) {
    // An id is a number or a string; null only in answers to broken messages.
    if (!id->is_number_integer() && !id->is_string() && !id->is_null()) return incoming;
    // Kept before the other checks, so that the answer to a message found invalid further on can
    // still carry its id.
    incoming.id = *id;
  }
  const auto version = message.find("jsonrpc");
  if (version == message.end() || *version != "2.0") return incoming;
  const auto method = message.find("method");
  if (method == message.end()) {
    if (id != message.end() && (message.contains("result") || message.contains("error"))) {
      incoming.kind = MessageKind::response;
    }
    return incoming;
  }
  if (!method->is_string() || (id != message.end() && id->is_null())) return incoming;
  incoming.method = method->get<std::string>();
  const auto params = message.find("params");
  // Params of null are taken as none: some clients send them so.
  if (params != message.end() && !params->is_null()) {
    if (!params->is_object() && !params->is_array()) return incoming;
    incoming.params = &*params;
  }
  // The kind stays invalid until this point, so each early return above, except the response's,
  // reports a broken message.
  incoming.kind = id != message.end() ? MessageKind::request : MessageKind::notification;
  return incoming;
}

std::string response_text(const json& id, Reply reply) {
  // Bytes that are not UTF-8 are replaced; the library's default handler would throw here instead.
  const auto text = [](const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); };
  if (reply.failed) return text(error_message(id, reply.code, reply.message));
  if (reply.result_text.empty()) return text(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(reply.result)}});
  // The result's text becomes the message's in place, never copied whole.
  std::string body = std::move(reply.result_text);
  // For id 7 and the result text [] the body becomes {"jsonrpc":"2.0","id":7,"result":[]}.
  body.insert(0, R"({"jsonrpc":"2.0","id":)" + text(id) + R"(,"result":)");
  body += '}';
  return body;
}

json error_message(const json& id, ErrorCode code, std::string_view message) {
  return json{
      {"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", static_cast<int>(code)}, {"message", std::string(message)}}}};
}

json notification_message(std::string_view method, json params) {
  return json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

}  // namespace quillmar::lsp
