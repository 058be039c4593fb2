/*
 * Rebuilds the arguments from the system's wide command line through utf8_of, falling back to argv
 * if splitting it fails. The split array is a single block, released by one LocalFree.
 */
#include "platform/arguments.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/windows/wide_names.h"

namespace quillmar::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8_of(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace quillmar::platform
