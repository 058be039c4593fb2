// The spool of a layout's output: what goes in comes back whole and in
// order, however it was cut into writes.
#include "files/spool_file.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text_sink.h"

namespace quillmar {
namespace {

TEST(SpoolFile, GivesBackEveryByteInOrder) {
  std::string text;
  for (int i = 0; text.size() < (std::size_t{1} << 20); ++i) text += std::to_string(i) + (i % 7 == 0 ? "\r\n" : " ");
  SpoolFile spool;
  // Small writes, one larger than the spool's buffer, and small ones again.
  spool.write(std::string_view(text).substr(0, 10));
  spool.write(std::string_view(text).substr(10, 600000));
  for (std::size_t at = 600010; at < text.size(); at += 999) spool.write(std::string_view(text).substr(at, 999));
  StringSink back;
  spool.read_back(back);
  EXPECT_TRUE(back.text == text) << back.text.size() << " of " << text.size() << " bytes";
}

// An output that fits the spool's buffer never goes to a file, and comes back the same.
TEST(SpoolFile, ASmallOutputComesBackWhole) {
  SpoolFile spool;
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    const std::string line = "line " + std::to_string(i) + "\r\n";
    spool.write(line);
    text += line;
  }
  StringSink back;
  spool.read_back(back);
  EXPECT_EQ(back.text, text);
}

TEST(SpoolFile, AnEmptySpoolGivesNothing) {
  SpoolFile spool;
  StringSink back;
  spool.read_back(back);
  EXPECT_TRUE(back.text.empty());
}

}  // namespace
}  // namespace quillmar
