/*
 * Checks how bytes become keys, first in ByteKeyDecoder, one byte at a time, then through
 * HeadlessTerminal, which reads keys from one descriptor and writes the finished screen to
 * another. Keys are turned into letters so that a sequence compares as one string.
 */
#include "console/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/headless_terminal.h"

namespace quillmar::testing {
namespace {

// One letter per key: E Enter, B Backspace, X Esc, - ignored, the character itself otherwise.
char letter(const Key& key) {
  // clang-format off
  switch (key.kind) {
    case KeyKind::enter: return 'E';
    case KeyKind::backspace: return 'B';
    case KeyKind::escape: return 'X';
    case KeyKind::ignored: return '-';
    // The list above leaves this one out: '$' marks the end of input.
    case KeyKind::input_ended: return '$';
    case KeyKind::character: return key.character;
  }
  // clang-format on
  return '?';
}

std::string decoded(std::string_view bytes) {
  // One decoder takes the whole string, because a 10 right after a 13 is ignored and any other 10
  // is Enter.
  ByteKeyDecoder decoder;
  std::string keys;
  for (char byte : bytes) keys.push_back(letter(decoder.decode(static_cast<unsigned char>(byte))));
  return keys;
}

TEST(ByteKeyDecoder, Bytes) {
  struct Case {
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"\r", "E"},
      {"\r\n", "E-"},
      {"\n", "E"},
      {"\n\n", "EE"},
      {"\r\r\n", "EE-"},
      {"\r\n\n", "E-E"},
      {std::string("\r\0\n", 3), "E-E"},  // the 10 no longer directly follows the 13
      {"\ra\n", "EaE"},
      {"\b\x7f", "BB"},
      {"\x1b", "X"},
      {" ~Az", " ~Az"},
      {"\t\x1f\x80\xff", "----"},
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
}

TEST(HeadlessTerminal, KeysFromAPipeThenEndsForGood) {
  int keys[2];
  int screen_out[2];
  ASSERT_EQ(::pipe(keys), 0);
  ASSERT_EQ(::pipe(screen_out), 0);
  ASSERT_EQ(::write(keys[1], "a\r\n\x01", 4), 4);
  ::close(keys[1]);

  HeadlessTerminal terminal(keys[0], screen_out[1]);
  Screen screen;
  std::string seen;
  // Four bytes give four keys; the two extra reads must both report the end.
  for (int i = 0; i < 6; ++i) seen.push_back(letter(terminal.read_key(screen)));
  EXPECT_EQ(seen, "aE--$$");

  screen.write_text("Program Complete.   ");
  terminal.finish(screen);
  ::close(screen_out[1]);
  char buffer[64];
  ssize_t got = ::read(screen_out[0], buffer, sizeof buffer);
  // A failed read returns -1, which would become a huge size if cast directly.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(got > 0 ? got : 0)), "Program Complete.\n");
  ::close(keys[0]);
  ::close(screen_out[0]);
}

}  // namespace
}  // namespace quillmar::testing
