// Files on Windows through the platform calls, on the real file system:
// bytes as they are, reads at an offset, identity by volume and index
// whatever the spelling of the name, and a rename over an existing file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>

#include "files/file_identity.h"
#include "platform/file_io.h"
#include "platform/file_system.h"

namespace quillmar::platform {
namespace {

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / "quillmar-test-XXXXXX").string();
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(make_temporary_folder(folder_), 0);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a file that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string path(const std::string& name) const { return folder_ + "\\" + name; }

  // Replaces the whole content, as the file is cut to length 0 first. One write_once call has to
  // take all the bytes; a short count fails. The ASSERT lines leave this helper only, not the test
  // that called it.
  void write(const std::string& name, std::string_view bytes) const {
    std::string file = path(name);
    const OpenResult opened = open_file(file, OpenPurpose::writing_created);
    ASSERT_GE(opened.fd, 0) << opened.error;
    FileHandle handle(opened.fd);
    ASSERT_EQ(truncate_file(handle.get(), 0), 0);
    const IoResult put = write_once(handle.get(), bytes.data(), bytes.size());
    ASSERT_EQ(put.count, bytes.size()) << put.error;
  }

  // Returns a marker text when the file cannot be opened, so a comparison with the expected bytes
  // fails with a readable message.
  std::string read(const std::string& name) const {
    const OpenResult opened = open_file(path(name), OpenPurpose::reading);
    if (opened.fd < 0) return "(cannot open)";
    FileHandle handle(opened.fd);
    std::string bytes;
    // Kept small so that even short files take several reads: the 27 bytes of the first test need
    // at least four, and a count of 0 ends the loop.
    char block[7];
    while (const std::size_t got = read_once(handle.get(), block, sizeof block).count) bytes.append(block, got);
    return bytes;
  }

  std::string folder_;
};

TEST_F(WindowsFiles, BytesComeBackAsTheyWent) {
  // No CR added before LF, none taken from CR LF, and no end at Ctrl-Z.
  const std::string bytes = "10 PRINT\r\n20 END\n\x1a after\r\r\n";
  write("A.BAS", bytes);
  EXPECT_EQ(read("A.BAS"), bytes);
}

TEST_F(WindowsFiles, ReadingAtAnOffsetLeavesTheOwnOffset) {
  write("A.BAS", "0123456789");
  const OpenResult opened = open_file(path("A.BAS"), OpenPurpose::reading);
  ASSERT_GE(opened.fd, 0);
  FileHandle handle(opened.fd);
  char piece[3] = {};
  ASSERT_EQ(read_once(handle.get(), piece, 2).count, 2u);
  // The first read left the handle's own offset at 2. This one takes bytes 6 to 8, and the next
  // plain read must go on at 2 with "234", not at 9.
  ASSERT_EQ(read_once_at(handle.get(), piece, 3, 6).count, 3u);
  EXPECT_EQ(std::string(piece, 3), "678");
  ASSERT_EQ(read_once(handle.get(), piece, 3).count, 3u);
  EXPECT_EQ(std::string(piece, 3), "234");
  ASSERT_EQ(move_to_offset(handle.get(), 9), 0);
  // Three bytes are asked for at offset 9 of 10, so a short count of 1 is the right answer.
  ASSERT_EQ(read_once(handle.get(), piece, 3).count, 1u);
  EXPECT_EQ(piece[0], '9');
}

TEST_F(WindowsFiles, OneFileHasOneIdentityByEverySpelling) {
  write("A.BAS", "10 END\r\n");
  write("B.BAS", "20 END\r\n");
  std::string other_spelling = path("a.bas");
  // Respells the whole path, folder included, in lower case with forward slashes. The cast to
  // unsigned char is needed because tolower is undefined for negative values.
  std::transform(other_spelling.begin(), other_spelling.end(), other_spelling.begin(), [](char c) {
    return c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  const auto first = identity_of_path(path("A.BAS"));
  ASSERT_TRUE(first.has_value());
  EXPECT_NE(first->inode, 0u);
  EXPECT_EQ(identity_of_path(other_spelling), first) << other_spelling;
  EXPECT_NE(identity_of_path(path("B.BAS")), first);
  const OpenResult opened = open_file(other_spelling, OpenPurpose::reading);
  ASSERT_GE(opened.fd, 0);
  FileHandle handle(opened.fd);
  // The identity taken from an open handle must match the one taken from a path, or the two could
  // not be compared with each other.
  EXPECT_EQ(identity_of_descriptor(handle.get()), first);
}

TEST_F(WindowsFiles, RenameReplacesAClosedFileAndKeepsNoneOpen) {
  write("A.BAS", "old");
  write("A.NEW", "new");
  // The handles in write are local to it, so neither file is held by this test when the rename
  // runs.
  ASSERT_EQ(rename_file(path("A.NEW"), path("A.BAS")), 0);
  EXPECT_EQ(read("A.BAS"), "new");
  // The old name has to be gone, which tells a move from a copy.
  EXPECT_EQ(status_of_path(path("A.NEW")).error, ENOENT);
}

TEST_F(WindowsFiles, ATemporaryGetsANameOfItsOwnInItsFolder) {
  std::string first = path("A.BAS.quillmar-XXXXXX");
  // Copied before the first call fills in the pattern, so both calls start from the same text and
  // must still end with different names.
  std::string second = first;
  const OpenResult one = make_named_temporary(first);
  const OpenResult two = make_named_temporary(second);
  ASSERT_GE(one.fd, 0);
  ASSERT_GE(two.fd, 0);
  // Both handles live to the end of the test, so one.fd is still open for the status check below.
  FileHandle kept_one(one.fd);
  FileHandle kept_two(two.fd);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find('X'), std::string::npos);
  EXPECT_EQ(status_of_descriptor(one.fd).status.kind, FileKind::regular);
}

}  // namespace
}  // namespace quillmar::platform
