#include "files/file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "failure/failure.h"
#include "text/text.h"

namespace quillmar {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  }
  return true;
}

bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The spelling of `part` as it stands in `directory`.
std::string find_entry(const std::string& directory, const std::string& part) {
  if (part == "." || part == ".." || exists(std::string(directory).append(part))) return part;
  struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
  };
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return part;
  // Not const, so that returning it moves it.
  std::string upper = upper_text(part);
  std::string best;
  bool found = false;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view spelled = entry->d_name;
    if (!same_ignoring_case(spelled, part)) continue;
    if (spelled == upper) return upper;
    if (!found || spelled < best) best = spelled;
    found = true;
  }
  return found ? best : part;
}

}  // namespace

std::string resolve_file_name(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && upper_char(name[0]) >= 'A' && upper_char(name[0]) <= 'Z') {
    fail(FailureCode::file_not_found);
  }
  std::string path;
  std::size_t at = 0;
  if (!name.empty() && is_separator(name.front())) path.push_back('/');
  while (at < name.size()) {
    while (at < name.size() && is_separator(name[at])) ++at;
    std::size_t end = at;
    while (end < name.size() && !is_separator(name[end])) ++end;
    if (end == at) break;
    path += find_entry(path, std::string(name.substr(at, end - at)));
    if (end < name.size()) path += '/';
    at = end;
  }
  return path;
}

}  // namespace quillmar
