#include "files/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/file_table.h"
#include "support/corpus.h"
#include "support/failure_code_of.h"

namespace quillmar::testing {
namespace {

using Lines = std::vector<std::string>;

// Every line up to the end, then checks that the end stays put.
Lines read_all(InputFile& input) {
  Lines lines;
  LineBuffer line;
  while (!input.at_end()) {
    input.read_line(line);
    lines.emplace_back(line.view());
  }
  EXPECT_EQ(failure_code_of([&] { input.read_line(line); }), 62);
  EXPECT_TRUE(input.at_end());
  return lines;
}

Lines read_lines(const std::string& path, std::size_t block_size = read_block_size) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY));
  if (!fd.is_open()) throw std::runtime_error("cannot open " + path);
  InputFile input(std::move(fd), block_size);
  return read_all(input);
}

// Long lines print as their lengths and a few bytes, not in full.
std::string summary(const Lines& lines) {
  std::string text = "{";
  for (const std::string& line : lines) {
    text += " [" + std::to_string(line.size()) + "] " + ::testing::PrintToString(line.substr(0, 12)) + "...";
    text += ::testing::PrintToString(line.substr(line.size() - std::min<std::size_t>(line.size(), 12))) + ";";
  }
  return text + " }";
}

::testing::AssertionResult same_lines(const Lines& actual, const Lines& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "read   " << summary(actual) << "\nwanted " << summary(expected);
}

class TextFileTest : public ::testing::Test {
 protected:
  // The lines of `bytes` read from a file; a reader of the same bytes in
  // memory, and one of the file in large blocks, must cut exactly the same
  // lines.
  Lines read_bytes_as_lines(std::string_view bytes) {
    const std::string path = folder / "input.bas";
    write_file(path, bytes);
    const Lines from_file = read_lines(path);
    InputFile in_memory(bytes);
    EXPECT_TRUE(same_lines(read_all(in_memory), from_file)) << "read from memory";
    EXPECT_TRUE(same_lines(read_lines(path, large_read_block_size), from_file)) << "read in large blocks";
    return from_file;
  }
  TempFolder folder;
};

// Bytes of a line made distinct enough that a cut in the wrong place shows.
std::string numbered_bytes(std::size_t count, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < from + count; ++i) text.push_back(static_cast<char>('!' + i % 90));
  return text;
}

TEST_F(TextFileTest, LineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "abc\r\ndef\r\n", {"abc", "def"}},
      {"empty CR LF lines", "abc\r\n\r\n\r\ndef\r\n", {"abc", "", "", "def"}},
      {"line feeds after CR skipped", "abc\r\n\n\ndef", {"abc", "def"}},
      {"CR alone", "abc\rdef\r", {"abc", "def"}},
      {"LF before CR is kept", "ab\n\rcd\r\n", {"ab\n\rcd"}},
      {"byte 26 ends the data",
       "abc\r\nd\x1a"
       "ef\r\n",
       {"abc", "d"}},
      {"byte 26 right after a line end",
       "abc\r\n\x1a"
       "def\r\n",
       {"abc"}},
      {"no final line end", "abc\r\ndef", {"abc", "def"}},
      {"empty file", "", {}},
      {"byte 26 first",
       "\x1a"
       "abc\r\n",
       {}},
      {"lone CR LF", "\r\n", {""}},
      {"LF alone", "abc\ndef\n", {"abc", "def"}},
      {"LF alone, empty line", "abc\n\ndef\n", {"abc", "", "def"}},
      {"LF alone, no final line end", "abc\ndef", {"abc", "def"}},
      {"mixed ends", "a\r\nb\nc\rd\r\n\ne", {"a", "b", "c", "d", "e"}},
      {"LF CR LF", "a\n\r\nb\r\n", {"a\n\r", "b"}},
      {"tabs and high bytes are ordinary", "\t\x80\xff\x01\r\n", {"\t\x80\xff\x01"}},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_lines(read_bytes_as_lines(c.bytes), c.lines)) << c.what;
}

TEST_F(TextFileTest, LongLines) {
  const std::string line_300 = numbered_bytes(300);
  EXPECT_TRUE(same_lines(read_bytes_as_lines(line_300 + "\r\nx\r\n"), {line_300, "x"}));

  // Cut at the text limit; the rest of the same physical line comes next.
  const std::string line_40000 = numbered_bytes(40000);
  const Lines cut = {line_40000.substr(0, text_limit), line_40000.substr(text_limit), "x"};
  EXPECT_TRUE(same_lines(read_bytes_as_lines(line_40000 + "\r\nx\r\n"), cut));
  EXPECT_TRUE(same_lines(read_bytes_as_lines(line_40000 + "\nx\n"), cut));

  // A line of exactly the limit is whole: its line end ends it, no empty line follows.
  const std::string full = numbered_bytes(text_limit);
  EXPECT_TRUE(same_lines(read_bytes_as_lines(full + "\r\nx\r\n"), {full, "x"}));
  EXPECT_TRUE(same_lines(read_bytes_as_lines(full + "\nx\n"), {full, "x"}));
  EXPECT_TRUE(same_lines(read_bytes_as_lines(full), {full}));
  EXPECT_TRUE(same_lines(read_bytes_as_lines(full + "y"), {full, "y"}));
  // There a line feed before a carriage return is a byte with no space left:
  // it opens the next piece.
  EXPECT_TRUE(same_lines(read_bytes_as_lines(full + "\n\ry\r\n"), {full, "\n\ry"}));
  // And a carriage return cut off from the line feed before it stays a byte.
  const std::string short_of_full = full.substr(1);
  EXPECT_TRUE(same_lines(read_bytes_as_lines(short_of_full + "\n\rcd\r\n"), {short_of_full + "\n", "\rcd"}));
}

// Line ends and the end mark that fall on the edges of the 128-byte blocks.
TEST_F(TextFileTest, BlockBoundaries) {
  const std::string a127(127, 'a');
  const std::string a128(128, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"CR last in a block, LF first in the next", a127 + "\r\nb", {a127, "b"}},
      {"LF last in a block, CR first in the next", a127 + "\n\rb\r", {a127 + "\n\rb"}},
      {"LF alone last in a block", a127 + "\nb", {a127, "b"}},
      {"line feeds run over a block edge", a127 + "\r" + std::string(200, '\n') + "b", {a127, "b"}},
      {"a whole block then the end mark",
       a128 + "\x1a"
              "zz",
       {a128}},
      {"a whole block and nothing more", a128, {a128}},
  };
  for (const Case& c : cases) EXPECT_TRUE(same_lines(read_bytes_as_lines(c.bytes), c.lines)) << c.what;
}

TEST_F(TextFileTest, ManyBlocks) {
  std::string bytes;
  Lines expected;
  for (std::size_t length = 0; length < 400; length += 7) {
    expected.push_back(numbered_bytes(length, length));
    bytes += expected.back() + (length % 2 == 0 ? "\r\n" : "\n");
  }
  ASSERT_GT(bytes.size(), 80 * read_block_size);
  EXPECT_TRUE(same_lines(read_bytes_as_lines(bytes), expected));
}

// Line ends, the end mark and a line over the limit on the edge of a large
// block: the large reader cuts the same lines as the 128-byte one.
TEST_F(TextFileTest, LargeBlockBoundaries) {
  // Lines of 99 bytes and CR LF, then one shorter, that end at byte `end`.
  const auto lines_up_to = [](std::size_t end, Lines& lines) {
    std::string bytes;
    while (bytes.size() < end) {
      const std::size_t length = std::min<std::size_t>(99, end - bytes.size() - 2);
      lines.push_back(numbered_bytes(length, bytes.size()));
      bytes += lines.back() + "\r\n";
    }
    return bytes;
  };
  const std::size_t edge = large_read_block_size;
  const std::string long_line = numbered_bytes(40000);
  struct Case {
    const char* what;
    std::size_t filler_end;
    std::string tail;
    Lines tail_lines;
  };
  const Case cases[] = {
      {"CR last in a block, LF first in the next", edge - 6, "abcde\r\nb", {"abcde", "b"}},
      {"LF last in a block, CR first in the next", edge - 6, "abcde\n\rb\r", {"abcde\n\rb"}},
      {"a line over the limit across the edge",
       edge - 100,
       long_line + "\r\nx",
       {long_line.substr(0, text_limit), long_line.substr(text_limit), "x"}},
      {"the end mark first in the next block",
       edge,
       "\x1a"
       "zz",
       {}},
  };
  for (const Case& c : cases) {
    Lines expected;
    const std::string bytes = lines_up_to(c.filler_end, expected) + c.tail;
    expected.insert(expected.end(), c.tail_lines.begin(), c.tail_lines.end());
    EXPECT_TRUE(same_lines(read_bytes_as_lines(bytes), expected)) << c.what;
  }
}

// What the reader tells of a text after its end, from memory as from a file.
TEST_F(TextFileTest, CutsAndTextAfterTheMarkInMemory) {
  struct Case {
    const char* what;
    std::string bytes;
    bool cut;
    bool text_after_mark;
  };
  const Case cases[] = {
      {"plain lines", "a\r\nb\r\n", false, false},
      {"a line over the limit", numbered_bytes(text_limit + 1) + "\r\n", true, false},
      {"a line of the limit", numbered_bytes(text_limit) + "\r\n", false, false},
      {"the mark last", "a\r\n\x1a", false, false},
      {"text after the mark", std::string("a\r\n\x1a") + "b", false, true},
      {"the mark last in a block, text in the next", std::string(127, 'a') + "\x1a" + "b", false, true},
      {"the mark ends a whole block", std::string(127, 'a') + "\x1a", false, false},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "input.bas";
    write_file(path, c.bytes);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY));
    ASSERT_TRUE(fd.is_open());
    InputFile from_file(std::move(fd));
    FileDescriptor large_fd(::open(path.c_str(), O_RDONLY));
    ASSERT_TRUE(large_fd.is_open());
    InputFile in_large_blocks(std::move(large_fd), large_read_block_size);
    InputFile in_memory(c.bytes);
    for (InputFile* input : {&from_file, &in_large_blocks, &in_memory}) {
      read_all(*input);
      EXPECT_EQ(input->has_cut_a_line(), c.cut) << c.what;
      EXPECT_EQ(input->text_follows_end_mark(), c.text_after_mark) << c.what;
    }
  }
}

// Read as bytes in place of lines, a file gives every byte once, in its
// 128-byte blocks, whatever its length; byte 26 and line ends are bytes.
TEST_F(TextFileTest, BlocksHoldEveryByte) {
  for (const std::size_t length : {0, 1, 127, 128, 129, 256, 1000}) {
    const std::string bytes = numbered_bytes(length) + (length > 10 ? "\r\n\x1a\nz" : "");
    const std::string path = folder / "input.bas";
    write_file(path, bytes);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY));
    ASSERT_TRUE(fd.is_open());
    InputFile from_file(std::move(fd));
    InputFile in_memory(bytes);
    for (InputFile* input : {&from_file, &in_memory}) {
      std::string read;
      for (std::string_view block = input->read_block(); !block.empty(); block = input->read_block()) {
        EXPECT_LE(block.size(), read_block_size);
        read += block;
      }
      EXPECT_EQ(read, bytes) << length;
      EXPECT_TRUE(input->read_block().empty()) << "the end stays put";
    }
  }
}

// A pipe hands out whatever has arrived; short reads must not look like the end.
TEST(TextFilePipe, ShortReadsDeliverTheSameLines) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "PRINT " + std::to_string(i * 37) + (i % 3 == 0 ? "\n" : "\r\n");
  bytes += "END";
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor read_end(ends[0]);
  std::thread writer([write_end = ends[1], &bytes] {
    for (std::size_t at = 0; at < bytes.size(); at += 5) {
      std::size_t size = std::min<std::size_t>(5, bytes.size() - at);
      if (::write(write_end, bytes.data() + at, size) != static_cast<ssize_t>(size)) break;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ::close(write_end);
  });
  InputFile input(std::move(read_end));
  const Lines lines = read_all(input);
  writer.join();

  TempFolder folder;
  write_file(folder / "same.bas", bytes);
  EXPECT_TRUE(same_lines(lines, read_lines(folder / "same.bas")));
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines.back(), "END");
}

// A program held to one line-end style comes back byte for byte from its
// lines and that style. Returns false for a file that mixes styles.
bool rebuilds_from_its_lines(const std::filesystem::path& path) {
  const std::string bytes = read_file(path.string());
  const std::string_view data = std::string_view(bytes).substr(0, bytes.find('\x1a'));
  const bool crlf = data.find("\r\n") != std::string_view::npos;
  const std::string_view end = crlf ? "\r\n" : "\n";
  // Only files held to one style: no carriage return outside a CR LF.
  if (std::count(data.begin(), data.end(), '\r') != (crlf ? std::count(data.begin(), data.end(), '\n') : 0)) {
    return false;
  }
  std::string rebuilt;
  for (const std::string& line : read_lines(path.string())) rebuilt.append(line).append(end);
  if (!data.ends_with(end) && !rebuilt.empty()) rebuilt.resize(rebuilt.size() - end.size());
  EXPECT_TRUE(rebuilt == data) << path.filename();
  return true;
}

// The layout fixture as it is (CR LF), with LF ends, and without its last line end.
TEST(TextFileFixture, LinesAndTheirEndsRebuildTheFile) {
  const std::string crlf = read_file(fixture_program().string());
  std::string lf;
  for (char c : crlf) {
    if (c != '\r') lf += c;
  }
  TempFolder folder;
  write_file(folder / "crlf.bas", crlf);
  write_file(folder / "lf.bas", lf);
  write_file(folder / "open.bas", crlf.substr(0, crlf.size() - 2));
  write_file(folder / "open_lf.bas", lf.substr(0, lf.size() - 1));
  for (const char* name : {"crlf.bas", "lf.bas", "open.bas", "open_lf.bas"}) {
    EXPECT_TRUE(rebuilds_from_its_lines(folder / name)) << name;
  }
}

// Real programs in both line-end styles come back byte for byte.
TEST(TextFileCorpus, LinesAndTheirEndsRebuildTheFile) {
  QUILLMAR_SKIP_WITHOUT_CORPUS();
  const std::vector<std::filesystem::path> programs = corpus_programs();
  std::size_t checked = 0;
  for (const std::filesystem::path& program : programs) checked += rebuilds_from_its_lines(program);
  EXPECT_GE(2 * checked, programs.size()) << "most programs keep to one line-end style";
}

// Each write(2) is one packet on a sequenced-packet socket, so the writes
// themselves can be counted.
std::vector<std::string> packets_of(int fd) {
  std::vector<std::string> packets;
  char buffer[256];
  for (;;) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) break;
    packets.emplace_back(buffer, static_cast<std::size_t>(got));
  }
  return packets;
}

TEST(OutputFile, TextThenLineEndAsTwoWrites) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  FileDescriptor receiver(ends[1]);
  OutputFile output{FileDescriptor(ends[0])};
  output.write("10 PRINT");
  output.write("\r\n");
  output.write("");
  output.write("\r\n");
  EXPECT_EQ(packets_of(receiver.get()), (std::vector<std::string>{"10 PRINT", "\r\n", "\r\n"}));
}

TEST(OutputFile, BytesOnDisk) {
  TempFolder folder;
  const std::string path = folder / "out.str";
  {
    FileTable files;
    files.open_for_writing(2, path);
    files.write_line(2, "  FOR I = 1 TO 3");
    files.write_line(2, "");
    files.write_line(2, "\x80\t\"x\"");
    // The file holds every line at once, before any close.
    EXPECT_EQ(read_file(path), "  FOR I = 1 TO 3\r\n\r\n\x80\t\"x\"\r\n");
    files.close_file(2);
  }
  EXPECT_EQ(read_file(path), "  FOR I = 1 TO 3\r\n\r\n\x80\t\"x\"\r\n");
}

TEST(OutputFile, OpeningEmptiesAnExistingFile) {
  TempFolder folder;
  const std::string path = folder / "old.str";
  write_file(path, "old contents\r\n");
  FileTable files;
  files.open_for_writing(2, path);
  files.close_file(2);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST(OutputFile, FullDeviceIsCode61) {
  FileTable files;
  files.open_for_writing(2, "/dev/full");
  EXPECT_EQ(failure_code_of([&] { files.write_line(2, "x"); }), 61);
  EXPECT_EQ(failure_code_of([&] { files.write_line(2, ""); }), 61);
}

}  // namespace
}  // namespace quillmar::testing
