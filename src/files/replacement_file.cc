#include "files/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <vector>

#include "failure/failure.h"
#include "files/interrupt.h"
#include "files/text_file.h"
#include "platform/extended_attributes.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace quillmar {

namespace {

constexpr int most_links_followed = 40;

// Every so many bytes the disk is asked to start writing what the file holds,
// so that the sync at commit finds little left to do while the layout runs.
constexpr std::size_t write_behind_bytes = std::size_t{2} << 20;

constexpr std::size_t copy_piece = std::size_t{1} << 16;

// The file that writing to `path` reaches: a symbolic link is followed, also
// one whose target does not exist yet, so that the link itself is kept.
// With it, what the system says of that file, which is no link.
struct LinkEnd {
  std::string path;
  platform::StatusResult status;
};

LinkEnd link_end(std::string path) {
  for (int followed = 0; followed < most_links_followed; ++followed) {
    const platform::StatusResult info = platform::status_of_link(path);
    if (info.error != 0 || info.status.kind != platform::FileKind::link) return {std::move(path), info};
    const platform::LinkResult link = platform::read_link(path);
    if (link.error != 0) fail_from_errno(link.error, OpenMode::writing);
    const std::string& target = link.target;
    path = platform::is_rooted(target) ? target : platform::folder_of(path) + platform::path_separator + target;
  }
  throw Failure(FailureCode::file_system_failure, ELOOP);
}

unsigned creation_mode() { return 0666u & ~platform::file_creation_mask(); }

// Six letters for a temporary's name that no other run is likely to pick.
std::string random_letters() {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // One state a thread: the threads of a run commit files side by side.
  thread_local std::uint64_t state = 0;
  if (state == 0) {
    const std::int64_t nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t seconds = nanoseconds / 1'000'000'000;
    state = (static_cast<std::uint64_t>(nanoseconds - seconds * 1'000'000'000) << 20) ^
            static_cast<std::uint64_t>(seconds) ^ (platform::process_id() << 40) ^
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&state)) ^ 0x9e3779b97f4a7c15u;
  }
  std::string text;
  for (int i = 0; i < 6; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    text.push_back(letters[state % (sizeof letters - 1)]);
  }
  return text;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path, SyncGroup* sync_group) : sync_group_(sync_group) {
  LinkEnd end = link_end(path);
  target_ = std::move(end.path);
  const platform::StatusResult& info = end.status;
  if (info.error == 0) {
    if (info.status.kind == platform::FileKind::directory) throw Failure(FailureCode::access_denied, EISDIR);
    if (info.status.kind == platform::FileKind::other) {
      // A device, FIFO or socket is written to, as any program writes to
      // it: put in its place, a new file would take its name away (the
      // name of a system's device among them).
      platform::OpenResult opened = platform::open_file(target_, platform::OpenPurpose::writing_existing);
      if (opened.fd < 0) fail_from_errno(opened.error, OpenMode::writing);
      direct_ = true;
      fd_ = FileDescriptor(opened.fd);
      writer_.emplace(opened.fd);
      return;
    }
    mode_ = info.status.mode;
  } else {
    mode_ = creation_mode();
  }
  const auto slash = target_.find_last_of(platform::path_separators);
  folder_ = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  // Without a name, a run that is killed leaves nothing behind.
  platform::OpenResult made = platform::open_unnamed_temporary(folder_.empty() ? "." : folder_);
  if (made.fd >= 0) {
    unnamed_ = true;
  } else {
    if (made.error != EOPNOTSUPP && made.error != EISDIR && made.error != EINVAL) {
      fail_from_errno(made.error, OpenMode::writing);
    }
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    temporary_ = folder_ + "." + name + ".quillmar-XXXXXX";
    made = platform::make_named_temporary(temporary_);
    if (made.fd < 0) {
      temporary_.clear();
      fail_from_errno(made.error, OpenMode::writing);
    }
    set_temporary_file(temporary_.c_str());
  }
  fd_ = FileDescriptor(made.fd);
  writer_.emplace(made.fd);
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || temporary_.empty() || !kept_.empty()) return;
  set_temporary_file(nullptr);
  platform::remove_name(temporary_.c_str());
}

void ReplacementFile::write(std::string_view bytes) {
  writer_->write(bytes);
  if (direct_) return;
  unsent_ += bytes.size();
  if (unsent_ >= write_behind_bytes) {
    unsent_ = 0;
    // Only a hint: where the file system cannot, commit's fsync does it all.
    platform::start_writing_back(fd_.get());
  }
}

bool ReplacementFile::take_what_the_old_file_carries(const FileStamp& old) {
  if (old.links > 1) return false;
  const platform::StatusResult own_status = platform::status_of_descriptor(fd_.get());
  const std::optional<FileStamp> mine = stamp_of(own_status);
  if (!mine) fail_from_errno(own_status.error, OpenMode::writing);
  device_ = own_status.status.device;
  if (mine->owner != old.owner || mine->group != old.group) {
    if (const int error = platform::change_owner(fd_.get(), old.owner, old.group); error != 0) {
      if (error == EPERM) return false;
      fail_from_errno(error, OpenMode::writing);
    }
  }
  // After the owner, whose change clears the set-user and set-group bits.
  if (const int error = platform::change_mode(fd_.get(), old.mode); error != 0) {
    fail_from_errno(error, OpenMode::writing);
  }

  // ACLs are attributes too. The temporary may have some of its own (from a
  // folder's default ACL) that the old file does not have.
  const platform::AttributeHolder old_file{target_, -1};
  const platform::AttributeHolder own_file{{}, fd_.get()};
  const auto old_names = platform::attribute_names(old_file);
  const auto own_names = platform::attribute_names(own_file);
  if (!old_names || !own_names) return false;
  for (const std::string& name : *own_names) {
    if (std::find(old_names->begin(), old_names->end(), name) != old_names->end()) continue;
    if (platform::remove_attribute(fd_.get(), name) != 0) return false;
  }
  for (const std::string& name : *old_names) {
    const std::optional<std::string> value = platform::attribute_value(old_file, name);
    if (!value) return false;
    if (platform::set_attribute(fd_.get(), name, *value) == 0) continue;
    // An attribute the run may not set is still carried if the file system
    // gave the temporary the same one.
    if (platform::attribute_value(own_file, name) != value) return false;
  }
  return true;
}

void ReplacementFile::name_temporary() {
  const auto slash = target_.find_last_of(platform::path_separators);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  for (int tries = 0;; ++tries) {
    std::string candidate = folder_ + "." + name + ".quillmar-" + random_letters();
    const int error = platform::link_descriptor(fd_.get(), candidate);
    if (error == 0) {
      temporary_ = std::move(candidate);
      unnamed_ = false;
      set_temporary_file(temporary_.c_str());
      return;
    }
    if (error != EEXIST || tries == 100) fail_from_errno(error, OpenMode::writing);
  }
}

void ReplacementFile::rename_into_place() {
  if (unnamed_) name_temporary();
  const int raw = fd_.release();
  if (const int error = platform::close_descriptor(raw); error != 0 && error != EINTR) {
    fail_from_errno(error, OpenMode::writing);
  }
  if (const int error = platform::rename_file(temporary_, target_); error != 0)
    fail_from_errno(error, OpenMode::writing);
}

void ReplacementFile::write_over_old_file(const FileStamp& old) {
  // The temporary gets a name first: should the writing below fail part
  // way, it holds the only whole copy of the new text.
  if (unnamed_) name_temporary();
  const platform::OpenResult reopened = platform::open_file(target_, platform::OpenPurpose::writing_existing);
  FileDescriptor file(reopened.fd);
  if (!file.is_open()) fail_from_errno(reopened.error, OpenMode::writing);
  const std::optional<FileStamp> opened = stamp_of_descriptor(file.get());
  if (!opened || !(opened->identity == old.identity)) throw Failure(FailureCode::changed_while_laid_out);
  set_temporary_file(nullptr);
  kept_ = temporary_;
  std::string piece(copy_piece, '\0');
  std::int64_t size = 0;
  while (const std::size_t got = read_some_at(fd_.get(), piece.data(), piece.size(), size)) {
    write_fully(file.get(), piece.data(), got);
    size += static_cast<std::int64_t>(got);
  }
  if (const int error = platform::truncate_file(file.get(), size); error != 0)
    fail_from_errno(error, OpenMode::writing);
  if (const int error = platform::flush_to_disk(file.get()); error != 0) fail_from_errno(error, OpenMode::writing);
  if (const int error = platform::close_descriptor(file.release()); error != 0 && error != EINTR) {
    fail_from_errno(error, OpenMode::writing);
  }
  kept_.clear();
  platform::remove_name(temporary_.c_str());
}

int ReplacementFile::make_durable() {
  if (sync_group_ == nullptr || !ticket_) return platform::flush_to_disk(fd_.get());
  return sync_group_->make_durable(fd_.get(), *device_, *ticket_);
}

void ReplacementFile::prepare_commit() {
  if (prepared_) return;
  writer_->flush();
  // Nothing more is written: the buffer's memory goes now, not at the commit.
  writer_.reset();
  if (direct_) {
    prepared_ = true;
    return;
  }
  const std::optional<FileStamp> replaced = stamp_of_path(target_);
  carried_ = !replaced || take_what_the_old_file_carries(*replaced);
  if (!replaced) {
    if (const int error = platform::change_mode(fd_.get(), mode_); error != 0)
      fail_from_errno(error, OpenMode::writing);
  }
  // The ticket once every byte and attribute is in: a flush that begins
  // after it holds them all.
  if (sync_group_ != nullptr) {
    if (!device_) {
      const platform::StatusResult own = platform::status_of_descriptor(fd_.get());
      if (own.error == 0) device_ = own.status.device;
    }
    if (device_) ticket_ = sync_group_->ticket(*device_);
  }
  prepared_ = true;
}

void ReplacementFile::commit(const std::optional<FileStamp>& read_as) {
  prepare_commit();
  if (direct_) {
    committed_ = true;
    return;
  }
  const bool carried = carried_;
  if (const int error = make_durable(); error != 0) fail_from_errno(error, OpenMode::writing);
  // Looked at again as late as can be, for a change made while the sync ran.
  const std::optional<FileStamp> old = stamp_of_path(target_);
  if (read_as && (!old || !is_untouched_since(*read_as, *old))) throw Failure(FailureCode::changed_while_laid_out);
  if (old && !carried) {
    write_over_old_file(*old);
  } else {
    rename_into_place();
  }
  set_temporary_file(nullptr);
  committed_ = true;
}

}  // namespace quillmar
