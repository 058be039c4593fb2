#include "lsp/json_rpc.h"

namespace quillmar::lsp {

using nlohmann::json;

Incoming classify(json& message) {
  Incoming incoming;
  if (!message.is_object()) return incoming;
  const auto version = message.find("jsonrpc");
  if (version == message.end() || *version != "2.0") return incoming;
  const auto id = message.find("id");
  if (id != message.end()) {
    // An id is a number or a string; null only in answers to broken messages.
    if (!id->is_number_integer() && !id->is_string() && !id->is_null()) return incoming;
    incoming.id = *id;
  }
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
  if (params != message.end()) {
    if (!params->is_object() && !params->is_array()) return incoming;
    incoming.params = &*params;
  }
  incoming.kind = id != message.end() ? MessageKind::request : MessageKind::notification;
  return incoming;
}

json response_message(const json& id, Reply reply) {
  if (reply.failed) return error_message(id, reply.code, reply.message);
  return json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(reply.result)}};
}

json error_message(const json& id, ErrorCode code, std::string_view message) {
  return json{{"jsonrpc", "2.0"},
              {"id", id},
              {"error", {{"code", static_cast<int>(code)}, {"message", std::string(message)}}}};
}

json notification_message(std::string_view method, json params) {
  return json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

}  // namespace quillmar::lsp
