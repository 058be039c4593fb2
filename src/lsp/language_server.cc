/*
 * Runs the language server's side of a conversation: reads messages, keeps the open documents
 * current, and answers with edits and diagnostics. take passes a parsed message to handle, which
 * lets the lifecycle decide whether it may run, then calls answer for a request or notice for a
 * notification. Changes only mark a URI in changed_; its diagnostics go out later, when the input
 * pauses, the document closes or the client asks for shutdown. The encoding chosen in initialize
 * is shared with the document store, since positions coming in and going out must count the same
 * units.
 */
#include "lsp/language_server.h"

#include <algorithm>
#include <cstdint>

#include "failure/failure.h"
#include "files/error_text.h"
#include "layout/text_lines.h"
#include "lsp/document_formatting.h"
#include "lsp/json_string.h"
#include "lsp/line_edits.h"
#include "modern/byte_search.h"
#include "platform/paths.h"
#include "platform/process_events.h"

namespace quillmar::lsp {

using nlohmann::json;

namespace {

constexpr int text_document_sync_incremental = 2;
constexpr int severity_warning = 2;

// Params that do not have the members a method needs. The library's own
// errors of access (json::exception) are read the same way.
json& member(json& object, const char* name) { return object.at(name); }
const json& member(const json& object, const char* name) { return object.at(name); }

// The reference points into params and lasts no longer than they do. A missing member or a URI
// that is not a string throws a json::exception, which handle turns into invalid_params and notice
// drops.
const std::string& uri_of(const json& params) {
  return member(member(params, "textDocument"), "uri").get_ref<const std::string&>();
}

Position position_of(const json& position) {
  const std::int64_t line = member(position, "line").get<std::int64_t>();
  const std::int64_t character = member(position, "character").get<std::int64_t>();
  // Thrown as the library's own kind of exception, so that the handlers for missing members catch
  // this too.
  if (line < 0 || character < 0) throw json::other_error::create(501, "negative position", &position);
  return Position{line, character};
}

// The views point into the strings of list, which must outlive them. Entries that are not strings
// are skipped, and anything but an array gives no names.
std::vector<std::string_view> names_in(const json& list) {
  std::vector<std::string_view> names;
  if (!list.is_array()) return names;
  for (const json& name : list) {
    if (name.is_string()) names.push_back(name.get_ref<const std::string&>());
  }
  return names;
}

// For optional members, where member would throw: null as soon as a step is missing or its parent
// is not an object. The result points into object.
const json* find_path(const json& object, std::initializer_list<const char*> names) {
  const json* at = &object;
  for (const char* name : names) {
    if (!at->is_object()) return nullptr;
    const auto found = at->find(name);
    if (found == at->end()) return nullptr;
    at = &*found;
  }
  return at;
}

json position_json(std::int64_t line, std::int64_t character) { return json{{"line", line}, {"character", character}}; }

}  // namespace

void LanguageServer::take(ReadMessage message) {
  switch (message.outcome) {
    case ReadOutcome::message: handle(message.body); return;
    case ReadOutcome::malformed: client_.send(error_message(nullptr, ErrorCode::parse_error, message.problem)); return;
    case ReadOutcome::end: return;
  }
}

void LanguageServer::handle(json& message) {
  const Incoming incoming = classify(message);
  switch (incoming.kind) {
    case MessageKind::invalid:
      client_.send(error_message(incoming.id, ErrorCode::invalid_request, "not a JSON-RPC 2.0 request"));
      return;
    case MessageKind::response: return;
    case MessageKind::notification:
      // A notification that the lifecycle does not accept is dropped silently, since the protocol
      // allows no answer to it.
      if (lifecycle_.accepts_notification(incoming.method)) notice(incoming.method, incoming.params);
      return;
    case MessageKind::request: break;
  }
  // The lifecycle is asked before the method is looked up, so an unknown method sent too early
  // gets the lifecycle's error, not method_not_found.
  if (const std::optional<ErrorCode> refused = lifecycle_.refuse_request(incoming.method)) {
    const char* why = *refused == ErrorCode::server_not_initialized ? "the server is not initialized yet"
                      : lifecycle_.state() == ServerState::running  ? "the server is initialized already"
                                                                    : "the server is shut down";
    client_.send(error_message(incoming.id, *refused, why));
    return;
  }
  // Errors thrown while answering become error replies, so one bad request does not end the
  // server. The sending below lies outside the try: a Failure thrown there goes up to
  // serve_language_client, which ends with status 1.
  Reply reply = [&] {
    try {
      return answer(incoming.method, incoming.params);
    } catch (const json::exception& error) {
      return Reply::error(ErrorCode::invalid_params, error.what());
    } catch (const Failure& failure) {
      return Reply::error(ErrorCode::request_failed, error_text(failure.code()));
    }
  }();
  client_.send_text(response_text(incoming.id, std::move(reply)));
}

Reply LanguageServer::answer(const std::string& method, json* params) {
  // Absent params are read as an empty object, so a handler that needs a member fails with
  // invalid_params instead of following a null pointer.
  static const json no_params = json::object();
  const json& given = params != nullptr ? *params : no_params;
  if (method == "initialize") return initialize(given);
  if (method == "shutdown") {
    // Sent before the state changes, so the diagnostics of the last changes reach the client ahead
    // of the answer to shutdown.
    publish_waiting_diagnostics();
    lifecycle_.shut_down();
    return Reply::success(nullptr);
  }
  if (method == "textDocument/formatting") return formatting(given);
  if (method == "textDocument/rangeFormatting") return range_formatting(given);
  if (method == "textDocument/onTypeFormatting") return on_type_formatting(given);
  return Reply::error(ErrorCode::method_not_found, "no method " + method);
}

void LanguageServer::notice(const std::string& method, json* params) {
  // Handled before the check of params, as exit comes without them.
  if (method == "exit") {
    lifecycle_.exited();
    return;
  }
  if (params == nullptr) return;
  // A notification has no answer: one whose params are broken is dropped.
  try {
    if (method == "textDocument/didOpen") did_open(*params);
    if (method == "textDocument/didChange") did_change(*params);
    if (method == "textDocument/didClose") did_close(*params);
    if (method == "workspace/didChangeConfiguration") {
      if (const json* settings = find_path(*params, {"settings"})) client_settings_ = settings_from_json(*settings);
    }
  } catch (const json::exception&) {
  }
}

Reply LanguageServer::initialize(const json& params) {
  std::vector<std::string_view> offered;
  if (const json* encodings = find_path(params, {"capabilities", "general", "positionEncodings"})) {
    offered = names_in(*encodings);
  }
  // Clients from before the protocol named encodings offer them under
  // offsetEncoding, and read the choice from the result's offsetEncoding.
  const json* legacy = find_path(params, {"capabilities", "offsetEncoding"});
  // The older member counts only when the newer one offered no names. Its mere presence still adds
  // offsetEncoding to the result below.
  if (legacy != nullptr && offered.empty()) offered = names_in(*legacy);
  encoding_ = choose_encoding(offered);
  // The store must switch before the first document arrives, because it turns the ranges of
  // changes into byte offsets with this encoding.
  documents_.set_encoding(encoding_);
  if (const json* options = find_path(params, {"initializationOptions"})) {
    client_settings_ = settings_from_json(*options);
  }
  lifecycle_.initialized();

  json result = {
      {"capabilities",
       {{"positionEncoding", encoding_name(encoding_)},
        {"textDocumentSync", {{"openClose", true}, {"change", text_document_sync_incremental}}},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
        {"documentOnTypeFormattingProvider", {{"firstTriggerCharacter", "\n"}}}}},
      {"serverInfo", {{"name", "quillmar"}, {"version", "2.1"}}},
  };
  if (legacy != nullptr) result["offsetEncoding"] = encoding_name(encoding_);
  return Reply::success(std::move(result));
}

// Put together anew at each call, so a change of the client's configuration takes effect at the
// next request without touching the open documents.
Settings LanguageServer::settings_of(const std::string& uri, const FormattingOptions& formatting) const {
  return document_settings(client_settings_, settings_source_.settings_for(platform::path_of_file_uri(uri)),
                           formatting);
}

std::string LanguageServer::text_edits(std::string_view text, const std::vector<LineEdit>& edits) const {
  // Every edit starts and ends at a line's start, except at the end of a
  // last line without a line end, which is its last character: only that
  // line is looked at, and the lines counted only when an edit reaches it.
  const bool ends_line = text.empty() || text.back() == '\n' || text.back() == '\r';
  const std::size_t last_end = text.find_last_of("\r\n");
  const std::size_t last_start = last_end == std::string_view::npos ? 0 : last_end + 1;
  std::int64_t count = -1;
  // Runs only inside the loop over the edits, so edits.back() exists. It compares the line, not
  // which end of the edit it is: an insertion after an unended last line has both its start and
  // its end moved to that line's last character.
  const auto position = [&](std::string& out, std::int64_t line) {
    std::int64_t character = 0;
    if (!ends_line && edits.back().end_line == line) {
      // Counted at most once for all the edits, as this walks the whole text.
      if (count < 0) count = static_cast<std::int64_t>(line_starts(text).size());
      if (line >= count) {
        line = count - 1;
        character = code_units(text.substr(last_start), encoding_);
      }
    }
    out += R"({"line":)" + std::to_string(line) + R"(,"character":)" + std::to_string(character) + "}";
  };
  // Written as text, edit by edit: a large document can have very many.
  std::string result = "[";
  for (const LineEdit& edit : edits) {
    if (result.size() > 1) result += ',';
    result += R"({"range":{"start":)";
    position(result, edit.first_line);
    result += R"(,"end":)";
    position(result, edit.end_line);
    result += R"(},"newText":)";
    append_json_string(result, edit.text);
    result += '}';
  }
  result += ']';
  return result;
}

Reply LanguageServer::formatting(const json& params) {
  const std::string& uri = uri_of(params);
  const Document* document = documents_.find(uri);
  if (document == nullptr) return Reply::error(ErrorCode::invalid_params, "the document is not open: " + uri);
  const FormattingOptions options = formatting_options_from_json(find_path(params, {"options"}));
  return Reply::success_text(text_edits(document->text, formatting_edits(document->text, settings_of(uri, options))));
}

Reply LanguageServer::range_formatting(const json& params) {
  const std::string& uri = uri_of(params);
  const Document* document = documents_.find(uri);
  if (document == nullptr) return Reply::error(ErrorCode::invalid_params, "the document is not open: " + uri);
  const json& range = member(params, "range");
  const Position start = position_of(member(range, "start"));
  const Position end = position_of(member(range, "end"));
  // A range that ends at the start of a line does not take that line in.
  const std::int64_t last_line = end.character == 0 && end.line > start.line ? end.line - 1 : end.line;
  const FormattingOptions options = formatting_options_from_json(find_path(params, {"options"}));
  std::vector<LineEdit> edits;
  if (!range_formatting_edits(document->text, start.line, last_line, settings_of(uri, options), edits)) {
    return Reply::error(ErrorCode::request_failed,
                        "this range cannot be laid out on its own; format the whole document");
  }
  return Reply::success_text(text_edits(document->text, edits));
}

// Answers Enter with up to two groups of edits: the layout of the line just ended and the
// indentation of the new one. Another trigger character, or a line that enter_edits declines, gets
// an empty list rather than an error, as the user is only typing.
Reply LanguageServer::on_type_formatting(const json& params) {
  const std::string& uri = uri_of(params);
  const Document* document = documents_.find(uri);
  if (document == nullptr) return Reply::error(ErrorCode::invalid_params, "the document is not open: " + uri);
  if (member(params, "ch") != "\n") return Reply::success(json::array());
  const Position position = position_of(member(params, "position"));
  const FormattingOptions options = formatting_options_from_json(find_path(params, {"options"}));
  EnterEdits edits;
  if (!enter_edits(document->text, position.line, settings_of(uri, options), edits)) {
    return Reply::success(json::array());
  }
  std::string result = text_edits(document->text, edits.ended_line);
  if (edits.indentation) {
    // The blanks are ASCII: as many code units as bytes in any encoding.
    const json indent = {
        {"range", {{"start", position_json(position.line, 0)}, {"end", position_json(position.line, edits.blanks)}}},
        {"newText", *edits.indentation}};
    // Goes in just before the closing bracket. "[]" has size 2 and needs no comma; anything longer
    // already holds an edit. The indentation comes last because its line lies below the ended one,
    // which keeps the array in document order.
    result.insert(result.size() - 1, (result.size() > 2 ? "," : "") + MessageSink::message_text(indent));
  }
  return Reply::success_text(std::move(result));
}

// Takes params as non-const so that the text can be moved out of them; the message's text is not
// to be read again afterwards.
void LanguageServer::did_open(json& params) {
  json& item = member(params, "textDocument");
  const std::string uri = member(item, "uri").get<std::string>();
  const std::int64_t version = item.value("version", std::int64_t{0});
  // The text is moved, never copied: a document may be large.
  documents_.open(uri, std::move(member(item, "text").get_ref<std::string&>()), version);
  // The diagnostics are published right below, so a mark left from before would only send them a
  // second time.
  changed_.erase(uri);
  publish_diagnostics(uri);
}

void LanguageServer::did_change(json& params) {
  const json& item = member(params, "textDocument");
  const std::string uri = member(item, "uri").get<std::string>();
  const std::int64_t version = item.value("version", std::int64_t{0});
  // The changes apply one after another: the range of the second counts lines in the text that the
  // first has already changed, so their order must be kept. A change without a range leaves start
  // and end unset, which replaces the whole text.
  for (json& change : member(params, "contentChanges")) {
    TextChange text_change;
    if (const auto range = change.find("range"); range != change.end()) {
      text_change.start = position_of(member(*range, "start"));
      text_change.end = position_of(member(*range, "end"));
    }
    text_change.text = std::move(member(change, "text").get_ref<std::string&>());
    // False means that the document is not open, so the remaining changes are dropped and nothing
    // is marked for publishing.
    if (!documents_.change(uri, std::move(text_change), version)) return;
  }
  // Only marked here. A run of keystrokes read together then costs one round of diagnostics, not
  // one for each change.
  changed_.insert(uri);
}

void LanguageServer::did_close(const json& params) {
  const std::string& uri = uri_of(params);
  // The last version's diagnostics still go out, then the close clears them.
  if (const auto waiting = changed_.find(uri); waiting != changed_.end()) {
    changed_.erase(waiting);
    // Must come before the close, since publish_diagnostics sends nothing for a document it cannot
    // find.
    publish_diagnostics(uri);
  }
  documents_.close(uri);
  // The client drops what was published for a closed document only when told.
  client_.send(notification_message("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}}));
}

void LanguageServer::publish_waiting_diagnostics() {
  std::set<std::string, std::less<>> changed;
  // Taken out in one step, so changed_ is already empty while the loop runs over its own set.
  changed.swap(changed_);
  for (const std::string& uri : changed) publish_diagnostics(uri);
}

// Sends the whole list for the document, which replaces what the client showed before; an empty
// list therefore clears it. Nothing is sent for a document that is not open.
void LanguageServer::publish_diagnostics(const std::string& uri) {
  Document* document = documents_.find(uri);
  if (document == nullptr) return;
  const std::string_view text = document->text;
  // The diagnostics come in line order: the lines are walked once, up to the
  // last one named, from where the line before left off.
  std::int64_t line_at = 0;
  std::size_t start = 0;
  json diagnostics = json::array();
  for (const Diagnostic& found : document->diagnostics.diagnostics(text)) {
    // Diagnostics count lines from 1 and the protocol from 0; a line of 0 or less is taken as the
    // first.
    const std::int64_t wanted = std::max(std::int64_t{0}, found.line - 1);
    while (line_at < wanted) {
      const std::size_t end = find_line_end(text, start);
      // A diagnostic below the last line is shown on the last line, as the walk stops there.
      if (end == text.size()) break;
      start = line_start_after(text, end);
      ++line_at;
    }
    const std::size_t end = find_line_end(text, start);
    const std::string_view line_bytes = text.substr(start, end - start);
    // Turns a byte count into the client's code units, held within the line. The columns count
    // from 1 with the last one included, so columns 3 to 4 of "éab" are bytes 2 to 4 in UTF-8,
    // which are characters 1 to 3 in UTF-16.
    const auto column = [&](int byte_column) {
      const std::size_t bytes = std::min(line_bytes.size(), static_cast<std::size_t>(std::max(0, byte_column)));
      return code_units(line_bytes.substr(0, bytes), encoding_);
    };
    diagnostics.push_back({{"range",
                            {{"start", position_json(line_at, column(found.first_column - 1))},
                             {"end", position_json(line_at, column(found.last_column))}}},
                           {"severity", severity_warning},
                           {"source", "quillmar"},
                           {"message", found.message}});
  }
  json params = {{"uri", uri}, {"diagnostics", std::move(diagnostics)}};
  // 0 is what didOpen and didChange store when the client sent no version, so it is left out here.
  if (document->version != 0) params["version"] = document->version;
  client_.send(notification_message("textDocument/publishDiagnostics", std::move(params)));
}

// Serves one client until exit, the end of the input or a Failure. Exit and the end of the input
// return the lifecycle's status, a Failure returns 1. The writer and the settings source are
// declared before the server, which uses them, and so outlive it.
int serve_language_client(int input_fd, int output_fd) {
  // A client that goes away shows as a failed write, not a signal.
  platform::ignore_broken_pipe();
  FileByteSource input(input_fd);
  MessageReader reader(input);
  MessageWriter writer(output_fd);
  const EditorConfigSource editorconfig;
  LanguageServer server(writer, editorconfig);
  try {
    while (!server.exited()) {
      // Comes before next, which may wait for input: the diagnostics go out while the client is
      // idle, and are put off while more messages are waiting.
      if (server.diagnostics_waiting() && !reader.more_waiting()) server.publish_waiting_diagnostics();
      ReadMessage message = reader.next();
      if (message.outcome == ReadOutcome::end) break;
      server.take(std::move(message));
    }
  } catch (const Failure&) {
    return 1;
  }
  return server.exit_status();
}

}  // namespace quillmar::lsp
