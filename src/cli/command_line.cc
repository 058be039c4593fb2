#include "cli/command_line.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "cli/diff_output.h"
#include "cli/failure_message.h"
#include "cli/folder_walk.h"
#include "cli/in_place_output.h"
#include "cli/line_ranges.h"
#include "cli/quoted_name.h"
#include "cli/spilled_text.h"
#include "cli/wake_ups.h"
#include "failure/failure.h"
#include "files/buffered_writer.h"
#include "files/error_text.h"
#include "files/file_identity.h"
#include "files/interrupt.h"
#include "files/open_file.h"
#include "files/replacement_file.h"
#include "files/text_file.h"
#include "layout/layout.h"
#include "layout/text_lines.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/memory_file.h"
#include "platform/standard_streams.h"
#include "quillmar_version.h"
#include "settings/settings_cache.h"

namespace quillmar {

namespace {

// Writes `text` whole; false when it could not be written.
bool write_message(int fd, std::string_view text) {
  try {
    write_fully(fd, text.data(), text.size());
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// The messages of a run on the command line, and what it prints on standard
// output; a message that cannot be written makes the run fail, as nobody has
// been told.
class Messages {
 public:
  explicit Messages(const StandardStreams& streams) : streams_(streams) {}
  void say(std::string_view text) { put(streams_.messages, text); }
  void print(std::string_view text) { put(streams_.output, text); }
  bool lost() const { return lost_; }
  // A text for standard output, held and written later, that could not be written.
  void lose() { lost_ = true; }

  // While gathering, the texts are kept and written together at flush (or
  // once many have come), in the order they came: a run over thousands of
  // files then makes a write call for many names, not one for each.
  void gather(bool on) {
    if (!on) flush();
    gathering_ = on;
  }
  void flush() {
    if (gathered_.empty()) return;
    lost_ = !write_message(gathered_fd_, gathered_) || lost_;
    gathered_.clear();
  }

 private:
  static constexpr std::size_t most_gathered = std::size_t{1} << 16;

  void put(int fd, std::string_view text) {
    if (!gathering_) {
      lost_ = !write_message(fd, text) || lost_;
      return;
    }
    if (fd != gathered_fd_) flush();
    gathered_fd_ = fd;
    gathered_.append(text);
    if (gathered_.size() >= most_gathered) flush();
  }

  const StandardStreams& streams_;
  bool lost_ = false;
  bool gathering_ = false;
  int gathered_fd_ = -1;
  std::string gathered_;
};

// Where the words and the printed bytes of one job go: straight to the
// streams, or, when jobs run side by side, held until every job before it
// has been written out, so that the run says and prints exactly what it
// would on one core, in the same order.
class JobStreams {
 public:
  virtual ~JobStreams() = default;
  virtual void say(std::string_view text) = 0;
  // A short text for standard output, such as a name that --check lists.
  virtual void print(std::string_view text) = 0;
  // Standard output for the bytes of a layout or a diff; flush_printed
  // after the last of them.
  virtual TextSink& printed() = 0;
  virtual void flush_printed() = 0;
};

class DirectStreams : public JobStreams {
 public:
  DirectStreams(Messages& messages, int output_fd) : messages_(messages), printed_(output_fd) {}
  void say(std::string_view text) override { messages_.say(text); }
  void print(std::string_view text) override { messages_.print(text); }
  TextSink& printed() override { return printed_; }
  void flush_printed() override { printed_.flush(); }

 private:
  Messages& messages_;
  BufferedWriter printed_;
};

class HeldStreams : public JobStreams, private TextSink {
 public:
  void say(std::string_view text) override { said_.append(text); }
  void print(std::string_view text) override { printed_text_.append(text); }
  TextSink& printed() override { return *this; }
  void flush_printed() override {}

  // Writes what the job said and printed; false when the bytes of a layout
  // or a diff could not be written, with the failure in `failure`, which
  // fails the job as it would have failed written straight. A short text
  // that could not be written makes the run fail, as Messages::print does.
  bool release(Messages& messages, int output_fd, std::optional<Failure>& failure) {
    messages.say(said_);
    if (printed_text_.empty()) return true;
    if (!printed_bytes_) {
      // Short texts, such as the names --check lists, go with the messages.
      StringSink text;
      printed_text_.write_to(text);
      messages.print(text.text);
      return true;
    }
    messages.flush();
    try {
      BufferedWriter output(output_fd);
      printed_text_.write_to(output);
      output.flush();
      return true;
    } catch (const Failure& caught) {
      if (!printed_bytes_) {
        messages.lose();
        return true;
      }
      failure = caught;
      return false;
    }
  }

 private:
  void write(std::string_view bytes) override {
    printed_bytes_ = true;
    printed_text_.append(bytes);
  }

  bool printed_bytes_ = false;

  std::string said_;
  SpilledText printed_text_;  // beyond a bound on disk, so that memory stays flat
};

// The faults of structure that the modern layout finds, one line each on
// the messages in the form that editors' problem matchers and Vim's
// errorformat read: "NAME:LINE:COLUMN: warning: NEXT without FOR".
class DiagnosticMessages : public DiagnosticSink {
 public:
  DiagnosticMessages(JobStreams& messages, std::string shown_name)
      : messages_(messages), shown_(std::move(shown_name)) {}
  void report(const Diagnostic& diagnostic) override {
    messages_.say(shown_ + ":" + std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.first_column) +
                  ": warning: " + diagnostic.message + "\n");
  }

 private:
  JobStreams& messages_;
  std::string shown_;
};

// One file of the run and where its lines go. Every input is resolved
// before anything is written, so that no output can land on any of them.
struct Job {
  std::string argument;  // as given, or found in a folder; "-" is standard input
  std::string input_path;
  std::optional<FileIdentity> input;
  std::optional<Failure> failure;  // a name that could not be resolved
  bool to_standard_output = false;
  bool found_in_walk = false;  // then it must still be a regular file when opened
  std::string output_name;     // named or derived, for a file output
};

// Standard input in a file of its own, so that it can be read twice: once
// by the layout and once to be compared with it.
FileDescriptor spooled_standard_input(int input_fd) {
  // A closed standard input is a failure, not an empty spool.
  if (input_fd < 0) throw Failure(FailureCode::bad_file_mode, EBADF);
  const platform::OpenResult opened = platform::open_memory_file("quillmar-standard-input");
  if (opened.fd < 0) fail_from_errno(opened.error, OpenMode::writing);
  FileDescriptor spool(opened.fd);
  std::string block(1 << 16, '\0');
  while (const std::size_t got = read_some(input_fd, block.data(), block.size())) {
    write_fully(spool.get(), block.data(), got);
  }
  if (const int error = platform::move_to_offset(spool.get(), 0)) fail_from_errno(error, OpenMode::reading);
  return spool;
}

// A file up to this size is read whole for --check and --write, and its
// layout compared with the bytes in memory; a larger one is compared with a
// second reading of the file, piece by piece, so that memory stays flat.
constexpr std::size_t whole_input_limit = std::size_t{1} << 20;

// The whole of a small regular file open on `fd` (`opened` its status), read
// from its start; nothing for any other, whose offset is then at its start.
std::optional<std::string> small_input(int fd, const platform::StatusResult& opened) {
  if (opened.error != 0 || opened.status.kind != platform::FileKind::regular ||
      opened.status.size > static_cast<std::int64_t>(whole_input_limit)) {
    return std::nullopt;
  }
  // One byte more than the file was, to find its end in one read.
  std::string text(static_cast<std::size_t>(opened.status.size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      // The file grew since it was looked at.
      if (text.size() > whole_input_limit) {
        if (const int error = platform::move_to_offset(fd, 0)) fail_from_errno(error, OpenMode::reading);
        return std::nullopt;
      }
      text.resize(std::min(text.size() * 2, whole_input_limit + 1));
    }
    const std::size_t got_now = read_some(fd, text.data() + got, text.size() - got);
    if (got_now == 0) break;
    got += got_now;
  }
  text.resize(got);
  return text;
}

// A path below the working directory as relative to it, as the user named the files.
std::string as_given(const std::string& path) {
  std::error_code error;
  const std::filesystem::path relative =
      std::filesystem::path(path).lexically_relative(std::filesystem::current_path(error));
  if (error || relative.empty() || *relative.begin() == "..") return path;
  return relative.string();
}

bool is_folder(const std::string& path) {
  const platform::StatusResult found = platform::status_of_path(path);
  return found.error == 0 && found.status.kind == platform::FileKind::directory;
}

// --lines over a range that the layout cannot take on its own.
struct RangeRefused {};

// What became of one file. in_order: not laid out yet, as it writes a file
// of its own, and outputs into derived names are checked against those
// written before them, which needs every job before it done.
// committing: laid out, its replacement waiting to be committed together
// with the other files of its thread.
enum class JobEnd { laid_out, unchanged, changed, failed, in_order, committing };

// Whether a job may be laid out before the jobs ahead of it are done.
enum class JobOrder { any, after_those_before };

// A file of -w laid out and written, whose commit waits: the replacement
// and what is said once it is in place.
struct PendingCommit {
  std::unique_ptr<InPlaceOutput> output;
  std::int64_t line_count = 0;
};

class CommandRun {
 public:
  CommandRun(const Command& command, const StandardStreams& streams, Messages& messages, DiffColoring diff_coloring)
      : command_(command), streams_(streams), messages_(messages), diff_coloring_(diff_coloring) {}

  // The jobs of the run, or a usage error before anything is done.
  std::optional<std::string> plan() {
    for (const std::string& file : command_.files) {
      if (file == "-") {
        add_job(file, file);
        continue;
      }
      // A name is the path as given: no letter case is looked up, and a
      // backslash is a byte of a name like any other.
      const std::string& path = file;
      if (!is_folder(path)) {
        add_job(file, path);
        continue;
      }
      if (command_.mode == CommandMode::lay_out) {
        return file + " is a folder; lay its files out with --write, --check or --diff";
      }
      if (!command_.line_ranges.empty()) return "--lines takes a single file, and " + file + " is a folder";
      const IgnoreRules rules(path, command_.excludes, command_.git_ignores ? GitIgnores::used : GitIgnores::not_used);
      if (!rules.refused_pattern().empty()) return "--exclude " + rules.refused_pattern() + " is not a pattern";
      for (const WalkEntry& found : basic_files_under(path, &rules)) {
        if (found.failure) {
          add_failed_job(found.path, *found.failure);
        } else {
          add_job(found.path, found.path, true);
        }
      }
    }
    if (!command_.output_name.empty() && jobs_.size() > 1) return "-o names the output of a single file";
    if (!command_.line_ranges.empty() && jobs_.size() > 1) return "--lines takes a single file";
    return std::nullopt;
  }

  int run() {
    // Looked at once, before any job may print.
    standard_output_is_an_input();
    const std::size_t threads = thread_count();
    // A single file may have its lines read on the threads that no other
    // file takes.
    if (jobs_.size() == 1) layout_threads_ = threads;
    if (threads <= 1 || jobs_.size() <= 1) return run_in_order();
    return run_side_by_side(threads);
  }

 private:
  void add_job(const std::string& argument, const std::string& path, bool found_in_walk = false) {
    Job job;
    job.argument = argument;
    job.found_in_walk = found_in_walk;
    job.input_path = path;
    job.to_standard_output = argument == "-" || command_.destination == Destination::standard_output;
    job.input = argument == "-" ? identity_of_descriptor(streams_.input) : identity_of_path(path);
    if (command_.mode != CommandMode::lay_out && argument != "-") {
      // A file named twice (another spelling, a link) is laid out once.
      if (is_input(job.input)) return;
    }
    if (command_.mode == CommandMode::lay_out && !job.to_standard_output) {
      job.output_name = command_.output_name.empty() ? derive_command_line_output_name(argument) : command_.output_name;
    }
    if (job.input) {
      inputs_.push_back(*job.input);
      input_set_.emplace(job.input->device, job.input->inode);
    }
    jobs_.push_back(std::move(job));
  }

  bool is_input(const std::optional<FileIdentity>& file) const {
    return file && input_set_.count({file->device, file->inode}) != 0;
  }

  void add_failed_job(const std::string& argument, const Failure& failure) {
    Job job;
    job.argument = argument;
    job.input_path = argument;
    job.failure = failure;
    jobs_.push_back(std::move(job));
  }

  // The name of the file in messages.
  std::string shown_name(const Job& job) const {
    if (job.argument == "-" && !command_.stdin_filename.empty()) return printable_name(command_.stdin_filename);
    return printable_name(job.input_path);
  }

  // The name as it is, for the list of --check and the headers of --diff.
  std::string listed_name(const Job& job) const {
    return job.argument == "-" && !command_.stdin_filename.empty() ? command_.stdin_filename : job.input_path;
  }

  void say_about(JobStreams& out, const Job& job, std::string_view what) {
    out.say("quillmar: " + shown_name(job) + ": " + std::string(what) + "\n");
  }

  JobEnd refuse(JobStreams& out, const Job& job, std::string_view why) {
    say_about(out, job, why);
    return JobEnd::failed;
  }

  // The settings of the job's file, or a refusal in `why`.
  std::optional<Settings> settings_of(const Job& job, std::string& why) {
    StyleChoices from_files;
    const std::string settings_path = job.argument == "-" ? command_.stdin_filename : job.input_path;
    if (command_.read_settings && !settings_path.empty()) {
      FileSettings found;
      {
        // The cache is the run's, shared by the jobs that run side by side.
        const std::lock_guard<std::mutex> lock(settings_mutex_);
        found = settings_cache_.settings_for(settings_path);
      }
      if (found.problem) {
        const SettingProblem& problem = *found.problem;
        why = (problem.file.empty() ? std::string(".editorconfig") : printable_name(as_given(problem.file))) + ": " +
              problem.key + (problem.value.empty() ? "" : " = " + printable_name(problem.value)) + ": expected " +
              problem.expected;
        return std::nullopt;
      }
      from_files = found.choices;
    }
    // The flags over the files, each setting apart: --indent tab keeps a file's indent size.
    // Then a classic flag's style, then the modern style, which a formatter
    // run from a script or an editor lays out unless told otherwise.
    StyleChoices by_default;
    by_default.style = Style::modern;
    const StyleChoices layers[] = {command_.choices, from_files, style_implied_by(command_.style_flags), by_default};
    Settings settings = settle(layers, SettlingRule{IndentLayers::apart, false});
    if (const std::optional<StyleMismatch> mismatch = style_mismatch(settings.style, command_.style_flags)) {
      why = mismatch->flag_style == Style::classic
                ? mismatch->flag + " is a step of the classic style, and the settings give this file the modern style"
                : mismatch->flag + " is a setting of the modern style; choose it with --style modern";
      return std::nullopt;
    }
    return settings;
  }

  // With `pending`, a replacement of -w may be left to commit later there.
  JobEnd lay_out_job(const Job& job, JobStreams& out, JobOrder order = JobOrder::after_those_before,
                     PendingCommit* pending = nullptr) {
    try {
      if (job.failure) throw *job.failure;
      // What every mode does first: the file's settings, and no printing
      // onto a file that is an input. Each mode then opens the input with
      // open_input, the output to a file only once that output is found sound.
      std::string why;
      const std::optional<Settings> settings = settings_of(job, why);
      if (!settings) return refuse(out, job, why);
      const bool to_standard_output = goes_to_standard_output(job, *settings);
      if (prints_to_standard_output(to_standard_output) && standard_output_is_an_input()) {
        return refuse(out, job, error_text(FailureCode::output_is_input));
      }
      if (command_.mode == CommandMode::lay_out) {
        if (to_standard_output) return lay_out_to_standard_output(job, *settings, out);
        if (order == JobOrder::any) return JobEnd::in_order;
        return lay_out_to_file(job, *settings, out);
      }
      if (command_.mode == CommandMode::diff) return show_diff(job, *settings, out);
      return lay_out_in_place(job, *settings, out, pending);
    } catch (const Failure& failure) {
      return refuse(out, job, failure_message(failure));
    } catch (const RangeRefused&) {
      return refuse(out, job,
                    "the lines asked for cannot be laid out on their own: a byte 26 above their end ends the "
                    "classic reading");
    } catch (const std::bad_alloc&) {
      return refuse(out, job, failure_message(Failure(FailureCode::out_of_memory)));
    }
  }

  // Where a laid-out file goes with no -w, --check or --diff: the modern
  // style to standard output, as other formatters print, unless -o names a
  // file; the classic style into the name derived beside its input.
  bool goes_to_standard_output(const Job& job, const Settings& settings) const {
    if (job.to_standard_output) return true;
    return command_.output_name.empty() && settings.style == Style::modern;
  }

  // The layout of the job's input into `output`: whole, or with --lines only
  // those lines, the file read into memory as the ranges need the text above
  // them. Returns the count of the lines read.
  // `read_whole`, when given, is the whole input, read already.
  // `output_waits`: what `output` writes to may keep a write waiting on
  // another process (a pipe, a terminal), so it is written on this thread.
  std::int64_t lay_out_input(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                             bool output_waits, InputRole role = InputRole::source,
                             const std::string* read_whole = nullptr) {
    if (command_.line_ranges.empty()) {
      if (read_whole != nullptr) return lay_out_bytes(*read_whole, settings, output, diagnostics, role);
      return lay_out_descriptor(input_fd, settings, output, diagnostics, role, {layout_threads_, !output_waits});
    }
    std::string read_now;
    if (read_whole == nullptr) {
      std::string block(1 << 16, '\0');
      while (const std::size_t got = read_some(input_fd, block.data(), block.size()))
        read_now.append(block.data(), got);
    }
    const std::string& text = read_whole != nullptr ? *read_whole : read_now;
    if (!lay_out_line_ranges(text, command_.line_ranges, settings, output)) throw RangeRefused{};
    return static_cast<std::int64_t>(split_lines(text).size());
  }

  bool prints_to_standard_output(bool to_standard_output) const {
    if (command_.mode == CommandMode::lay_out) return to_standard_output;
    return command_.mode == CommandMode::check || command_.mode == CommandMode::diff;
  }

  // The input of the job; a copy of standard input that can be read twice
  // where the layout is compared with it.
  // `opened`, when given, gets what the system says of the opened file.
  FileDescriptor open_input(const Job& job, platform::StatusResult* opened = nullptr) {
    if (job.found_in_walk) return open_regular_for_reading(job.input_path, opened);
    if (job.argument != "-") return open_for_reading(job.input_path, opened);
    if (command_.mode != CommandMode::lay_out) {
      FileDescriptor spool = spooled_standard_input(streams_.input);
      if (opened != nullptr) *opened = platform::status_of_descriptor(spool.get());
      return spool;
    }
    if (streams_.input < 0) throw Failure(FailureCode::bad_file_mode, EBADF);
    return duplicate_descriptor(streams_.input, OpenMode::reading);
  }

  bool standard_output_is_an_input() {
    if (!standard_output_) standard_output_ = identity_of_descriptor(streams_.output);
    return is_input(*standard_output_);
  }

  // Whether standard output is anything but a regular file: a pipe or a
  // terminal may keep a write waiting on the process at its other end.
  bool standard_output_may_wait() {
    if (!standard_output_waits_) {
      const platform::StatusResult status = platform::status_of_descriptor(streams_.output);
      standard_output_waits_ = status.error != 0 || status.status.kind != platform::FileKind::regular;
    }
    return *standard_output_waits_;
  }

  std::size_t thread_count() const {
    if (command_.threads != 0) return command_.threads;
    return std::max(1U, std::thread::hardware_concurrency());
  }

  int run_in_order() {
    int status = 0;
    for (const Job& job : jobs_) {
      DirectStreams out(messages_, streams_.output);
      const JobEnd end = lay_out_job(job, out);
      if (end == JobEnd::failed || end == JobEnd::changed) status = 1;
    }
    return status;
  }

  // What one job left for the run to write out.
  struct HeldJob {
    HeldStreams streams;
    JobEnd end = JobEnd::failed;
    bool interrupted = false;
    std::exception_ptr error;  // anything else that ended it
    PendingCommit pending;
  };

  // A job's place in the run: its result, once a thread has laid it out.
  struct JobSlot {
    std::unique_ptr<HeldJob> result;
    std::atomic<bool> ready{false};
  };

  // The jobs on `threads` threads, each job's words and printed bytes held
  // until those of the jobs before it are written. A job starts only within
  // a window of jobs past the last one written, so that what is held stays
  // within a bound however many files the run has. The jobs are handed out
  // by a counter and each result is waited for on its own flag, so that a
  // thread takes a job and gives its result back without a lock, and the
  // system is asked to wake a thread only when one waits: with thousands of
  // small files, a lock and a wake-up of every thread per file cost more
  // than the layouts.
  int run_side_by_side(std::size_t threads) {
    // The files written side by side are made durable in batches, where the
    // system can flush a whole file system at once.
    SyncGroup sync_group;
    sync_group_ = platform::can_flush_file_system() ? &sync_group : nullptr;
    // Files of -w wait for their commit in the window, and the more wait,
    // the more one flush makes durable: theirs is wider.
    const bool commits_wait = command_.mode == CommandMode::write && sync_group_ != nullptr;
    const std::size_t window = commits_wait ? std::max<std::size_t>(threads * 4, 512) : threads * 4;
    // Each file waiting holds a descriptor: the run holds about 256 of them
    // at most, well within the usual limit of 1024 open files.
    const std::size_t commits_at_once = std::clamp<std::size_t>(256 / threads, 1, 32);
    const std::size_t job_count = jobs_.size();
    const auto slots = std::make_unique<JobSlot[]>(job_count);
    std::atomic<std::size_t> next{0};     // the next job to start
    std::atomic<std::size_t> written{0};  // the jobs written out; stopped_writing once nothing more is
    constexpr std::size_t stopped_writing = std::numeric_limits<std::size_t>::max() / 2;
    std::atomic<bool> stop{false};
    WakeUps job_done;  // the writing thread waits on it for the job it writes next
    // The job that the writing thread waits for, so that only that job's
    // end wakes it.
    std::atomic<std::size_t> awaited{job_count};
    WakeUps window_moved;  // the threads wait on it for the window to reach their jobs
    auto publish = [&](std::size_t index, std::unique_ptr<HeldJob> result) {
      // Every job before this one was started, so each of them comes.
      if (result->interrupted || result->error) stop.store(true, std::memory_order_release);
      JobSlot& slot = slots[index];
      slot.result = std::move(result);
      slot.ready.store(true, std::memory_order_release);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (awaited.load(std::memory_order_relaxed) == index) job_done.wake_all();
    };
    auto work = [&] {
      // This thread's files of -w whose commit waits, so that one flush of
      // the file system makes many durable: committed, in their order, once
      // there are a few, and always before this thread waits or ends, as the
      // run waits for each of them.
      std::vector<std::pair<std::size_t, std::unique_ptr<HeldJob>>> waiting;
      auto commit_waiting = [&] {
        // Once the writing has stopped, nobody waits for them: their
        // temporaries go, and the files stay as they were.
        const bool wanted = written.load(std::memory_order_acquire) < stopped_writing;
        for (auto& [index, result] : waiting) {
          if (wanted) {
            try {
              result->end = commit_in_place(jobs_[index], result->pending, result->streams);
            } catch (const Interrupted&) {
              result->interrupted = true;
            } catch (...) {
              result->error = std::current_exception();
            }
          }
          result->pending.output.reset();
          publish(index, std::move(result));
        }
        waiting.clear();
      };
      while (!stop.load(std::memory_order_acquire)) {
        const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= job_count) break;
        if (index >= written.load(std::memory_order_acquire) + window) commit_waiting();
        for (std::size_t done = written.load(std::memory_order_acquire); index >= done + window;
             done = written.load(std::memory_order_acquire)) {
          window_moved.wait_until([&] { return written.load(std::memory_order_acquire) != done; });
        }
        // Once the writing has stopped, no job is waited for any more. A job
        // before one that stopped the run still is, and is laid out.
        if (written.load(std::memory_order_acquire) >= stopped_writing) break;
        auto result = std::make_unique<HeldJob>();
        try {
          result->end =
              lay_out_job(jobs_[index], result->streams, JobOrder::any, commits_wait ? &result->pending : nullptr);
        } catch (const Interrupted&) {
          result->interrupted = true;
        } catch (...) {
          result->error = std::current_exception();
        }
        if (result->end == JobEnd::committing) {
          waiting.emplace_back(index, std::move(result));
          if (waiting.size() >= commits_at_once) commit_waiting();
          continue;
        }
        publish(index, std::move(result));
      }
      commit_waiting();
    };
    int status = 0;
    std::exception_ptr error;
    bool interrupted = false;
    {
      std::vector<std::jthread> workers;
      workers.reserve(threads);
      // Before the workers are joined, on every way out: none is left
      // waiting for a window that never moves.
      struct StopOnExit {
        std::atomic<bool>& stop;
        std::atomic<std::size_t>& written;
        WakeUps& window_moved;
        ~StopOnExit() {
          stop.store(true, std::memory_order_release);
          written.store(stopped_writing, std::memory_order_release);
          window_moved.wake_all();
        }
      };
      for (std::size_t i = 0; i < threads; ++i) {
        try {
          workers.emplace_back(work);
        } catch (const std::system_error&) {
          // A limit of the system's on threads: the run goes on with those
          // it gave, or in order on this one.
          break;
        }
      }
      if (workers.empty()) {
        sync_group_ = nullptr;
        return run_in_order();
      }
      const StopOnExit stop_on_exit{stop, written, window_moved};
      // What the jobs say and list goes out in as few writes as it can, and
      // at the latest when the next job is not ready.
      struct GatherWhileHere {
        Messages& messages;
        explicit GatherWhileHere(Messages& gathering) : messages(gathering) { messages.gather(true); }
        ~GatherWhileHere() { messages.gather(false); }
      } gather{messages_};
      // The threads waiting for the window to move are woken a stretch of
      // it at a time, not after every job: a wake-up of every one of them
      // per file cost more than small files' layouts. They are always woken
      // before this thread waits for a job, so that the thread laying that
      // job out is never left waiting for it.
      const std::size_t wake_every = std::max<std::size_t>(window / 4, 1);
      std::size_t woken_at = 0;
      for (std::size_t index = 0; index < job_count; ++index) {
        JobSlot& slot = slots[index];
        if (!slot.ready.load(std::memory_order_acquire)) {
          messages_.flush();
          if (woken_at != index) {
            window_moved.wake_all();
            woken_at = index;
          }
          // Told before the wait's last look at the slot: either the job's
          // thread sees that it is awaited, or this thread sees it ready.
          awaited.store(index, std::memory_order_seq_cst);
          job_done.wait_until([&] { return slot.ready.load(std::memory_order_acquire); });
        }
        std::unique_ptr<HeldJob> result = std::move(slot.result);
        written.store(index + 1, std::memory_order_release);
        if (index + 1 - woken_at >= wake_every) {
          window_moved.wake_all();
          woken_at = index + 1;
        }
        if (result->end == JobEnd::in_order) {
          // A job that had to wait for every job before it: laid out here, now.
          messages_.gather(false);
          result->end = run_job_in_order(jobs_[index], interrupted, error);
          messages_.gather(true);
          if (result->end == JobEnd::failed || result->end == JobEnd::changed) status = 1;
          if (interrupted || error) break;
          continue;
        }
        std::optional<Failure> failure;
        if (!result->streams.release(messages_, streams_.output, failure)) {
          DirectStreams out(messages_, streams_.output);
          refuse(out, jobs_[index], failure_message(*failure));  // gathered too, in its place
          status = 1;
        }
        if (result->end == JobEnd::failed || result->end == JobEnd::changed) status = 1;
        if (result->interrupted || result->error) {
          interrupted = result->interrupted;
          error = result->error;
          break;
        }
      }
    }
    if (interrupted) throw Interrupted();
    if (error) std::rethrow_exception(error);
    return status;
  }

  // A job laid out by the thread that writes the run's output, straight to
  // it; an interruption or another failure is handed back to end the run.
  JobEnd run_job_in_order(const Job& job, bool& interrupted, std::exception_ptr& error) {
    try {
      DirectStreams out(messages_, streams_.output);
      return lay_out_job(job, out);
    } catch (const Interrupted&) {
      interrupted = true;
    } catch (...) {
      error = std::current_exception();
    }
    return JobEnd::failed;
  }

  JobEnd lay_out_to_standard_output(const Job& job, const Settings& settings, JobStreams& out) {
    FileDescriptor input = open_input(job);
    if (streams_.output < 0) throw Failure(FailureCode::bad_file_mode, EBADF);
    DiagnosticMessages diagnostics(out, shown_name(job));
    std::int64_t line_count = 0;
    try {
      line_count = lay_out_input(input.get(), settings, out.printed(), &diagnostics, standard_output_may_wait());
      out.flush_printed();
    } catch (const Interrupted&) {
      say_about(out, job, "interrupted");
      throw;
    }
    report_done(out, job, "-", line_count);
    return JobEnd::laid_out;
  }

  JobEnd lay_out_to_file(const Job& job, const Settings& settings, JobStreams& out) {
    const std::string& output_path = job.output_name;
    const std::optional<FileIdentity> existing = identity_of_path(output_path);
    const std::string shown_output = printable_name(output_path);
    if (existing && existing == job.input) return refuse(out, job, error_text(FailureCode::output_is_input));
    if (is_among(existing, inputs_)) {
      return refuse(out, job, shown_output + " is an input of this run; name the output with -o");
    }
    if (is_among(existing, written_)) {
      return refuse(out, job, shown_output + " was already written in this run; name the output with -o");
    }
    // The old file, if any, stays whole until the new one is complete.
    const std::string kept = "; " + shown_output + (existing ? " left as it was" : " not written");
    std::int64_t line_count = 0;
    std::optional<ReplacementFile> output;
    try {
      FileDescriptor input = open_input(job);
      output.emplace(output_path);
      DiagnosticMessages diagnostics(out, shown_name(job));
      line_count = lay_out_input(input.get(), settings, *output, &diagnostics, output->writes_through());
      output->commit();
    } catch (const Interrupted&) {
      say_about(out, job, "interrupted" + kept);
      throw;
    } catch (const Failure& failure) {
      // An input that cannot be opened leaves the output untouched and unnamed.
      if (!output) throw;
      return refuse(out, job, failure_message(failure) + kept);
    }
    if (auto written = identity_of_path(output->target())) written_.push_back(*written);
    report_done(out, job, shown_output, line_count);
    return JobEnd::laid_out;
  }

  // --check and --write: the layout compared with the file as it comes out.
  JobEnd lay_out_in_place(const Job& job, const Settings& settings, JobStreams& out, PendingCommit* pending) {
    const bool writes = command_.mode == CommandMode::write;
    platform::StatusResult opened;
    FileDescriptor input = open_input(job, &opened);
    const std::optional<FileStamp> read_as = stamp_of(opened);
    const std::optional<std::string> whole = small_input(input.get(), opened);
    std::optional<std::string_view> whole_bytes;
    if (whole) whole_bytes = *whole;
    auto output = std::make_unique<InPlaceOutput>(input.get(), writes ? job.input_path : std::string(), &input,
                                                  sync_group_, whole_bytes, read_as);
    const bool commit_waits = writes && pending != nullptr && platform::open_files_can_be_replaced;
    bool changed;
    std::int64_t line_count = 0;
    try {
      DiagnosticMessages diagnostics(out, shown_name(job));
      line_count = lay_out_input(input.get(), settings, *output, &diagnostics, false, InputRole::only_copy,
                                 whole ? &*whole : nullptr);
      changed = commit_waits ? output->finish_before_commit() : output->finish();
    } catch (const Interrupted&) {
      say_about(out, job, writes ? "interrupted; left as it was" : "interrupted");
      throw;
    } catch (const Failure& failure) {
      if (!writes) throw;
      return refuse_writing(out, job, *output, failure);
    }
    if (commit_waits && output->commit_pending()) {
      pending->output = std::move(output);
      pending->line_count = line_count;
      return JobEnd::committing;
    }
    if (!changed) {
      if (writes) report_unchanged(out, job);
      return JobEnd::unchanged;
    }
    if (writes) {
      report_done(out, job, shown_name(job), line_count);
      return JobEnd::laid_out;
    }
    out.print(quoted_name(listed_name(job)) + "\n");
    return JobEnd::changed;
  }

  // The commit that lay_out_in_place left waiting, and what it says.
  JobEnd commit_in_place(const Job& job, PendingCommit& pending, JobStreams& out) {
    try {
      pending.output->commit();
    } catch (const Interrupted&) {
      say_about(out, job, "interrupted; left as it was");
      throw;
    } catch (const Failure& failure) {
      return refuse_writing(out, job, *pending.output, failure);
    } catch (const std::bad_alloc&) {
      return refuse(out, job, failure_message(Failure(FailureCode::out_of_memory)) + "; left as it was");
    }
    report_done(out, job, shown_name(job), pending.line_count);
    return JobEnd::laid_out;
  }

  JobEnd refuse_writing(JobStreams& out, const Job& job, const InPlaceOutput& output, const Failure& failure) {
    // Writing over the file itself failed part way: the whole new text is
    // in the temporary, which is kept.
    const std::string kept = output.kept_temporary();
    if (!kept.empty())
      return refuse(out, job, failure_message(failure) + "; its new text is in " + printable_name(kept));
    return refuse(out, job, failure_message(failure) + "; left as it was");
  }

  JobEnd show_diff(const Job& job, const Settings& settings, JobStreams& out) {
    FileDescriptor input = open_input(job);
    // The name in the diff is the path as patch -p1 finds it, without "./".
    std::string name = listed_name(job);
    while (name.rfind("./", 0) == 0) name.erase(0, 2);
    DiffOutput output(input.get(), diff_header(name), out.printed(), diff_coloring_);
    DiagnosticMessages diagnostics(out, shown_name(job));
    bool changed = false;
    try {
      lay_out_input(input.get(), settings, output, &diagnostics, standard_output_may_wait(), InputRole::only_copy);
      changed = output.finish();
      out.flush_printed();
    } catch (const Interrupted&) {
      say_about(out, job, "interrupted");
      throw;
    }
    return changed ? JobEnd::changed : JobEnd::unchanged;
  }

  // A run that went well says nothing unless asked to, as other formatters do.
  void report_done(JobStreams& out, const Job& job, const std::string& shown_output, std::int64_t line_count) {
    if (command_.verbosity != Verbosity::verbose) return;
    out.say(shown_name(job) + " -> " + shown_output + ": Lines Processed : " + std::to_string(line_count) + "\n");
  }

  void report_unchanged(JobStreams& out, const Job& job) {
    if (command_.verbosity == Verbosity::verbose) out.say(shown_name(job) + ": unchanged\n");
  }

  const Command& command_;
  const StandardStreams& streams_;
  Messages& messages_;
  DiffColoring diff_coloring_;
  std::vector<Job> jobs_;
  std::vector<FileIdentity> inputs_;
  // The same, for a look-up per file of a run over thousands of them.
  std::set<std::pair<std::uint64_t, std::uint64_t>> input_set_;
  std::optional<std::optional<FileIdentity>> standard_output_;
  // Outputs already written in this run, so that two inputs whose derived
  // names meet never overwrite each other.
  std::vector<FileIdentity> written_;
  SyncGroup* sync_group_ = nullptr;            // while jobs run side by side
  std::size_t layout_threads_ = 1;             // for the layout of one file
  std::optional<bool> standard_output_waits_;  // looked at once
  std::mutex settings_mutex_;
  SettingsCache settings_cache_;
};

// Colour as git gives it: asked for, or by default on a terminal that
// NO_COLOR does not turn off.
DiffColoring diff_coloring(ColorChoice choice, const StandardStreams& streams, const RunEnvironment& environment) {
  const bool colored = choice == ColorChoice::always || (choice == ColorChoice::automatic && !environment.no_color &&
                                                         streams.output >= 0 && platform::is_terminal(streams.output));
  return colored ? DiffColoring::terminal : DiffColoring::plain;
}

}  // namespace

std::string derive_command_line_output_name(std::string_view input_name) {
  const auto separator = input_name.find_last_of('/');
  const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  std::string_view name = input_name.substr(name_start);
  // A dot that begins the name (a hidden file) is part of it.
  const auto dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(input_name.substr(0, name_start)) + upper_text(name) + ".STR";
}

std::string version_text() {
  std::string text = "quillmar " + std::string(program_version);
  if (!git_description.empty()) text.append(" (").append(git_description).append(")");
  return text + "\n";
}

int run_command_line(const std::vector<std::string>& arguments, const StandardStreams& streams,
                     const RunEnvironment& environment) {
  const Command command = parse_command(arguments);
  auto usage_error = [&](const std::string& what) {
    write_message(streams.messages, "quillmar: " + what + " (see quillmar --help)\n");
    return usage_exit_status;
  };
  switch (command.action) {
    case CommandAction::help: return write_message(streams.output, command.help) ? 0 : 1;
    case CommandAction::version: return write_message(streams.output, version_text()) ? 0 : 1;
    case CommandAction::usage_error: return usage_error(command.usage_error);
    case CommandAction::lay_out: break;
  }
  Messages messages(streams);
  CommandRun run(command, streams, messages, diff_coloring(command.color, streams, environment));
  int status;
  try {
    if (auto refusal = run.plan()) return usage_error(*refusal);
    status = run.run();
  } catch (const Interrupted&) {
    return interrupted_exit_status;
  }
  return messages.lost() ? 1 : status;
}

}  // namespace quillmar
