/*
 * Gates messages by the current state alone: a refused request gets an error code to answer with,
 * a notification only a yes or no. Neither check changes the state.
 */
#include "lsp/server_lifecycle.h"

namespace quillmar::lsp {

std::optional<ErrorCode> ServerLifecycle::refuse_request(std::string_view method) const {
  switch (state_) {
    case ServerState::uninitialized:
      if (method == "initialize") return std::nullopt;
      return ErrorCode::server_not_initialized;
    case ServerState::running:
      if (method == "initialize") return ErrorCode::invalid_request;
      return std::nullopt;
    case ServerState::shut_down:
    case ServerState::exited: return ErrorCode::invalid_request;
  }
  // Reached only if state_ holds none of the named values.
  return ErrorCode::invalid_request;
}

bool ServerLifecycle::accepts_notification(std::string_view method) const {
  if (method == "exit") return true;
  return state_ == ServerState::running;
}

}  // namespace quillmar::lsp
