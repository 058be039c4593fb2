#include "settings/config_mirror.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "settings/config_file.h"

namespace quillmar {

namespace fs = std::filesystem;

namespace {

// Writes `text` to a new file, refusing one that is there already.
int write_new_file(const fs::path& file, const std::string& text) {
  const platform::OpenResult opened = platform::open_file(file.string(), platform::OpenPurpose::writing_new_private);
  if (opened.fd < 0) return opened.error;
  platform::FileHandle descriptor(opened.fd);
  std::size_t done = 0;
  while (done < text.size()) {
    const platform::IoResult put = platform::write_once(descriptor.get(), text.data() + done, text.size() - done);
    if (put.error == EINTR) continue;
    if (put.error != 0) return put.error;
    if (put.count == 0) return EIO;
    done += put.count;
  }
  return platform::close_descriptor(descriptor.release());
}

}  // namespace

ConfigMirror::ConfigMirror(const fs::path& file) { make(file); }

ConfigMirror::~ConfigMirror() {
  if (top_.empty()) return;
  std::error_code ignored;
  fs::remove_all(top_, ignored);
}

void ConfigMirror::make(const fs::path& file) {
  std::error_code error;
  const fs::path temporary = fs::absolute(fs::temp_directory_path(error), error).lexically_normal();
  if (error) {
    error_ = error.value();
    return;
  }
  std::string pattern = (temporary / "quillmar-settings-XXXXXX").string();
  if (const int failed = platform::make_temporary_folder(pattern); failed != 0) {
    error_ = failed;
    return;
  }
  top_ = pattern;
  if (!choose_config_name()) return;
  // Every folder from the root down to the file's, as the library climbs
  // them; only a regular .editorconfig gets a copy.
  std::vector<fs::path> folders;
  for (fs::path folder = file.parent_path();; folder = folder.parent_path()) {
    folders.push_back(folder);
    if (folder == folder.root_path() || folder.empty()) break;
  }
  for (const fs::path& folder : folders) {
    if (config_entry_in(folder) != ConfigEntry::regular) continue;
    const std::optional<std::string> text = regular_file_text(folder / quillmar::config_name);
    if (!text) continue;  // one that cannot be read is passed over, as the library passes it over
    const fs::path copy_folder = top_ / folder.relative_path();
    fs::create_directories(copy_folder, error);
    if (error) {
      error_ = error.value();
      return;
    }
    if (const int failed = write_new_file(copy_folder / config_name_, *text); failed != 0) {
      error_ = failed;
      return;
    }
  }
  file_ = (top_ / file.relative_path()).string();
}

bool ConfigMirror::choose_config_name() {
  // The library also tries the name in every folder above the mirror; a
  // fresh random name is one that none of them holds, and each is checked.
  std::random_device random;
  for (int attempt = 0; attempt < 8; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, ".editorconfig-%08x%08x", random(), random());
    bool taken = false;
    for (fs::path folder = top_.parent_path();; folder = folder.parent_path()) {
      // A name that cannot be looked at may be there too.
      if (platform::status_of_link((folder / name).string()).error != ENOENT) taken = true;
      if (taken || folder == folder.root_path() || folder.empty()) break;
    }
    if (!taken) {
      config_name_ = name;
      return true;
    }
  }
  error_ = EEXIST;
  return false;
}

std::string ConfigMirror::real_config(std::string_view copy) const {
  const std::string top = top_.string();
  const std::string tail = platform::path_separator + config_name_;
  if (copy.size() < top.size() + tail.size() || copy.substr(0, top.size()) != top ||
      copy.substr(copy.size() - tail.size()) != tail) {
    return std::string(copy);
  }
  const std::string_view folder = copy.substr(top.size(), copy.size() - top.size() - tail.size());
  return std::string(folder) + platform::path_separator + quillmar::config_name;
}

}  // namespace quillmar
