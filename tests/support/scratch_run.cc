#include "support/scratch_run.h"

namespace quillmar::testing {

void ScratchRun::put(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path path = at(name);
  std::filesystem::create_directories(path.parent_path());
  write_file(path, bytes);
}

ProgramResult ScratchRun::quillmar(std::vector<std::string> arguments, const std::string& input) const {
  arguments.insert(arguments.begin(), QUILLMAR_BINARY);
  return run_binary(arguments, input, folder_.path().string());
}

ProgramResult ScratchRun::shell(const std::string& script, const std::string& input) const {
  return run_binary({"/bin/sh", "-c", "Q=\"$1\"; " + script, "sh", QUILLMAR_BINARY}, input, folder_.path().string());
}

}  // namespace quillmar::testing
