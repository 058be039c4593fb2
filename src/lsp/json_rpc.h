// JSON-RPC 2.0 as the protocol uses it: what kind of message arrived, and
// the shapes of the replies.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quillmar::lsp {

enum class ErrorCode : int {
  parse_error = -32700,
  invalid_request = -32600,
  method_not_found = -32601,
  invalid_params = -32602,
  internal_error = -32603,
  server_not_initialized = -32002,
  request_failed = -32803,
};

enum class MessageKind {
  request,       // method and id: answered
  notification,  // method, no id: never answered
  response,      // id with result or error: a client's answer, not looked at
  invalid,       // none of these: answered with InvalidRequest
};

struct Incoming {
  MessageKind kind = MessageKind::invalid;
  nlohmann::json id;  // null when there is none
  std::string method;
  nlohmann::json* params = nullptr;  // into the message; null when absent
};

// Reads the envelope of `message`, which must outlive the result.
Incoming classify(nlohmann::json& message);

// A handler's answer to a request: a result, or an error.
// A large result may come as its JSON text already, which takes far less
// memory than the JSON value would.
struct Reply {
  nlohmann::json result;
  std::string result_text;  // used when not empty
  bool failed = false;
  ErrorCode code = ErrorCode::internal_error;
  std::string message;

  static Reply success(nlohmann::json result) { return Reply{std::move(result), {}, false, {}, {}}; }
  static Reply success_text(std::string result_text) { return Reply{nullptr, std::move(result_text), false, {}, {}}; }
  static Reply error(ErrorCode code, std::string message) { return Reply{nullptr, {}, true, code, std::move(message)}; }
};

// The JSON text of the response to the request `id`.
std::string response_text(const nlohmann::json& id, Reply reply);
nlohmann::json error_message(const nlohmann::json& id, ErrorCode code, std::string_view message);
nlohmann::json notification_message(std::string_view method, nlohmann::json params);

}  // namespace quillmar::lsp
