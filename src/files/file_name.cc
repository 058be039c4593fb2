/*
 * Rebuilds a typed name as a path one part at a time, looking each part up in the folder spelled
 * by the parts before it. The result so far is therefore both the output and the directory for the
 * next lookup, and parts must be resolved from left to right.
 */
#include "files/file_name.h"

#include "failure/failure.h"
#include "platform/file_system.h"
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

// Asks about the link itself, so one whose target is gone still counts as an entry.
bool exists(const std::string& path) { return platform::status_of_link(path).error == 0; }

// The spelling of `part` as it stands in `directory`.
std::string find_entry(const std::string& directory, const std::string& part) {
  if (part == "." || part == ".." || exists(std::string(directory).append(part))) return part;
  // Not const, so that returning it moves it.
  std::string upper = upper_text(part);
  std::string best;
  bool found = false;
  bool exact = false;
  const bool listed = platform::list_folder(directory, [&](std::string_view spelled) {
    if (!same_ignoring_case(spelled, part)) return true;
    // With "Notes.txt" asked for, "NOTES.TXT" ends the listing at once; failing that, "NOTES.txt"
    // beats "notes.txt", whatever order the folder lists them in.
    if (spelled == upper) {
      exact = true;
      return false;
    }
    if (!found || spelled < best) best = spelled;
    found = true;
    return true;
  });
  if (!listed) return part;
  if (exact) return upper;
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
    // Only separators were left: "docs\\" has already become "docs/".
    if (end == at) break;
    path += find_entry(path, std::string(name.substr(at, end - at)));
    if (end < name.size()) path += '/';
    at = end;
  }
  return path;
}

}  // namespace quillmar
