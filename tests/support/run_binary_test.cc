// The runner of the tests' child programs: a large input and a large output
// at once, as a child that writes while it still reads gives them.

#include "support/run_binary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillmar::testing {
namespace {

TEST(RunBinary, ALargeInputAndOutputAtOnceNeitherWaitsForTheOther) {
  std::string input;
  for (int i = 0; input.size() < 4 * 1024 * 1024; ++i) input += "line " + std::to_string(i) + "\n";
  // cat writes what it read before it reads more: with a blocking write of
  // the whole input the two would wait for each other for ever.
  const ProgramResult result = run_binary({"/bin/cat"}, input, std::filesystem::temp_directory_path().string());
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out.size(), input.size());
  EXPECT_TRUE(result.out == input);
}

}  // namespace
}  // namespace quillmar::testing
