#include "settings/config_file.h"

#include <cerrno>

#include "platform/file_io.h"
#include "platform/file_system.h"

namespace quillmar {

namespace {

ConfigEntry entry_of_failed_look(int error) { return error == ENOENT ? ConfigEntry::none : ConfigEntry::regular; }

}  // namespace

ConfigEntry config_entry_in(const std::filesystem::path& folder) {
  const std::string name = (folder / config_name).string();
  // The link itself first: in the common case it is the only call, as for a
  // folder without the file it already fails.
  platform::StatusResult info = platform::status_of_link(name);
  if (info.error != 0) return entry_of_failed_look(info.error);
  if (info.status.kind == platform::FileKind::link) {
    info = platform::status_of_path(name);
    if (info.error != 0) return entry_of_failed_look(info.error);
  }
  return info.status.kind == platform::FileKind::regular ? ConfigEntry::regular : ConfigEntry::not_regular;
}

std::optional<std::string> regular_file_text(const std::filesystem::path& file) {
  const platform::StatusResult looked = platform::status_of_path(file.string());
  if (looked.error != 0 || looked.status.kind != platform::FileKind::regular) return std::nullopt;
  // Opened without waiting and without taking a terminal, so that what is no
  // longer a regular file holds nothing up; its status then refuses it.
  const platform::FileHandle descriptor(
      platform::open_file(file.string(), platform::OpenPurpose::reading_nonblocking).fd);
  if (!descriptor.is_open()) return std::nullopt;
  const platform::StatusResult opened = platform::status_of_descriptor(descriptor.get());
  if (opened.error != 0 || opened.status.kind != platform::FileKind::regular) return std::nullopt;
  std::string text;
  char block[4096];
  for (;;) {
    const platform::IoResult got = platform::read_once(descriptor.get(), block, sizeof block);
    if (got.error == EINTR) continue;
    if (got.error != 0) return std::nullopt;
    if (got.count == 0) return text;
    text.append(block, got.count);
  }
}

}  // namespace quillmar
