// The framing of messages: what a header must hold, how a broken one is
// passed over so that the next message is read, and reads in small pieces.

#include "lsp/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmar::lsp {
namespace {

// Hands out its bytes a few at a time, as a pipe may.
class TricklingSource : public ByteSource {
 public:
  explicit TricklingSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(char* data, std::size_t size) override {
    // At most three bytes leave in one call, so header names, the blank line after a header and
    // the body get split between reads. Once the bytes are used up the count is 0, the one sign of
    // the end this source gives.
    const std::size_t count = std::min({size, std::size_t{3}, bytes_.size() - position_});
    bytes_.copy(data, count, position_);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// "m" for a message, "x" for malformed, then "." at the end.
std::string outcomes(ByteSource& source) {
  // One reader serves the whole source, so what it does with a broken frame shows in how it reads
  // the next one.
  MessageReader reader(source);
  std::string seen;
  for (;;) {
    const ReadMessage message = reader.next();
    if (message.outcome == ReadOutcome::end) return seen + ".";
    seen += message.outcome == ReadOutcome::message ? "m" : "x";
  }
}

TEST(MessageReader, Framing) {
  // Appended after a broken frame, this message shows where reading resumes: "xm." means one
  // malformed report and then this frame read whole.
  const std::string good = "Content-Length: 2\r\n\r\n{}";
  const struct {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"nothing", "", "."},
      {"one message", good, "m."},
      {"two in a row", good + good, "mm."},
      {"blanks around the value, any letter case", "content-LENGTH:   2  \r\n\r\n{}", "m."},
      {"other header fields", "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
       "m."},
      {"no Content-Length", "Content-Type: x\r\n\r\n" + good, "xm."},
      {"a length that is no number", "Content-Length: -2\r\n\r\n" + good, "xm."},
      {"two lengths that differ", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}" + good, "xm."},
      {"a line without a colon: the body is still passed over", "Content-Length: 2\r\nnonsense\r\n\r\n{}" + good,
       "xm."},
      {"a body that is no JSON", "Content-Length: 3\r\n\r\n{x}" + good, "xm."},
      {"a header ended by bare LFs reads on to a real end", "Content-Length: 2\n\n{}" + good, "x."},
      {"a body cut short", "Content-Length: 10\r\n\r\n{}", "."},
      {"a header cut short", "Content-Len", "."},
      {"a length over the limit is skipped", "Content-Length: 99999999999\r\n\r\n{}", "."},
  };
  // Whole and in pieces must give the same outcomes, so a result may not depend on where a read
  // happens to stop.
  for (const auto& c : cases) {
    StringByteSource whole(c.bytes);
    EXPECT_EQ(outcomes(whole), c.expected) << c.name;
    TricklingSource trickling(c.bytes);
    EXPECT_EQ(outcomes(trickling), c.expected) << c.name << " (in pieces)";
  }
}

TEST(MessageReader, LongHeaderIsPassedOverWithoutBeingHeld) {
  std::string bytes = "X-Long: " + std::string(header_limit * 3, 'a') + "\r\n\r\n";
  // The "é" takes two bytes in UTF-8, so these 13 characters have a size() of 14, and
  // Content-Length counts bytes.
  const std::string body = "{\"a\":[1,\"é\"]}";
  bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  StringByteSource source(bytes);
  MessageReader reader(source);
  // This call also uses up the long header: one malformed report for all of it, and the next call
  // must already return the message.
  EXPECT_EQ(reader.next().problem, "header too long");
  const ReadMessage message = reader.next();
  ASSERT_EQ(message.outcome, ReadOutcome::message);
  EXPECT_EQ(message.body["a"][1], "é");
}

}  // namespace
}  // namespace quillmar::lsp
