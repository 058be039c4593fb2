/*
 * Takes a file table through opening, reading, writing and closing, and checks the code that each
 * misuse or file system failure gives. Files are known by number: a successful open claims one,
 * and closing it or ending the program frees it. The tests use 1 for the input and 2 for the
 * output; the two depend on each other where an output turns out to be the input still open. Each
 * test starts with a new folder holding a two-line program.
 */
#include "files/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/failure_code_of.h"

namespace quillmar::testing {
namespace {

class FileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder / "sub");
    write_file(folder / "prog.bas", program);
  }
  TempFolder folder;
  FileTable files;
  const std::string program = "10 PRINT \"HI\"\r\n20 END\r\n";
};

TEST_F(FileTableTest, CodesFromTheFileSystem) {
  write_file(folder / "plain", "x");
  struct Case {
    const char* what;
    bool writing;
    std::string name;
    int code;
  };
  const Case cases[] = {
      {"missing file", false, folder / "missing.bas", 53},
      {"missing directory", false, folder / "nodir/prog.bas", 76},
      {"missing directory deeper", false, folder / "nodir/deeper/prog.bas", 76},
      {"file used as a directory", false, folder / "plain/prog.bas", 76},
      {"directory", false, folder / "sub", 75},
      {"drive", false, "C:\\PROG.BAS", 53},
      {"empty name", false, "", 64},
      {"missing directory", true, folder / "nodir/out.str", 76},
      {"file used as a directory", true, folder / "plain/out.str", 76},
      {"directory", true, folder / "sub", 75},
      {"drive", true, "c:out.str", 53},
      {"empty name", true, "", 64},
  };
  for (const Case& c : cases) {
    // The same two numbers serve all cases in turn, so a failed open that kept its number would
    // spoil a later case with code 55, number already open.
    const int file_number = c.writing ? 2 : 1;
    EXPECT_EQ(failure_code_of([&] {
                c.writing ? files.open_for_writing(file_number, c.name) : files.open_for_reading(file_number, c.name);
              }),
              c.code)
        << c.what << (c.writing ? " for writing" : " for reading");
    EXPECT_FALSE(files.is_open(file_number)) << "a failed open leaves the number free";
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "sub/out.str"));
}

TEST_F(FileTableTest, ReadsAndReportsTheEnd) {
  files.open_for_reading(1, folder / "prog.bas");
  LineBuffer line;
  ASSERT_FALSE(files.at_end(1));
  files.read_line(1, line);
  EXPECT_EQ(line, "10 PRINT \"HI\"");
  files.read_line(1, line);
  EXPECT_EQ(line, "20 END");
  // The end shows as soon as the last line is taken, so a loop can ask at_end() before each read;
  // reading on regardless gives 62.
  EXPECT_TRUE(files.at_end(1));
  EXPECT_EQ(failure_code_of([&] { files.read_line(1, line); }), 62);
}

TEST_F(FileTableTest, EmptyInputIsAtItsEndAtOnce) {
  // Byte 1A ends the text even with a line after it. The literal is in two pieces because the hex
  // escape would otherwise swallow the digits 10.
  for (const char* bytes : {"",
                            "\x1a"
                            "10 END\r\n"}) {
    write_file(folder / "empty.bas", bytes);
    files.open_for_reading(1, folder / "empty.bas");
    EXPECT_TRUE(files.at_end(1));
    files.close_file(1);
  }
}

TEST_F(FileTableTest, NumbersAndModes) {
  files.open_for_reading(1, folder / "prog.bas");
  EXPECT_EQ(failure_code_of([&] { files.open_for_reading(1, folder / "prog.bas"); }), 55);
  // Code 54 covers a number open in the other mode and, as with 2 just below, a number not open at
  // all.
  EXPECT_EQ(failure_code_of([&] { files.write_line(1, "x"); }), 54);
  EXPECT_EQ(failure_code_of([&] { files.at_end(2); }), 54);
  files.open_for_writing(2, folder / "out.str");
  LineBuffer line;
  EXPECT_EQ(failure_code_of([&] { files.read_line(2, line); }), 54);

  files.close_file(1);
  files.close_file(1);  // no longer open: nothing happens
  EXPECT_FALSE(files.is_open(1));
  files.open_for_reading(1, folder / "prog.bas");  // the number is free again
  // Both files are still open here, and this one call closes them.
  files.end_program();
  EXPECT_FALSE(files.is_open(1));
  EXPECT_FALSE(files.is_open(2));
}

// The output must never be the input, by whatever name it is reached; the
// input is left as it was.
TEST_F(FileTableTest, OutputThatIsTheInputIsRefused) {
  std::filesystem::create_hard_link(folder / "prog.bas", folder / "sub/linked.bas");
  std::filesystem::create_symlink(folder / "prog.bas", folder / "sub/pointer.bas");
  files.open_for_reading(1, folder / "prog.bas");
  // The first three are other spellings of one path, but the hard link is a directory entry of its
  // own: comparing resolved names would miss it, so the file itself must be compared.
  for (const std::string& other_name : {folder / "PROG.BAS", folder / "sub/../prog.bas", folder / "sub\\..\\Prog.Bas",
                                        folder / "sub/linked.bas", folder / "sub/pointer.bas"}) {
    EXPECT_EQ(failure_code_of([&] { files.open_for_writing(2, other_name); }), 58) << other_name;
    EXPECT_FALSE(files.is_open(2));
  }
  // The contents outlast five refused opens, which holds only if the comparison comes before the
  // output is emptied.
  EXPECT_EQ(read_file(folder / "prog.bas"), program);
  LineBuffer line;
  files.read_line(1, line);
  EXPECT_EQ(line, "10 PRINT \"HI\"");

  // Once the input is closed, the same name may be written.
  files.close_file(1);
  files.open_for_writing(2, folder / "PROG.BAS");
  files.close_file(2);
  EXPECT_EQ(read_file(folder / "prog.bas"), "");
}

}  // namespace
}  // namespace quillmar::testing
