/*
 * Checks how a typed name is turned into the path of a real file. The first tests put files into a
 * temporary folder, resolve a name inside it and compare the returned path, without opening
 * anything. The later ones go through the file table, to show that an open uses the same lookup
 * and what becomes of the name and the contents. The expected results need a file system that
 * tells upper case from lower.
 */
#include "files/file_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_table.h"
#include "support/failure_code_of.h"

namespace quillmar::testing {
namespace {

class FileNameTest : public ::testing::Test {
 protected:
  // Each file holds its own name, so it is not empty and a test can tell from the contents whether
  // an open emptied it.
  void make_files(std::initializer_list<const char*> names) {
    for (const char* name : names) write_file(folder / name, name);
  }
  // The folder's own path goes through the lookup too, so the result is a full path to compare
  // with in_folder().
  std::string resolved(std::string_view name) {
    return resolve_file_name(folder.path().string() + '/' + std::string(name));
  }
  std::string in_folder(std::string_view name) { return folder / name; }
  TempFolder folder;
};

TEST_F(FileNameTest, CaseBlindLookupPrefersExactThenUpperThenByteOrder) {
  make_files({"Prog.Bas", "PROG.BAS", "prog.bas", "Mixed.txt", "mIXED.txt", "lone.txt"});
  struct Case {
    const char* typed;
    const char* found;
  };
  const Case cases[] = {
      {"Prog.Bas", "Prog.Bas"},    // spelled exactly
      {"prog.bas", "prog.bas"},    // spelled exactly
      {"pROG.bAS", "PROG.BAS"},    // upper case next
      {"MIXED.TXT", "Mixed.txt"},  // neither: first in byte order ('M' before 'm')
      {"mixed.TXT", "Mixed.txt"}, {"LONE.TXT", "lone.txt"},
      {"New.Txt", "New.Txt"},  // nothing matches: the name as given
  };
  for (const Case& c : cases) EXPECT_EQ(resolved(c.typed), in_folder(c.found)) << c.typed;
}

TEST_F(FileNameTest, OnlyLettersAToZIgnoreCase) {
  make_files({"a_1.bas", "\xe9t\xe9.bas"});
  EXPECT_EQ(resolved("A_1.BAS"), in_folder("a_1.bas"));
  // In Latin-1 the bytes E9 and C9 are one letter in two cases, 0x20 apart like a and A. They
  // still do not match, so the whole name comes back as typed, even its T and BAS.
  EXPECT_EQ(resolved("\xc9T\xc9.BAS"), in_folder("\xc9T\xc9.BAS"));
}

TEST_F(FileNameTest, EveryPartOfThePathAndBothSeparators) {
  std::filesystem::create_directories(folder.path() / "Src" / "Old");
  write_file(folder / "Src/Old/Main.bas", "");
  EXPECT_EQ(resolved("SRC/OLD/MAIN.BAS"), in_folder("Src/Old/Main.bas"));
  EXPECT_EQ(resolved("src\\old\\main.bas"), in_folder("Src/Old/Main.bas"));
  EXPECT_EQ(resolved("src\\\\old//main.bas"), in_folder("Src/Old/Main.bas"));
  // NEW matches nothing, so it and what follows stay as typed; only SRC, found before it, takes
  // the real spelling.
  EXPECT_EQ(resolved("SRC\\NEW\\MAIN.BAS"), in_folder("Src/NEW/MAIN.BAS"));
  // A whole name written with backslashes from the root.
  std::string backslashed = in_folder("src/old/MAIN.BAS");
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  EXPECT_EQ(resolve_file_name(backslashed), in_folder("Src/Old/Main.bas"));
}

TEST_F(FileNameTest, DrivesDoNotExist) {
  for (const char* name : {"C:\\X", "c:x", "Z:", "a:/prog.bas"}) {
    EXPECT_EQ(failure_code_of([&] { resolve_file_name(name); }), 53) << name;
  }
  EXPECT_EQ(failure_code_of([&] { resolve_file_name("1:x"); }), 0);
}

// The lookup keeps a name whole; the dialogue's file table cuts what it opens.
TEST_F(FileNameTest, NameIsUsedWholeAndTheDialogueCutsIt) {
  const std::string name = in_folder(std::string(300, 'n'));
  EXPECT_EQ(resolve_file_name(name), name);
  // The limit counts from the front of the whole path, folder included, so the cut loses the added
  // .new along with the surplus letters.
  const std::string cut = name.substr(0, file_name_limit);
  FileTable files;
  files.open_for_writing(2, name + ".new");
  files.close_file(2);
  EXPECT_NE(::access((name + ".new").c_str(), F_OK), 0);
  EXPECT_EQ(::access(cut.c_str(), F_OK), 0);
}

// Through the file table: an existing file found by another spelling is
// emptied in place, a new one gets the name as typed.
TEST_F(FileNameTest, OutputFilesKeepTheirSpelling) {
  make_files({"report.str"});
  FileTable files;
  files.open_for_writing(2, in_folder("REPORT.STR"));
  files.close_file(2);
  files.open_for_writing(1, in_folder("New.Str"));
  files.close_file(1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  // Directory entries come in no fixed order; sorted by byte, N stands before r.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"New.Str", "report.str"}));
  EXPECT_EQ(read_file(in_folder("report.str")), "");
}

TEST_F(FileNameTest, InputFoundByAnotherSpelling) {
  write_file(folder / "game.bas", "10 END\r\n");
  FileTable files;
  files.open_for_reading(1, in_folder("GAME.BAS"));
  LineBuffer line;
  files.read_line(1, line);
  EXPECT_EQ(line, "10 END");
}

}  // namespace
}  // namespace quillmar::testing
