// The server run as a child process, talked to through its standard input
// and output: framing, the errors, the lifecycle and its exit statuses,
// formatting, range formatting and the position encodings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/line_edits.h"
#include "lsp/lsp_client.h"
#include "modern/modern_layout.h"
#include "platform/paths.h"
#include "support/sanitized_build.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

// The first four codes are JSON-RPC's own and the last is the Language Server Protocol's. None is
// 0, which leaves 0 free to stand for a result in Answer.
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int not_initialized = -32002;

// No test writes a file for this URI; the server gets the text from the didOpen message that
// open_document makes.
const std::string uri = "file:///project/prog.bas";

// A session is one string built before the server starts, and its output is parsed after the
// server has ended. The order in which the pieces are joined is therefore the order in which the
// server sees the messages.
class LanguageServerProtocol : public ScratchRun {
 protected:
  ProgramResult run_server(const std::string& input) const { return quillmar({"--lsp"}, input); }
};

// One answer the client should get: its id (null for a message the server
// could not read) and its error code, 0 for a result.
struct Answer {
  // Held as json because an id may be a number, a string such as "seven", or null.
  json id;
  int error = 0;
};

// One whole session and what must come of it: the exit status and the responses. Notifications
// from the server are not listed here, as the loop leaves them out before comparing.
struct ProtocolCase {
  const char* name;
  std::string input;
  int exit_status;
  std::vector<Answer> answers;  // every response, in order
};

TEST_F(LanguageServerProtocol, FramingErrorsAndLifecycle) {
  // Sent by hand under a lower-case header name instead of through request(), so its length is
  // taken from size(). Its id 5 is the one the answer must carry.
  const std::string body = R"({"jsonrpc":"2.0","id":5,"method":"shutdown"})";
  // The status is 0 where a shutdown was accepted and an exit followed. An exit alone gives 1, and
  // so does a shutdown after which the input just ends. A shutdown sent before initialize is
  // refused and does not count, but the session can still start afterwards. Errors in between,
  // even unreadable frames, do not change the status.
  const ProtocolCase cases[] = {
      {"shutdown then exit", start_session() + end_session(), 0, {{1}, {999}}},
      {"exit without shutdown", start_session() + notification("exit"), 1, {{1}}},
      {"input ends without exit", start_session(), 1, {{1}}},
      {"input ends after shutdown", start_session() + request(2, "shutdown"), 1, {{1}, {2}}},
      {"exit before initialize", notification("exit"), 1, {}},
      {"requests before initialize",
       request(3, "textDocument/formatting") + request(4, "shutdown") + start_session() + end_session(),
       0,
       {{3, not_initialized}, {4, not_initialized}, {1}, {999}}},
      {"notifications before initialize are dropped",
       open_document(uri, "NEXT\n") + start_session() + end_session(),
       0,
       {{1}, {999}}},
      {"requests after shutdown",
       start_session() + request(2, "shutdown") + request(3, "shutdown") + request(4, "textDocument/formatting") +
           notification("exit"),
       0,
       {{1}, {2}, {3, invalid_request}, {4, invalid_request}}},
      {"a second initialize",
       start_session() + request(2, "initialize") + end_session(),
       0,
       {{1}, {2, invalid_request}, {999}}},
      {"unknown request and notification",
       start_session() + request(2, "textDocument/hover") + notification("$/unknownThing") +
           notification("workspace/didChangeWatchedFiles") + end_session(),
       0,
       {{1}, {2, method_not_found}, {999}}},
      {"a string id",
       start_session() + framed({{"jsonrpc", "2.0"}, {"id", "seven"}, {"method", "nothing"}}) + end_session(),
       0,
       {{1}, {"seven", method_not_found}, {999}}},
      {"header without Content-Length",
       start_session() + "Content-Type: x\r\n\r\n" + end_session(),
       0,
       {{1}, {nullptr, parse_error}, {999}}},
      {"Content-Length not a number",
       start_session() + "Content-Length: 1x\r\n\r\n" + end_session(),
       0,
       {{1}, {nullptr, parse_error}, {999}}},
      {"a header line without a colon",
       start_session() + "Content-Length: 2\r\nrubbish\r\n\r\n{}" + end_session(),
       0,
       {{1}, {nullptr, parse_error}, {999}}},
      {"a body that is not JSON",
       start_session() + "Content-Length: 8\r\n\r\n{\"jsonrp" + end_session(),
       0,
       {{1}, {nullptr, parse_error}, {999}}},
      {"lower-case header name and a Content-Type",
       start_session() + "content-length: " + std::to_string(body.size()) +
           "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + body + notification("exit"),
       0,
       {{1}, {5}}},
      {"JSON that is no request",
       start_session() + framed(json::array({1, 2})) + framed({{"id", 3}}) +
           framed({{"jsonrpc", "2.0"}, {"id", 4}, {"method", 12}}) + end_session(),
       0,
       {{1}, {nullptr, invalid_request}, {3, invalid_request}, {4, invalid_request}, {999}}},
      {"params of the wrong shape",
       start_session() + request(2, "textDocument/formatting", {{"textDocument", 7}}) +
           request(3, "textDocument/formatting", {{"textDocument", {{"uri", "file:///not-open.bas"}}}}) + end_session(),
       0,
       {{1}, {2, invalid_params}, {3, invalid_params}, {999}}},
      {"a body cut short by the end of the input", start_session() + "Content-Length: 100\r\n\r\n{}", 1, {{1}}},
  };
  for (const ProtocolCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = run_server(c.input);
    EXPECT_EQ(result.exit_status, c.exit_status);
    std::vector<json> responses;
    for (const json& message : messages_in(result.out)) {
      // Responses carry no method, while what the server sends unasked, such as
      // publishDiagnostics, does. Dropping the latter keeps the indexes in step with c.answers.
      if (!message.contains("method")) responses.push_back(message);
    }
    // The loop below uses one index for both lists, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(responses.size(), c.answers.size()) << result.out;
    for (std::size_t i = 0; i < responses.size(); ++i) {
      EXPECT_EQ(responses[i]["id"], c.answers[i].id) << responses[i];
      if (c.answers[i].error == 0) {
        EXPECT_TRUE(responses[i].contains("result")) << responses[i];
      } else {
        EXPECT_EQ(responses[i]["error"]["code"], c.answers[i].error) << responses[i];
      }
    }
    // Protocol errors are told in the responses alone; standard error stays empty even in the
    // cases that end with status 1.
    EXPECT_EQ(result.err, "");
  }
}

// Some clients start the server with --stdio, the only channel it has.
TEST_F(LanguageServerProtocol, TakesTheStdioArgumentOfClients) {
  const ProgramResult result = quillmar({"--lsp", "--stdio"}, start_session() + end_session());
  EXPECT_EQ(result.exit_status, 0);
  // A missing response comes back as null, for which contains() is false, so this fails with the
  // output shown instead of throwing.
  EXPECT_TRUE(response_to(messages_in(result.out), 999).contains("result")) << result.out;
}

TEST_F(LanguageServerProtocol, InitializeNegotiatesTheEncodingAndTellsTheCapabilities) {
  // UTF-8 wins wherever it is offered, even last in the list. Otherwise the answer is UTF-16, also
  // when the client offers nothing or only encodings such as utf-32.
  const struct {
    std::vector<std::string> offered;
    const char* chosen;
  } cases[] = {
      {{}, "utf-16"}, {{"utf-16"}, "utf-16"}, {{"utf-32", "utf-16", "utf-8"}, "utf-8"}, {{"utf-32"}, "utf-16"}};
  for (const auto& c : cases) {
    const ProgramResult result = run_server(start_session(c.offered) + end_session());
    const json capabilities = response_to(messages_in(result.out), 1)["result"]["capabilities"];
    EXPECT_EQ(capabilities["positionEncoding"], c.chosen);
    // In the protocol 2 means incremental sync: a didChange may carry a range and its new text
    // instead of the whole document.
    EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
    EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
    EXPECT_EQ(capabilities["documentFormattingProvider"], true);
    EXPECT_EQ(capabilities["documentRangeFormattingProvider"], true);
    // Enter is the trigger for onTypeFormatting; the test of the ended line sends this same
    // character as "ch".
    EXPECT_EQ(capabilities["documentOnTypeFormattingProvider"]["firstTriggerCharacter"], "\n");
  }
}

// The defaults match indent_of(4). The URI is fixed, so a test that opens a document under another
// name has to build its own params.
json formatting_params(int tab_size = 4, bool insert_spaces = true) {
  return {{"textDocument", {{"uri", uri}}}, {"options", {{"tabSize", tab_size}, {"insertSpaces", insert_spaces}}}};
}

// Everything but the indent keeps the default of ModernOptions, so the expected layouts follow the
// library's defaults and state only what the client or a setting changes.
ModernOptions indent_of(int size, bool tabs = false) {
  ModernOptions options;
  options.indent_size = size;
  options.indent_with_tabs = tabs;
  return options;
}

TEST_F(LanguageServerProtocol, FormattingEditsAppliedGiveTheLayout) {
  // Several things to lay out at once: CR LF ends, three empty lines in a row, blanks after PRINT,
  // a letter beyond ASCII, and a last line without a line end.
  const std::string mixed = "SUB a\r\nFOR i = 1 TO 2\r\n\r\n\r\n\r\n  PRINT \"é\"   \r\nNEXT\r\nEND SUB";
  // What the settings {"indent": 3, "keywords": "upper", "blankLines": 0} must amount to. That
  // case sends a tabSize of 8 and insertSpaces false, yet spaces are expected: an indent given as
  // a number settles both the width and the use of spaces.
  ModernOptions upper = indent_of(3);
  upper.keywords = KeywordCase::upper;
  upper.blank_lines = 0;
  // The settings may stand at the top of initializationOptions or inside a "quillmar" member. With
  // "indent": "tab" the expected size is 4 although the client says 2, so the client's tabSize is
  // not used there either.
  const struct {
    const char* name;
    std::string text;
    json settings;  // initializationOptions
    int tab_size;
    bool insert_spaces;
    ModernOptions expected_options;
  } cases[] = {
      {"LF lines, the client's indent", "IF a THEN\nx\n  END IF\n", nullptr, 2, true, indent_of(2)},
      {"CR LF lines kept, no line end at the end", mixed, nullptr, 4, true, indent_of(4)},
      {"tabs from the client", mixed, nullptr, 8, false, indent_of(8, true)},
      {"settings over the client's options",
       mixed,
       {{"indent", 3}, {"keywords", "upper"}, {"blankLines", 0}},
       8,
       false,
       upper},
      {"settings inside a quillmar member", mixed, {{"quillmar", {{"indent", "tab"}}}}, 2, true, indent_of(4, true)},
      {"already laid out", "DO\n    x\nLOOP\n", nullptr, 4, true, indent_of(4)},
      {"empty", "", nullptr, 4, true, indent_of(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = run_server(
        start_session({}, c.settings) + open_document(uri, c.text) +
        request(2, "textDocument/formatting", formatting_params(c.tab_size, c.insert_spaces)) + end_session());
    ASSERT_EQ(result.exit_status, 0);
    // Edits are compared by their effect and not one by one, so the server may cut them
    // differently as long as the resulting text is the same.
    const json edits = response_to(messages_in(result.out), 2)["result"];
    // An error response has no result and would leave null here; a document with nothing to change
    // must still answer with an array, if an empty one.
    ASSERT_TRUE(edits.is_array()) << result.out;
    // The false means UTF-16 positions, the encoding in force because start_session offers none
    // here.
    EXPECT_EQ(apply_text_edits(c.text, edits, false), lay_out_modern(c.text, c.expected_options));
    // Whole lines only: every edit starts at a line's start.
    for (const json& edit : edits) EXPECT_EQ(edit["range"]["start"]["character"], 0) << edit;
  }
}

TEST_F(LanguageServerProtocol, FormattingChangesOnlyTheLinesThatDiffer) {
  const std::string text = "DO\n    x\ny\n    z\nLOOP\nDO\n    w\nLOOP\n";
  const ProgramResult result = run_server(start_session() + open_document(uri, text) +
                                          request(2, "textDocument/formatting", formatting_params()) + end_session());
  const json edits = response_to(messages_in(result.out), 2)["result"];
  ASSERT_EQ(edits.size(), 1u) << edits;
  EXPECT_EQ(edits[0]["range"]["start"]["line"], 2);
  EXPECT_EQ(edits[0]["range"]["end"]["line"], 3);
  EXPECT_EQ(edits[0]["newText"], "    y\n");
}

TEST_F(LanguageServerProtocol, ClassicStyleFromTheSettings) {
  const std::string text = "SUB a\nFOR i = 1 TO 2\n\nPRINT i\nNEXT i\nEND SUB\n";
  // The end is at character 0 of a line, which leaves that line out: lines(3, 4) is PRINT alone,
  // and lines(1, 4) is FOR, the empty line and PRINT.
  const auto lines = [](long first, long end) {
    return json{
        {"textDocument", {{"uri", uri}}},
        {"range", {{"start", {{"line", first}, {"character", 0}}}, {"end", {{"line", end}, {"character", 0}}}}}};
  };
  const ProgramResult result = run_server(start_session({}, {{"style", "classic"}}) + open_document(uri, text) +
                                          request(2, "textDocument/formatting", formatting_params()) +
                                          request(3, "textDocument/rangeFormatting", lines(3, 4)) +
                                          request(4, "textDocument/rangeFormatting", lines(1, 4)) + end_session());
  const std::vector<json> messages = messages_in(result.out);
  const std::string formatted = apply_text_edits(text, response_to(messages, 2)["result"], false);
  // What the command line writes for the same program, with the buffer's line ends.
  const ProgramResult classic = quillmar({"-q", "--style", "classic", "-"}, text);
  std::string expected = classic.out;
  // The command line's output may have CR LF ends while the buffer has LF, and the server keeps
  // the buffer's. Each round removes one CR, so the search comes to an end.
  for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;) expected.replace(at, 2, "\n");
  EXPECT_EQ(formatted, expected);
  // Guards the check above: if the classic layout left this text alone, a server that returned no
  // edits would pass.
  EXPECT_NE(formatted, text);
  // A range gets the lines of the whole layout at its level, and the lines
  // outside it stay as they are; the classic steps drop the empty line in it.
  // The separator line before SUB, SUB, FOR, PRINT, NEXT, END SUB.
  const std::vector<std::string_view> laid_out = split_lines(expected);
  // The checks below index up to laid_out[3]. The views point into `expected`, which therefore
  // must not change from here on.
  ASSERT_EQ(laid_out.size(), 6u);
  EXPECT_EQ(apply_text_edits(text, response_to(messages, 3)["result"], false),
            "SUB a\nFOR i = 1 TO 2\n\n" + std::string(laid_out[3]) + "NEXT i\nEND SUB\n");
  EXPECT_EQ(apply_text_edits(text, response_to(messages, 4)["result"], false),
            "SUB a\n" + std::string(laid_out[2]) + std::string(laid_out[3]) + "NEXT i\nEND SUB\n");
}

// The document's .editorconfig gives its settings; the client's settings go
// over them, and a document elsewhere keeps the defaults.
TEST_F(LanguageServerProtocol, SettingsFromTheDocumentsEditorConfig) {
  // With root = true the search for settings ends in this directory, so an .editorconfig higher up
  // on the machine cannot alter the result.
  put("project/.editorconfig",
      "root = true\n[*.bas]\nindent_size = 2\nquillmar_keywords = upper\nquillmar_indent_case = no\n");
  const std::string text = "select case x\ncase 1\nprint x+1\nend select\n";
  // Real paths under the scratch directory, because the server has to find the .editorconfig on
  // disk from the URI. The documents themselves are not written; their text goes through didOpen.
  const std::string inside = platform::file_uri_of_path(at("project/prog.bas").string());
  // The same directory but another extension: the file's [*.bas] section does not match it, so
  // what is tested is the pattern and not the place.
  const std::string elsewhere = platform::file_uri_of_path(at("project/prog.txt").string());
  // The client always sends a tabSize of 8 here, so a step of 2 in the result can come only from
  // the .editorconfig, and a step of 8 shows that the file was not applied.
  const auto format = [&](const std::string& document, const json& settings) {
    const ProgramResult result = run_server(
        start_session({}, settings) + open_document(document, text) +
        request(2, "textDocument/formatting",
                {{"textDocument", {{"uri", document}}}, {"options", {{"tabSize", 8}, {"insertSpaces", true}}}}) +
        end_session());
    return apply_text_edits(text, response_to(messages_in(result.out), 2)["result"], false);
  };
  ModernOptions from_file = indent_of(2);
  from_file.keywords = KeywordCase::upper;
  from_file.indent_case = false;
  EXPECT_EQ(format(inside, nullptr), lay_out_modern(text, from_file));
  // The client names only the keywords. The indent of 2 and the flat CASE must still come from the
  // file, so the settings are merged one by one and not replaced as a set.
  ModernOptions client_over_file = from_file;
  client_over_file.keywords = KeywordCase::lower;
  EXPECT_EQ(format(inside, {{"keywords", "lower"}}), lay_out_modern(text, client_over_file));
  ModernOptions spaced = from_file;
  spaced.spacing = Spacing::normal;
  EXPECT_EQ(format(inside, {{"spacing", "normal"}}), lay_out_modern(text, spaced));
  // Shows that `print x+1` really comes out differently with normal spacing; otherwise the check
  // before it would pass with the setting ignored.
  EXPECT_NE(lay_out_modern(text, spaced), lay_out_modern(text, from_file));
  // Neither the file's indent nor its keywords apply, which leaves the client's tabSize of 8 and
  // the defaults.
  EXPECT_EQ(format(elsewhere, nullptr), lay_out_modern(text, indent_of(8)));
}

TEST_F(LanguageServerProtocol, RangeFormattingLaysOutOnlyTheRangeAtItsLevel) {
  // All lines but the last stand at the margin, so an indent in a result shows which lines were
  // touched. The two blanks before y=2 show whether the last line was left alone.
  const std::string text =
      "x=1\n"
      "SUB a\n"           // 1
      "FOR i = 1 TO 2\n"  // 2
      "PRINT i\n"         // 3
      "NEXT\n"            // 4
      "END SUB\n"         // 5
      "  y=2\n";          // 6
  // Both positions are zero-based, and the end is exclusive, as the protocol has it. The options
  // ask for steps of two spaces.
  const auto range = [](long first, long first_character, long end, long end_character) {
    return json{{"textDocument", {{"uri", uri}}},
                {"range",
                 {{"start", {{"line", first}, {"character", first_character}}},
                  {"end", {{"line", end}, {"character", end_character}}}}},
                {"options", {{"tabSize", 2}, {"insertSpaces", true}}}};
  };
  const struct {
    const char* name;
    json params;
    std::string expected;
  } cases[] = {
      {"the FOR body inside the SUB gets two steps", range(3, 0, 3, 7),
       "x=1\nSUB a\nFOR i = 1 TO 2\n    PRINT i\nNEXT\nEND SUB\n  y=2\n"},
      {"a range ending at a line's start leaves that line", range(2, 3, 4, 0),
       "x=1\nSUB a\n  FOR i = 1 TO 2\n    PRINT i\nNEXT\nEND SUB\n  y=2\n"},
      {"the whole SUB", range(1, 0, 5, 7), "x=1\nSUB a\n  FOR i = 1 TO 2\n    PRINT i\n  NEXT\nEND SUB\n  y=2\n"},
      {"the last line", range(6, 0, 6, 5), "x=1\nSUB a\nFOR i = 1 TO 2\nPRINT i\nNEXT\nEND SUB\ny=2\n"},
      {"a range past the end", range(6, 0, 40, 0), "x=1\nSUB a\nFOR i = 1 TO 2\nPRINT i\nNEXT\nEND SUB\ny=2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult result = run_server(start_session() + open_document(uri, text) +
                                            request(2, "textDocument/rangeFormatting", c.params) + end_session());
    const json edits = response_to(messages_in(result.out), 2)["result"];
    ASSERT_TRUE(edits.is_array()) << result.out;
    EXPECT_EQ(apply_text_edits(text, edits, false), c.expected);
  }
}

// Enter typed at the end of a line: the client's text has the new line, and
// the cursor at its start or after the blanks it put there.
TEST_F(LanguageServerProtocol, EnterLaysOutTheEndedLineAndIndentsTheNewOne) {
  const struct {
    const char* name;
    std::string text;
    long line;
    long character;
    std::string expected;
  } cases[] = {
      {"a block opener: the new line a step in", "SUB a\nIF x THEN\n", 2, 0, "SUB a\n  IF x THEN\n    "},
      {"the client's guess of blanks replaced", "DO\n      \nLOOP\n", 1, 6, "DO\n  \nLOOP\n"},
      {"a closer moves back, the line after at its level", "FOR i = 1 TO 2\n  x\n  NEXT\n", 3, 0,
       "FOR i = 1 TO 2\n  x\nNEXT\n"},
      {"Enter inside a line: the rest is indented", "WHILE a\nb = 1\n", 1, 0, "WHILE a\n  b = 1\n"},
      {"CR LF lines and an ELSE", "IF a THEN\r\n  b\r\n   else\r\n", 3, 0, "IF a THEN\r\n  b\r\nelse\r\n  "},
      {"nothing to change", "x = 1\n", 1, 0, "x = 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The params of onTypeFormatting have a position in place of a range, and `ch` names the key
    // typed.
    const json params = {{"textDocument", {{"uri", uri}}},
                         {"position", {{"line", c.line}, {"character", c.character}}},
                         {"ch", "\n"},
                         {"options", {{"tabSize", 2}, {"insertSpaces", true}}}};
    const ProgramResult result = run_server(start_session() + open_document(uri, c.text) +
                                            request(2, "textDocument/onTypeFormatting", params) + end_session());
    const json edits = response_to(messages_in(result.out), 2)["result"];
    ASSERT_TRUE(edits.is_array()) << result.out;
    // Blanks the client put on the new line are replaced, not added to: in the second case six
    // become two. A closer on the ended line moves back first, and the new line takes the level
    // that follows it.
    EXPECT_EQ(apply_text_edits(c.text, edits, false), c.expected);
  }
}

TEST_F(LanguageServerProtocol, PositionEncodingsCountBytesOverOneTwentySeven) {
  // "é" is two bytes and one UTF-16 unit, "€" three bytes and one unit,
  // "𝄞" four bytes and two units.
  const std::string text = "PRINT \"é€𝄞\": NEXT\n";
  // NEXT starts after 14 UTF-16 units but after 19 bytes: "é" adds one byte more than units, "€"
  // two and "𝄞" two.
  const struct {
    std::vector<std::string> offered;
    bool utf8;
    long next_column;  // where NEXT starts
  } cases[] = {{{}, false, 14}, {{"utf-8"}, true, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8 ? "utf-8" : "utf-16");
    // An incremental change inside the string, placed after the "𝄞": the
    // stored text must be the one the client holds.
    const long after_clef = c.utf8 ? 17 : 12;
    const std::string changed = "PRINT \"é€𝄞ü\": NEXT\n";
    const json change = {
        {"textDocument", {{"uri", uri}, {"version", 2}}},
        {"contentChanges",
         {{{"range",
            {{"start", {{"line", 0}, {"character", after_clef}}}, {"end", {{"line", 0}, {"character", after_clef}}}}},
           {"text", "ü"}}}}};
    const ProgramResult result = run_server(start_session(c.offered) + open_document(uri, text) +
                                            notification("textDocument/didChange", change) +
                                            request(2, "textDocument/formatting", formatting_params()) + end_session());
    const std::vector<json> messages = messages_in(result.out);
    const std::vector<json> published = published_diagnostics(messages);
    // One publication for the open and one for the change, in that order; the loop reads them by
    // index.
    ASSERT_EQ(published.size(), 2u) << result.out;
    for (std::size_t i = 0; i < 2; ++i) {
      const json& diagnostics = published[i]["diagnostics"];
      ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
      // The added "ü" stands before NEXT and is one UTF-16 unit or two bytes, so the second report
      // starts at 15 or 21 instead of 14 or 19.
      const long shift = i == 0 ? 0 : (c.utf8 ? 2 : 1);
      EXPECT_EQ(diagnostics[0]["range"]["start"], json({{"line", 0}, {"character", c.next_column + shift}}));
      // NEXT is four ASCII letters, so the end lies four further on in either encoding.
      EXPECT_EQ(diagnostics[0]["range"]["end"], json({{"line", 0}, {"character", c.next_column + shift + 4}}));
      // Severity 2 is a warning in the protocol.
      EXPECT_EQ(diagnostics[0]["severity"], 2);
      EXPECT_EQ(diagnostics[0]["source"], "quillmar");
      EXPECT_EQ(diagnostics[0]["message"], "NEXT without FOR");
    }
    // The version tells the client which text the report belongs to; it is the one sent with the
    // change.
    EXPECT_EQ(published[1]["version"], 2);
    // The formatting sees the changed text: nothing to change in it.
    EXPECT_EQ(apply_text_edits(changed, response_to(messages, 2)["result"], c.utf8), changed);
  }
}

TEST_F(LanguageServerProtocol, DiagnosticsFollowChangesAndClose) {
  // A change without a range replaces the whole text. The new one is balanced, so the fault on
  // WEND has to go away.
  const json full_change = {{"textDocument", {{"uri", uri}, {"version", 2}}},
                            {"contentChanges", {{{"text", "FOR i = 1 TO 2\nNEXT\n"}}}}};
  const ProgramResult result = run_server(
      start_session() + open_document(uri, "x\nWEND\n") + notification("textDocument/didChange", full_change) +
      notification("textDocument/didClose", {{"textDocument", {{"uri", uri}}}}) + end_session());
  const std::vector<json> published = published_diagnostics(messages_in(result.out));
  // The open, the change and the close each publish once. The close sends an empty list, which
  // makes the client clear what it still shows.
  ASSERT_EQ(published.size(), 3u);
  ASSERT_EQ(published[0]["diagnostics"].size(), 1u);
  EXPECT_EQ(published[0]["diagnostics"][0]["range"]["start"]["line"], 1);
  EXPECT_EQ(published[1]["diagnostics"], json::array());
  EXPECT_EQ(published[2]["diagnostics"], json::array());
}

// A change to a document larger than the span between the states the server
// keeps: the diagnostics published for it (laid out again from a kept state)
// are those of the changed text opened afresh. Each case is a document of its
// own, closed after its change so that the change's diagnostics go out. The
// faults are few: what the server writes while the input is still being
// written stays within a pipe's buffer.
TEST_F(LanguageServerProtocol, DiagnosticsOfAChangeAreThoseOfTheChangedText) {
  std::string text = "DO\n";
  for (int i = 0; i < 3000; ++i) text += "  IF a" + std::to_string(i) + " THEN\n    b = 1\n  END IF\n";
  text += "LOOP\n";
  for (int i = 0; i < 300; ++i)
    text += "SUB s" + std::to_string(i) + "\n" + (i % 60 == 0 ? "  NEXT\n" : "") + "END SUB\n";
  // The last line is the final END SUB, so the FOR put in at its start opens inside the last SUB.
  const long last_line = static_cast<long>(split_lines(text).size()) - 1;
  const auto range = [](long first, long first_character, long end, long end_character) {
    return json{{"start", {{"line", first}, {"character", first_character}}},
                {"end", {{"line", end}, {"character", end_character}}}};
  };
  const struct {
    const char* name;
    json range;
    std::string text;
  } cases[] = {
      {"a block opened on the first line", range(0, 0, 0, 0), "WHILE x\n"},
      {"the long loop's opener removed", range(0, 0, 1, 0), ""},
      {"a closer inside the long loop", range(4500, 0, 4500, 0), "NEXT\n"},
      {"a character deleted inside the long loop", range(4500, 3, 4500, 4), ""},
      {"a block opened on the last line", range(last_line, 0, last_line, 0), "FOR i = 1 TO 2\n"},
      {"lines removed across a kept state", range(2000, 0, 5000, 0), ""},
  };
  // All documents share one session, so a state kept for one of them must not leak into the report
  // for another.
  std::string input = start_session();
  std::vector<std::string> expected_texts;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string changed_uri = "file:///project/changed" + std::to_string(i) + ".bas";
    const std::string fresh_uri = "file:///project/fresh" + std::to_string(i) + ".bas";
    const json edit = {{"range", cases[i].range}, {"text", cases[i].text}};
    // The same edit made on the test's side. The protocol calls the new text `text` in a change
    // and `newText` in a TextEdit, hence the second object.
    const std::string changed =
        apply_text_edits(text, json::array({{{"range", cases[i].range}, {"newText", cases[i].text}}}), false);
    input += open_document(changed_uri, text) +
             notification("textDocument/didChange",
                          {{"textDocument", {{"uri", changed_uri}, {"version", 2}}}, {"contentChanges", {edit}}}) +
             notification("textDocument/didClose", {{"textDocument", {{"uri", changed_uri}}}}) +
             open_document(fresh_uri, changed);
  }
  const ProgramResult result = run_server(input + end_session());
  ASSERT_EQ(result.exit_status, 0);
  const std::vector<json> published = published_diagnostics(messages_in(result.out));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string changed_uri = "file:///project/changed" + std::to_string(i) + ".bas";
    const std::string fresh_uri = "file:///project/fresh" + std::to_string(i) + ".bas";
    // Null until a publication is found, so a missing one fails the is_array checks instead of
    // comparing equal to another missing one.
    json of_change = nullptr;
    json of_fresh = nullptr;
    for (const json& params : published) {
      // The open of the same document has version 1, so asking for 2 picks the report of the
      // change. The default of 0 covers a publication that names no version.
      if (params["uri"] == changed_uri && params.value("version", 0) == 2) of_change = params["diagnostics"];
      if (params["uri"] == fresh_uri) of_fresh = params["diagnostics"];
    }
    ASSERT_TRUE(of_change.is_array()) << "no diagnostics for the change";
    ASSERT_TRUE(of_fresh.is_array());
    // Two empty lists would be equal and prove nothing; the stray NEXTs in the text see to it that
    // there is something to compare.
    EXPECT_FALSE(of_fresh.empty());
    EXPECT_EQ(of_change, of_fresh);
  }
}

// A burst of keystrokes that the client sends faster than the server reads:
// the diagnostics of versions already changed again are never worked out,
// and the formatting request after the burst is answered before the last
// version's diagnostics.
TEST_F(LanguageServerProtocol, ABurstOfChangesLeavesNoBacklog) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "SUB s" + std::to_string(i) + "\nx = 1\nEND SUB\n";
  // Start and end are the same position, so each change is an insertion, one key at a time. Each
  // position is given in the text as the earlier changes left it, so the order of the burst
  // matters.
  const auto typed = [&](int version, long line, long character, const std::string& what) {
    const json at = {{"line", line}, {"character", character}};
    return notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri}, {"version", version}}},
                         {"contentChanges", {{{"range", {{"start", at}, {"end", at}}}, {"text", what}}}}});
  };
  // Enter after `x = 1` in the first SUB, then NEXT and blanks after it.
  std::string burst = typed(2, 1, 5, "\n");
  // These are 149 keys. With versions 1 for the open and 2 for Enter, they run from version 3 to
  // 151, which is last_version.
  const std::string keys = "NEXT" + std::string(145, ' ');
  for (std::size_t i = 0; i < keys.size(); ++i) {
    burst += typed(static_cast<int>(i) + 3, 2, static_cast<long>(i), std::string(1, keys[i]));
  }
  const int last_version = static_cast<int>(keys.size()) + 2;
  // The whole session fits in the pipe at once, so the server finds the
  // burst waiting when it reads its first change.
  const std::string input = start_session() + open_document(uri, text) + burst +
                            request(2, "textDocument/formatting", formatting_params(2)) + end_session();
  // Stays below the 65536 bytes a Linux pipe holds by default. A longer session would be written
  // in parts, and the server might catch up with the burst and publish more.
  ASSERT_LT(input.size(), 60'000u);
  const ProgramResult result = run_server(input);
  ASSERT_EQ(result.exit_status, 0);
  const std::vector<json> messages = messages_in(result.out);
  const std::vector<json> published = published_diagnostics(messages);
  // The open's, and the last version's; never one for each change.
  ASSERT_GE(published.size(), 2u);
  // Some room for timing: a version or two in the middle may be published, but not the 150 changes
  // one by one.
  EXPECT_LE(published.size(), 4u);
  EXPECT_EQ(published.front()["version"], 1);
  EXPECT_EQ(published.front()["diagnostics"], json::array());
  const json& last = published.back();
  EXPECT_EQ(last["version"], last_version);
  ASSERT_EQ(last["diagnostics"].size(), 1u) << last;
  EXPECT_EQ(last["diagnostics"][0]["message"], "NEXT without FOR");
  EXPECT_EQ(last["diagnostics"][0]["range"]["start"]["line"], 2);
  // Starts past the last index, so if the answer never came the comparison below fails.
  std::size_t answer_at = messages.size();
  std::size_t last_published_at = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // The server's notifications have no id, so contains() must come first: operator[] on a const
    // json needs the key to exist.
    if (messages[i].contains("id") && messages[i]["id"] == 2) answer_at = i;
    if (messages[i].value("method", "") == "textDocument/publishDiagnostics") last_published_at = i;
  }
  EXPECT_LT(answer_at, last_published_at);
  // The formatting saw the last version.
  std::string changed = text;
  // Finds the first `x = 1`, the one in the first SUB, and puts the whole burst after its five
  // characters, which gives the text of the last version.
  changed.insert(changed.find("x = 1") + 5, "\n" + keys);
  EXPECT_EQ(apply_text_edits(changed, response_to(messages, 2)["result"], false),
            lay_out_modern(changed, indent_of(2)));
}

TEST_F(LanguageServerProtocol, ConfigurationChangesTheStyleOfLaterRequests) {
  const std::string text = "DO\nx\nLOOP\n";
  // The setting arrives after the document is open and before the request. The step of one space
  // it asks for wins over the tabSize of 4 in the request, without the document being opened
  // again.
  const ProgramResult result =
      run_server(start_session() + open_document(uri, text) +
                 notification("workspace/didChangeConfiguration", {{"settings", {{"quillmar", {{"indent", 1}}}}}}) +
                 request(2, "textDocument/formatting", formatting_params()) + end_session());
  EXPECT_EQ(apply_text_edits(text, response_to(messages_in(result.out), 2)["result"], false), "DO\n x\nLOOP\n");
}

TEST_F(LanguageServerProtocol, TenMegabyteDocumentInASmallMultipleOfItsSize) {
  std::string text;
  // Whole blocks of 75 bytes are added, so the text ends just past ten million bytes and stays
  // balanced. Most lines lack their indent, which makes the answer large as well.
  while (text.size() < 10'000'000) {
    text += "SUB s\nFOR i = 1 TO 10\nIF i > 5 THEN\nPRINT \"value \"; i\nEND IF\nNEXT\nEND SUB\n\n";
  }
  const MeasuredResult measured =
      quillmar_measured({"--lsp"}, start_session() + open_document(uri, text) +
                                       request(2, "textDocument/formatting", formatting_params()) + end_session());
  ASSERT_EQ(measured.program.exit_status, 0);
  const json edits = response_to(messages_in(measured.program.out), 2)["result"];
  // Compared before the memory is judged, so a low peak cannot come from a server that did less
  // work.
  EXPECT_EQ(apply_text_edits(text, edits, false), lay_out_modern(text, indent_of(4)));
  const long document_kib = static_cast<long>(text.size() / 1024);
  // The sanitizers' shadow memory and quarantine say nothing of the server's own.
  if (!address_sanitized) {
    // The document is 9765 KiB, so the limit is 156240 KiB. It has to cover the text, the parsed
    // messages, the layout and the edits sent back.
    EXPECT_LT(measured.peak_rss_kib, 16 * document_kib) << "peak " << measured.peak_rss_kib << " KiB";
  }
}

}  // namespace
}  // namespace quillmar::testing
