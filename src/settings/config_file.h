// The .editorconfig of one folder: what it is, told without opening it, and
// its text when it is a regular file. Opening a FIFO waits for a writer and
// reading a device may never end, so only a regular file is ever opened.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmar {

enum class ConfigEntry {
  none,     // nothing of that name, or a link that leads nowhere
  regular,  // a regular file or a link to one; also a name whose kind cannot be told, which no open gets past either
  not_regular,  // a FIFO, a device, a socket or a folder, or a link to one: skipped as if it were not there
};

inline constexpr const char* config_name = ".editorconfig";

ConfigEntry config_entry_in(const std::filesystem::path& folder);

// The bytes of `file` when it is a regular file (links followed), else
// nothing. Its kind is checked again on the opened file, so a name swapped
// for a FIFO since it was looked at is not read either.
std::optional<std::string> regular_file_text(const std::filesystem::path& file);

}  // namespace quillmar
