#include "cli/folder_walk.h"

#include <algorithm>
#include <cerrno>

#include "platform/folder.h"
#include "platform/paths.h"
#include "text/text.h"

namespace quillmar {

namespace {

using platform::FileKind;
using platform::Folder;

struct ListedName {
  std::string name;
  std::optional<FileKind> kind;  // nothing where the file system does not tell
};

// The entries whose names do not start with a dot, in byte order of their
// names; 0, or the error number of a listing that failed.
int list_visible(Folder& folder, std::vector<ListedName>& names) {
  const int error = folder.list([&](const platform::FolderEntry& entry) {
    if (entry.name[0] != '.') names.push_back({std::string(entry.name), entry.kind});
  });
  if (error != 0) return error;
  std::sort(names.begin(), names.end(), [](const ListedName& a, const ListedName& b) { return a.name < b.name; });
  return 0;
}

WalkEntry failed_entry(const std::string& path, int error) {
  return {path, Failure(code_from_errno(error, OpenMode::reading), error)};
}

// Walks the folder `name` of `parent`, never through a link, or with no
// parent the folder named on the command line, which may be one. The walk
// holds one open folder for each level it is down.
struct Walk {
  const IgnoreRules* rules;
  std::vector<WalkEntry>& entries;
};

// `below` is the path below the folder named on the command line, "" for it.
void walk(const Folder* parent, const std::string& name, const std::string& path, const std::string& below, Walk& run) {
  std::vector<WalkEntry>& entries = run.entries;
  Folder folder;
  std::vector<ListedName> names;
  int error = parent != nullptr ? folder.open_entry(*parent, name) : folder.open(name);
  if (error == 0) error = list_visible(folder, names);
  if (error != 0) {
    // A folder removed since its parent was listed was never there to lay
    // out; the folder named on the command line is told whatever happened.
    if (error != ENOENT || parent == nullptr) entries.push_back(failed_entry(path, error));
    return;
  }
  for (ListedName& entry : names) {
    const std::string entry_path = platform::joined_path(path, entry.name);
    const std::string entry_below = below.empty() ? entry.name : below + "/" + entry.name;
    if (!entry.kind) {
      // The listing left the kind unknown: it comes from the entry itself,
      // never from what a link leads to.
      const platform::EntryKindResult found = folder.kind_of_entry(entry.name);
      if (found.error != 0) {
        if (found.error != ENOENT) entries.push_back(failed_entry(entry_path, found.error));
        continue;
      }
      entry.kind = found.kind;
    }
    if (entry.kind == FileKind::directory) {
      if (run.rules == nullptr || !run.rules->skips(entry_below, true))
        walk(&folder, entry.name, entry_path, entry_below, run);
    } else if (entry.kind == FileKind::regular && is_basic_file_name(entry.name)) {
      if (run.rules != nullptr && run.rules->skips(entry_below, false)) continue;
      // The file is opened later by its path, which the system refuses from
      // a length on; told now, it fails as a file of its own.
      if (entry_path.size() >= platform::path_length_limit) {
        entries.push_back(failed_entry(entry_path, ENAMETOOLONG));
      } else {
        entries.push_back({entry_path, std::nullopt});
      }
    }
  }
}

}  // namespace

bool is_basic_file_name(const std::string& name) {
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = lower_char(c);
  return extension == "bas" || extension == "bi" || extension == "bm";
}

std::vector<WalkEntry> basic_files_under(const std::string& folder, const IgnoreRules* rules) {
  std::vector<WalkEntry> entries;
  Walk run{rules, entries};
  // The folder named on the command line may be a link; nothing below it is followed.
  walk(nullptr, folder, folder, "", run);
  return entries;
}

}  // namespace quillmar
