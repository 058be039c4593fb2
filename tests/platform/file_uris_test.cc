// File URIs as text, which both systems' paths use: the host and the path
// of one, bytes to escapes and back, and the escapes an editor may send
// that were not made here.

#include "platform/file_uris.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmar::platform {
namespace {

TEST(FileUris, TheHostAndThePath) {
  struct Case {
    std::string uri;
    std::optional<std::string> host;  // none: not a file URI with a path
    std::string path;
  };
  const std::vector<Case> cases = {
      {"file:///home/prog.bas", "", "/home/prog.bas"},
      {"file:///", "", "/"},
      {"file://localhost/x.bas", "localhost", "/x.bas"},
      {"file://server/share/x.bas", "server", "/share/x.bas"},
      {"file://ser%20ver/a%20b", "ser%20ver", "/a%20b"},
      {"file:///c%3A/x/A.BAS", "", "/c%3A/x/A.BAS"},
      {"file://server", std::nullopt, ""},
      {"file://", std::nullopt, ""},
      {"file:/x.bas", std::nullopt, ""},
      {"untitled:Untitled-1", std::nullopt, ""},
      {"https://example.com/x.bas", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<FileUriParts> parts = file_uri_parts(c.uri);
    ASSERT_EQ(parts.has_value(), c.host.has_value()) << c.uri;
    if (!parts) continue;
    EXPECT_EQ(parts->host, *c.host) << c.uri;
    EXPECT_EQ(parts->path, c.path) << c.uri;
  }
}

TEST(FileUris, TheLocalHost) {
  EXPECT_TRUE(is_local_host(""));
  EXPECT_TRUE(is_local_host("localhost"));
  EXPECT_FALSE(is_local_host("server"));
  EXPECT_FALSE(is_local_host("localhost.example.com"));
}

// Each text of bytes and its escapes, in both directions.
TEST(FileUris, BytesAndTheirEscapesBothWays) {
  struct Case {
    std::string bytes;
    std::string escaped;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"/a-b_c.d~e/Prog9.BAS", "/a-b_c.d~e/Prog9.BAS"},
      {"a b", "a%20b"},
      {"100%", "100%25"},
      {"%2F", "%252F"},
      {"\\", "%5C"},
      {"C:", "C%3A"},
      {"#?:@+&=;,'\"", "%23%3F%3A%40%2B%26%3D%3B%2C%27%22"},
      {"caf\xc3\xa9/\xe6\x97\xa5.bas", "caf%C3%A9/%E6%97%A5.bas"},
      {"\x01\x7f\x80\xff", "%01%7F%80%FF"},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percent_escaped(c.bytes), c.escaped) << c.bytes;
    EXPECT_EQ(percent_decoded(c.escaped), c.bytes) << c.escaped;
  }
}

// Every byte comes back as it was, and stands either as itself (the
// unreserved ones and "/") or as "%" and two upper-case hex digits.
TEST(FileUris, EveryByteComesBack) {
  const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
  for (int value = 0; value < 256; ++value) {
    const std::string byte(1, static_cast<char>(value));
    const std::string escaped = percent_escaped(byte);
    if (unreserved.find(byte) != std::string::npos) {
      EXPECT_EQ(escaped, byte) << value;
    } else {
      ASSERT_EQ(escaped.size(), 3u) << value;
      EXPECT_EQ(escaped[0], '%') << value;
      EXPECT_NE(std::string("0123456789ABCDEF").find(escaped[1]), std::string::npos) << value;
      EXPECT_NE(std::string("0123456789ABCDEF").find(escaped[2]), std::string::npos) << value;
    }
    EXPECT_EQ(percent_decoded(escaped), byte) << value;
  }
}

// What other writers of URIs send: escapes of either case, escapes of
// bytes that need none, and a "%" that starts no escape, which is kept.
TEST(FileUris, EscapesFromOtherWriters) {
  struct Case {
    std::string escaped;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a%c3%a9", "a\xc3\xa9"}, {"a%C3%a9", "a\xc3\xa9"}, {"a%2Fb", "a/b"}, {"a%2fb", "a/b"},
      {"%41%42", "AB"},         {"a b", "a b"},           {"%", "%"},       {"100%", "100%"},
      {"a%2", "a%2"},           {"a%zz", "a%zz"},         {"a%g1", "a%g1"}, {"a%1g", "a%1g"},
      {"%%41", "%A"},           {"%2%41", "%2A"},         {"%252F", "%2F"},
  };
  for (const Case& c : cases) EXPECT_EQ(percent_decoded(c.escaped), c.bytes) << c.escaped;
}

}  // namespace
}  // namespace quillmar::platform
