/*
 * The listing and the skip message both ask corpus_folder, so they speak of the same place.
 */
#include "support/corpus.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace quillmar::testing {

namespace fs = std::filesystem;

fs::path corpus_folder() {
  const char* chosen = std::getenv("QUILLMAR_CORPUS");
  // A variable that is set but empty counts as not set.
  return fs::path(chosen != nullptr && *chosen != '\0' ? chosen : QUILLMAR_CORPUS);
}

std::vector<fs::path> corpus_programs() {
  std::vector<fs::path> programs;
  std::error_code error;
  // The error code stands in for exceptions: a folder that cannot be opened ends the loop at once
  // and leaves the list empty.
  for (fs::directory_iterator entry(corpus_folder(), error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == ".bas") programs.push_back(entry->path());
  }
  // Directory iteration has no specified order.
  std::sort(programs.begin(), programs.end());
  return programs;
}

std::string missing_corpus_message() {
  return "no corpus at " + corpus_folder().string() +
         ": set QUILLMAR_CORPUS (cmake -DQUILLMAR_CORPUS=DIR, or the environment variable) "
         "to a folder of BASIC programs";
}

fs::path fixture_program() { return fs::path(QUILLMAR_TEST_DATA) / "layout" / "program.bas"; }

}  // namespace quillmar::testing
