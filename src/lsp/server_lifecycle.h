// The states of a server's life: waiting for initialize, serving, shut down
// (waiting for exit), exited. Decides, before any handler runs, whether a
// message may be handled, and gives the exit status.
#pragma once

#include <optional>
#include <string_view>

#include "lsp/json_rpc.h"

namespace quillmar::lsp {

enum class ServerState { uninitialized, running, shut_down, exited };

class ServerLifecycle {
 public:
  ServerState state() const { return state_; }

  // The error a request gets in the current state, or none when it may be
  // handled. Before initialize only initialize is served; after shutdown
  // nothing is; a second initialize is refused.
  std::optional<ErrorCode> refuse_request(std::string_view method) const;
  // Whether a notification is handled: only exit before initialize and
  // after shutdown.
  bool accepts_notification(std::string_view method) const;

  void initialized() { state_ = ServerState::running; }
  void shut_down() { state_ = ServerState::shut_down; }
  void exited() {
    shut_down_before_exit_ = state_ == ServerState::shut_down;
    state_ = ServerState::exited;
  }

  // 0 after shutdown then exit, 1 after an exit without shutdown or the end
  // of the input without exit.
  int exit_status() const { return state_ == ServerState::exited && shut_down_before_exit_ ? 0 : 1; }

 private:
  ServerState state_ = ServerState::uninitialized;
  bool shut_down_before_exit_ = false;
};

}  // namespace quillmar::lsp
