// The language server's message reader over arbitrary bytes: it must end,
// take at least one byte for every outcome, and give back exactly the
// messages that were framed when the bytes are whole messages.
//
// The input is read twice: once as raw bytes, once cut into pieces that
// are each framed with their own Content-Length, which must all come back
// as messages or as malformed bodies in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/message_reader.h"

namespace {

using quillmar::lsp::MessageReader;
using quillmar::lsp::ReadOutcome;
using quillmar::lsp::StringByteSource;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "lsp_message_reader_fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Raw: every outcome but the end takes bytes, so there are at most as
  // many outcomes as bytes.
  {
    StringByteSource source(bytes);
    MessageReader reader(source);
    std::size_t outcomes = 0;
    for (;;) {
      const auto message = reader.next();
      if (message.outcome == ReadOutcome::end) break;
      if (message.outcome == ReadOutcome::malformed && message.problem.empty()) fault("malformed without a problem");
      if (++outcomes > size) fault("more outcomes than bytes: the reading does not end");
    }
  }

  // Framed: the pieces between 0xff bytes, each behind its own header.
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0; begin <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\xff', begin), bytes.size());
    pieces.push_back(std::string_view(bytes).substr(begin, end - begin));
    begin = end + 1;
  }
  std::string framed;
  for (std::string_view piece : pieces) {
    framed += "Content-Length: " + std::to_string(piece.size()) + "\r\n\r\n";
    framed += piece;
  }
  StringByteSource source(framed);
  MessageReader reader(source);
  for (std::string_view piece : pieces) {
    const auto message = reader.next();
    const nlohmann::json expected = nlohmann::json::parse(piece, nullptr, false);
    if (expected.is_discarded()) {
      if (message.outcome != ReadOutcome::malformed) fault("a body that is not JSON was not malformed");
    } else if (message.outcome != ReadOutcome::message || message.body != expected) {
      fault("a framed JSON body did not come back as itself");
    }
  }
  if (reader.next().outcome != ReadOutcome::end) fault("more messages than were framed");
  return 0;
}
