#include "cli/in_place_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure/failure.h"
#include "files/text_file.h"
#include "platform/access_check.h"
#include "platform/file_system.h"

namespace quillmar {

namespace {

constexpr std::size_t piece_size = 1 << 16;

// Whether the user may not write `path`. Root may write any file, so a file
// with no write bit at all counts as read-only for everybody.
bool is_read_only(const std::string& path, const FileStamp& file) {
  if ((file.mode & 0222u) == 0) return true;
  const int error = platform::check_write_access(path);
  return error == EACCES || error == EPERM;
}

}  // namespace

InPlaceOutput::InPlaceOutput(int input_fd, std::string path, FileDescriptor* input_owner, SyncGroup* sync_group,
                             std::optional<std::string_view> input_bytes, std::optional<FileStamp> read_as)
    : input_fd_(input_fd),
      input_owner_(input_owner),
      path_(std::move(path)),
      read_as_(read_as ? read_as : stamp_of_descriptor(input_fd)),
      sync_group_(sync_group),
      input_bytes_(input_bytes) {}

std::size_t InPlaceOutput::read_input(std::int64_t offset, std::size_t size) {
  if (scratch_.size() < size) scratch_.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const std::size_t part =
        read_some_at(input_fd_, scratch_.data() + got, size - got, offset + static_cast<std::int64_t>(got));
    if (part == 0) break;
    got += part;
  }
  return got;
}

bool InPlaceOutput::input_holds(std::string_view bytes) {
  if (input_bytes_) {
    const auto at = static_cast<std::size_t>(matched_);
    const std::size_t size = std::min(bytes.size(), input_bytes_->size() - at);
    const char* mine = input_bytes_->data() + at;
    // The prefix that matches is taken from the input when a replacement begins.
    const std::size_t same = static_cast<std::size_t>(std::mismatch(mine, mine + size, bytes.data()).first - mine);
    matched_ += static_cast<std::int64_t>(same);
    return same == bytes.size();
  }
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), piece_size);
    if (read_input(matched_, size) != size || std::memcmp(scratch_.data(), bytes.data(), size) != 0) return false;
    matched_ += static_cast<std::int64_t>(size);
    bytes.remove_prefix(size);
  }
  return true;
}

void InPlaceOutput::begin_replacement() {
  differs_ = true;
  if (path_.empty()) return;
  if (read_as_ && is_read_only(path_, *read_as_)) throw Failure(FailureCode::file_read_only);
  replacement_.emplace(path_, sync_group_);
  if (input_bytes_) {
    replacement_->write(input_bytes_->substr(0, static_cast<std::size_t>(matched_)));
    return;
  }
  for (std::int64_t copied = 0; copied < matched_;) {
    const auto size = static_cast<std::size_t>(std::min<std::int64_t>(matched_ - copied, piece_size));
    if (read_input(copied, size) != size) throw Failure(FailureCode::input_past_end);
    replacement_->write(std::string_view(scratch_.data(), size));
    copied += static_cast<std::int64_t>(size);
  }
}

void InPlaceOutput::write(std::string_view bytes) {
  if (!differs_) {
    const std::int64_t before = matched_;
    if (input_holds(bytes)) return;
    // The part of `bytes` that matched is copied with the prefix below.
    bytes.remove_prefix(static_cast<std::size_t>(matched_ - before));
    begin_replacement();
  }
  if (replacement_) replacement_->write(bytes);
}

bool InPlaceOutput::finish() {
  finish_comparing();
  if (replacement_) {
    if (input_owner_ != nullptr && !platform::open_files_can_be_replaced) input_owner_->reset();
    replacement_->commit(read_as_);
  }
  return differs_;
}

bool InPlaceOutput::finish_before_commit() {
  finish_comparing();
  if (replacement_) replacement_->prepare_commit();
  // What is held now waits for the commit: nothing of the input any more,
  // which may be closed before it.
  input_bytes_.reset();
  scratch_ = std::string();
  input_fd_ = -1;
  input_owner_ = nullptr;
  return differs_;
}

void InPlaceOutput::commit() {
  if (replacement_) replacement_->commit(read_as_);
}

void InPlaceOutput::finish_comparing() {
  // An output that is a shorter prefix of the input differs too.
  if (!differs_) {
    const bool input_left =
        input_bytes_ ? static_cast<std::size_t>(matched_) < input_bytes_->size() : read_input(matched_, 1) != 0;
    if (input_left) begin_replacement();
  }
}

std::string InPlaceOutput::kept_temporary() const {
  return replacement_ ? replacement_->kept_temporary() : std::string();
}

}  // namespace quillmar
