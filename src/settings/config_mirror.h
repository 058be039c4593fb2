// The library opens the .editorconfig of every folder from a file's up to
// the root, whatever it is. When one of them is not a regular file, the
// library is handed a mirror instead: a private temporary folder tree that
// repeats the path's folders and holds copies of only the regular files, each
// under a name of the mirror's own that no folder above the mirror holds. The
// library then reads exactly those copies, with its own rules for them
// (nearer wins, root = true, sections matched from the folder of their file).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillmar {

class ConfigMirror {
 public:
  // The mirror of `file` (absolute and normal); the tree is removed with the mirror.
  explicit ConfigMirror(const std::filesystem::path& file);
  ~ConfigMirror();
  ConfigMirror(const ConfigMirror&) = delete;
  ConfigMirror& operator=(const ConfigMirror&) = delete;

  // The errno of the step that failed, 0 when the mirror stands.
  int error() const { return error_; }
  // The file's path inside the mirror, to hand the library.
  const std::string& file() const { return file_; }
  // The name the copies go by, the library's config file name.
  const std::string& config_name() const { return config_name_; }
  // The real .editorconfig that a copy named by the library stands for.
  std::string real_config(std::string_view copy) const;

 private:
  void make(const std::filesystem::path& file);
  bool choose_config_name();

  std::filesystem::path top_;  // the real root's place in the mirror
  std::string config_name_;
  std::string file_;
  int error_ = 0;
};

}  // namespace quillmar
