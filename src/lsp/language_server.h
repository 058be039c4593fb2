// The language server: the protocol's lifecycle, the open documents, their
// formatting and their structure diagnostics. It reads framed messages and
// answers them; it never writes a file.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "lsp/document_settings.h"
#include "lsp/document_store.h"
#include "lsp/json_rpc.h"
#include "lsp/line_edits.h"
#include "lsp/message_reader.h"
#include "lsp/message_writer.h"
#include "lsp/position_encoding.h"
#include "lsp/server_lifecycle.h"

namespace quillmar::lsp {

class LanguageServer {
 public:
  LanguageServer(MessageSink& client, const SettingsSource& settings_source)
      : client_(client), settings_source_(settings_source) {}

  // One outcome of the reader: a message is handled, a malformed one is
  // answered with a parse error.
  void take(ReadMessage message);
  void handle(nlohmann::json& message);

  // The diagnostics of changed documents are worked out only when no more
  // messages are waiting: a later change of the same document makes them
  // stale before they are done, and a request never waits behind them.
  bool diagnostics_waiting() const { return !changed_.empty(); }
  void publish_waiting_diagnostics();

  bool exited() const { return lifecycle_.state() == ServerState::exited; }
  int exit_status() const { return lifecycle_.exit_status(); }
  PositionEncoding encoding() const { return encoding_; }

 private:
  Reply answer(const std::string& method, nlohmann::json* params);
  void notice(const std::string& method, nlohmann::json* params);

  Reply initialize(const nlohmann::json& params);
  Reply formatting(const nlohmann::json& params);
  Reply range_formatting(const nlohmann::json& params);
  // On Enter: the line just ended laid out, and the new line's indentation.
  Reply on_type_formatting(const nlohmann::json& params);
  void did_open(nlohmann::json& params);
  void did_change(nlohmann::json& params);
  void did_close(const nlohmann::json& params);
  void publish_diagnostics(const std::string& uri);

  Settings settings_of(const std::string& uri, const FormattingOptions& formatting) const;
  std::string text_edits(std::string_view text, const std::vector<LineEdit>& edits) const;

  MessageSink& client_;
  const SettingsSource& settings_source_;
  ServerLifecycle lifecycle_;
  PositionEncoding encoding_ = PositionEncoding::utf16;
  DocumentStore documents_;
  StyleChoices client_settings_;
  std::set<std::string, std::less<>> changed_;  // documents whose diagnostics wait
};

// Serves the client on `input_fd` and `output_fd` until exit or the end of
// the input; returns the exit status.
int serve_language_client(int input_fd, int output_fd);

}  // namespace quillmar::lsp
