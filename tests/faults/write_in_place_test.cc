// --write under injected faults: whichever write, open or close of the new
// file fails, the file is left as it was and no temporary file stays beside it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "faults/fault_support.h"
#include "support/scratch_run.h"

namespace quillmar::testing {
namespace {

class WriteInPlaceFault : public ScratchRun {
 protected:
  ProgramResult write_in_place(const std::string& fault) const {
    return run_with_fault(folder_.path(), "", fault, {"--style", "modern", "--indent", "2", "-w", "in.bas"});
  }
};

TEST_F(WriteInPlaceFault, EveryFailingCallOfTheNewFileLeavesTheOldOne) {
  // Far more than one buffer of output and several blocks of input, so that
  // the new file takes several writes.
  std::string input;
  while (input.size() < 1024 * 1024) input += read_file(fixture_program());
  put("in.bas", input);
  const ProgramResult clean = write_in_place("");
  ASSERT_EQ(clean.exit_status, 0) << clean.err.substr(0, 2000);
  const std::string laid_out = file("in.bas");
  ASSERT_NE(laid_out, input);
  const std::size_t writes = traced_calls(clean.err, "write").size();
  ASSERT_GE(writes, 3u);

  std::vector<std::string> faults;
  for (std::size_t n = 1; n <= writes; ++n) faults.push_back("write:" + std::to_string(n) + ":ENOSPC");
  faults.push_back("write:2:EIO");
  faults.push_back("write:1:zero");
  faults.push_back("open:2:EACCES");  // the temporary file, after the input
  faults.push_back("close:1:EIO");    // the new file's close: commit fails
  for (const std::string& fault : faults) {
    put("in.bas", input);
    const ProgramResult result = write_in_place(fault);
    EXPECT_EQ(result.exit_status, 1) << fault;
    EXPECT_NE(result.err.find("quillmar: in.bas: "), std::string::npos) << fault;
    EXPECT_NE(result.err.find("; left as it was\n"), std::string::npos) << fault << result.err.substr(0, 500);
    EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"in.bas", input}})) << fault;
  }
}

}  // namespace
}  // namespace quillmar::testing
