// A text written as a JSON string straight into a message is what the JSON
// library writes for it, byte for byte, for every kind of byte.

#include "lsp/json_string.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/message_writer.h"

namespace quillmar::lsp {
namespace {

TEST(JsonString, WritesWhatTheLibraryWrites) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  const std::string cases[] = {
      "",
      "PRINT \"a\\b\"\r\n",
      std::string(100, 'x') + "\t" + std::string(20, ' ') + "\"",
      "\x01\x1f\x7f\b\f",
      "é€𝄞 in a longer line of sixteen bytes or more",
      "\xc3",  // cut short
      "ab\xc0\xaf"
      "cd",                      // overlong
      "\xed\xa0\x80 surrogate",  // a surrogate
      "\xf4\x90\x80\x80 past U+10FFFF",
      "\xe2\x82 two of three",
      "CP437 box \xc9\xcd\xbb and text after it, long enough",
      every_byte,
  };
  for (const std::string& text : cases) {
    std::string written = "[";
    append_json_string(written, text);
    EXPECT_EQ(written.substr(1), MessageSink::message_text(nlohmann::json(text))) << text;
  }
}

}  // namespace
}  // namespace quillmar::lsp
