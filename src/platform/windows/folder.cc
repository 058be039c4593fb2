#include "platform/folder.h"

#include <windows.h>

#include <cerrno>

#include "platform/windows/system_errors.h"
#include "platform/windows/wide_names.h"

namespace quillmar::platform {

// With the long paths the program's manifest asks for, the length of a whole
// path of wide characters.
const std::size_t path_length_limit = 32767;

namespace {

// A folder is reached by its path on Windows, which lists a folder by a
// pattern of names rather than through an open handle.
struct OpenFolder {
  std::wstring path;
};

OpenFolder* as_folder(void* stream) { return static_cast<OpenFolder*>(stream); }

std::wstring entry_path(const std::wstring& folder, const std::string& name) {
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path.push_back(L'\\');
  return path + wide_of(name);
}

// A folder that is a reparse point (a link or a junction) is a link, which
// the walk does not enter; a file that is one (a cloud placeholder among
// them) is read through, as the file it stands for.
FileKind kind_of_attributes(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return FileKind::regular;
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::link : FileKind::directory;
}

}  // namespace

Folder::~Folder() { delete as_folder(stream_); }

int Folder::open(const std::string& path) { return open_at(-1, path, 0); }

int Folder::open_entry(const Folder& parent, const std::string& name) {
  if (parent.stream_ == nullptr) return EBADF;
  return open_at(0, utf8_of(entry_path(as_folder(parent.stream_)->path, name)), 1);
}

// `parent_fd` is unused here; `flags` is 1 where a link is refused.
int Folder::open_at(int, const std::string& name, int flags) {
  const std::wstring path = wide_of(name.empty() ? std::string(".") : name);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return last_error_number();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  if (flags != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return ELOOP;
  delete as_folder(stream_);
  stream_ = new OpenFolder{path};
  return 0;
}

int Folder::fd() const { return -1; }

int Folder::list(const std::function<void(const FolderEntry&)>& visit) {
  if (stream_ == nullptr) return EBADF;
  const std::wstring pattern = entry_path(as_folder(stream_)->path, "*");
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error_number_of(error);
  }
  int error = 0;
  for (;;) {
    const std::string name = utf8_of(entry.cFileName);
    visit(FolderEntry{name, kind_of_attributes(entry.dwFileAttributes)});
    if (!::FindNextFileW(search, &entry)) {
      if (::GetLastError() != ERROR_NO_MORE_FILES) error = last_error_number();
      break;
    }
  }
  ::FindClose(search);
  return error;
}

EntryKindResult Folder::kind_of_entry(const std::string& name) const {
  if (stream_ == nullptr) return EntryKindResult{FileKind::other, EBADF};
  const DWORD attributes = ::GetFileAttributesW(entry_path(as_folder(stream_)->path, name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKindResult{FileKind::other, last_error_number()};
  return EntryKindResult{kind_of_attributes(attributes), 0};
}

}  // namespace quillmar::platform
