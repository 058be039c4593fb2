// A fault-injection library, loaded with LD_PRELOAD into the real program.
//
// It stands between the program and the C library's open, read, write and
// close, and counts the calls on the program's files: every path opened under
// QUILLMAR_FAULT_DIR (a relative path counts from the working directory) and
// every descriptor such an open (or a mkostemp there) returned, until it is
// closed. The terminal, standard input and output and anything outside the
// folder pass untouched.
//
//   QUILLMAR_FAULT=OP:N:WHAT   OP is open, read, write or close; the Nth call
//                              of OP on the program's files gets WHAT: an errno
//                              name (ENOSPC, EIO, ...) or number, making the
//                              call fail with it (a failing close still closes,
//                              as the kernel's does); "short", moving only half
//                              of the bytes; or "zero", moving none and
//                              returning 0.
//   QUILLMAR_FAULT_DIR=PATH    the folder of the program's files (absolute, with
//                              no symbolic links); the working directory at the
//                              first call seen when unset.
//   QUILLMAR_FAULT_TRACE=1     one line on standard error for every counted
//                              call: "quillmar-fault: OP N DETAIL -> RESULT",
//                              DETAIL being the path opened, the byte count
//                              asked for or the descriptor closed, and
//                              "injected" after the call the plan struck.
//
// The program has one thread, so the counting needs no locking. Built without
// sanitizers: under a sanitized program it sits in front of the
// sanitizer's own interceptors and forwards to them.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::faults {
namespace {

enum class Op { open, read, write, close, none };
enum class Effect { fail, short_transfer, zero_transfer };

struct Plan {
  Op op = Op::none;
  long nth = 0;
  Effect effect = Effect::fail;
  int error_number = 0;
};

constexpr int tracked_limit = 4096;

struct State {
  bool ready = false;
  Plan plan;
  bool trace = false;
  char folder[PATH_MAX] = {};
  long calls[4] = {0, 0, 0, 0};
  bool tracked[tracked_limit] = {};
};

State state;

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
using ReadFunction = ssize_t (*)(int, void*, size_t);
using WriteFunction = ssize_t (*)(int, const void*, size_t);
using CloseFunction = int (*)(int);
using TemporaryFunction = int (*)(char*, int);

template <typename Function>
Function next_function(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

ReadFunction real_read() {
  static ReadFunction f = next_function<ReadFunction>("read");
  return f;
}
WriteFunction real_write() {
  static WriteFunction f = next_function<WriteFunction>("write");
  return f;
}

struct ErrnoName {
  const char* name;
  int value;
};

constexpr ErrnoName errno_names[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC}, {"EROFS", EROFS},   {"ENOMEDIUM", ENOMEDIUM},
    {"EDQUOT", EDQUOT}, {"EFBIG", EFBIG},   {"EACCES", EACCES}, {"EPERM", EPERM},
    {"EMFILE", EMFILE}, {"ENFILE", ENFILE}, {"ENXIO", ENXIO},   {"ENODEV", ENODEV},
    {"ENOENT", ENOENT}, {"EINTR", EINTR},   {"EAGAIN", EAGAIN}, {"EBADF", EBADF},
};

const char* errno_name(int value) {
  for (const ErrnoName& e : errno_names) {
    if (e.value == value) return e.name;
  }
  return "E?";
}

// Writes one formatted line to standard error, past the counting.
void emit(const char* line, int length, size_t room) {
  if (length <= 0) return;
  const size_t size = static_cast<size_t>(length) < room ? static_cast<size_t>(length) : room - 1;
  real_write()(2, line, size);
}

void complain(const char* what, const char* text) {
  char line[512];
  emit(line, snprintf(line, sizeof line, "quillmar-fault: %s: %s\n", what, text), sizeof line);
}

Plan parse_plan(const char* text) {
  Plan plan;
  char op[16] = {}, what[32] = {};
  long nth = 0;
  if (sscanf(text, "%15[a-z]:%ld:%31s", op, &nth, what) != 3 || nth < 1) {
    complain("cannot read QUILLMAR_FAULT", text);
    return plan;
  }
  // clang-format off
  if (strcmp(op, "open") == 0) plan.op = Op::open;
  else if (strcmp(op, "read") == 0) plan.op = Op::read;
  else if (strcmp(op, "write") == 0) plan.op = Op::write;
  else if (strcmp(op, "close") == 0) plan.op = Op::close;
  else {
    complain("unknown operation", op);
    return plan;
  }
  // clang-format on
  plan.nth = nth;
  if (strcmp(what, "short") == 0) {
    plan.effect = Effect::short_transfer;
  } else if (strcmp(what, "zero") == 0) {
    plan.effect = Effect::zero_transfer;
  } else {
    plan.effect = Effect::fail;
    char* end = nullptr;
    long number = strtol(what, &end, 10);
    if (end != what && *end == '\0') plan.error_number = static_cast<int>(number);
    for (const ErrnoName& e : errno_names) {
      if (strcmp(e.name, what) == 0) plan.error_number = e.value;
    }
    if (plan.error_number == 0) {
      complain("unknown errno", what);
      plan.op = Op::none;
    }
  }
  return plan;
}

void get_ready() {
  if (state.ready) return;
  state.ready = true;
  if (const char* text = getenv("QUILLMAR_FAULT")) state.plan = parse_plan(text);
  const char* trace = getenv("QUILLMAR_FAULT_TRACE");
  state.trace = trace != nullptr && strcmp(trace, "1") == 0;
  const char* folder = getenv("QUILLMAR_FAULT_DIR");
  if (folder != nullptr && *folder != '\0') {
    snprintf(state.folder, sizeof state.folder, "%s", folder);
  } else if (getcwd(state.folder, sizeof state.folder) == nullptr) {
    state.folder[0] = '\0';
  }
  size_t length = strlen(state.folder);
  while (length > 1 && state.folder[length - 1] == '/') state.folder[--length] = '\0';
}

const char* op_name(Op op) {
  // clang-format off
  switch (op) {
    case Op::open: return "open";
    case Op::read: return "read";
    case Op::write: return "write";
    case Op::close: return "close";
    case Op::none: break;
  }
  // clang-format on
  return "none";
}

void trace_call(Op op, long number, const char* detail, long result, int error_number, bool injected) {
  if (!state.trace) return;
  char line[PATH_MAX + 128];
  int length = result < 0 ? snprintf(line, sizeof line, "quillmar-fault: %s %ld %s -> -1 %s%s\n", op_name(op), number,
                                     detail, errno_name(error_number), injected ? " injected" : "")
                          : snprintf(line, sizeof line, "quillmar-fault: %s %ld %s -> %ld%s\n", op_name(op), number,
                                     detail, result, injected ? " injected" : "");
  emit(line, length, sizeof line);
}

// The absolute form of a path as the kernel will see it, without resolving
// "..": enough for telling the test's folder from everything else.
bool is_program_file(int directory_fd, const char* path) {
  if (path == nullptr || state.folder[0] == '\0') return false;
  char full[PATH_MAX * 2];
  if (path[0] == '/') {
    snprintf(full, sizeof full, "%s", path);
  } else {
    char base[PATH_MAX];
    if (directory_fd == AT_FDCWD) {
      if (getcwd(base, sizeof base) == nullptr) return false;
    } else {
      char link[64];
      snprintf(link, sizeof link, "/proc/self/fd/%d", directory_fd);
      ssize_t length = readlink(link, base, sizeof base - 1);
      if (length < 0) return false;
      base[length] = '\0';
    }
    snprintf(full, sizeof full, "%s/%s", base, path);
  }
  const size_t length = strlen(state.folder);
  if (strcmp(state.folder, "/") == 0) return true;
  return strncmp(full, state.folder, length) == 0 && (full[length] == '/' || full[length] == '\0');
}

bool is_tracked(int fd) { return fd >= 0 && fd < tracked_limit && state.tracked[fd]; }

// Counts a call of `op`; true when it is the one the plan strikes.
bool strikes(Op op, long& number) {
  number = ++state.calls[static_cast<int>(op)];
  return state.plan.op == op && state.plan.nth == number;
}

int open_common(int directory_fd, const char* path, int flags, mode_t mode, bool at) {
  get_ready();
  static OpenAtFunction next_openat = next_function<OpenAtFunction>("openat");
  static OpenFunction next_open = next_function<OpenFunction>("open");
  auto call = [&] { return at ? next_openat(directory_fd, path, flags, mode) : next_open(path, flags, mode); };
  if (!is_program_file(at ? directory_fd : AT_FDCWD, path)) return call();
  long number = 0;
  if (strikes(Op::open, number) && state.plan.effect == Effect::fail) {
    trace_call(Op::open, number, path, -1, state.plan.error_number, true);
    errno = state.plan.error_number;
    return -1;
  }
  int fd = call();
  const int saved = errno;
  if (fd >= 0 && fd < tracked_limit) state.tracked[fd] = true;
  trace_call(Op::open, number, path, fd, saved, false);
  errno = saved;
  return fd;
}

// A temporary file made in the folder counts as an open of a program file.
int temporary_common(const char* name, char* pattern, int flags) {
  get_ready();
  static TemporaryFunction next = next_function<TemporaryFunction>(name);
  if (!is_program_file(AT_FDCWD, pattern)) return next(pattern, flags);
  long number = 0;
  if (strikes(Op::open, number) && state.plan.effect == Effect::fail) {
    trace_call(Op::open, number, pattern, -1, state.plan.error_number, true);
    errno = state.plan.error_number;
    return -1;
  }
  const int fd = next(pattern, flags);
  const int saved = errno;
  if (fd >= 0 && fd < tracked_limit) state.tracked[fd] = true;
  trace_call(Op::open, number, pattern, fd, saved, false);
  errno = saved;
  return fd;
}

mode_t mode_argument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

ssize_t transfer(Op op, int fd, void* buffer, size_t size) {
  auto call = [&](size_t count) {
    return op == Op::read ? real_read()(fd, buffer, count) : real_write()(fd, buffer, count);
  };
  get_ready();
  if (!is_tracked(fd)) return call(size);
  long number = 0;
  const bool struck = strikes(op, number);
  char detail[32];
  snprintf(detail, sizeof detail, "%zu", size);
  if (struck && state.plan.effect == Effect::fail) {
    trace_call(op, number, detail, -1, state.plan.error_number, true);
    errno = state.plan.error_number;
    return -1;
  }
  if (struck && state.plan.effect == Effect::zero_transfer) {
    trace_call(op, number, detail, 0, 0, true);
    return 0;
  }
  const size_t count = struck && size > 1 ? size / 2 : size;
  ssize_t result = call(count);
  const int saved = errno;
  trace_call(op, number, detail, result, saved, struck);
  errno = saved;
  return result;
}

}  // namespace
}  // namespace quillmar::faults

using namespace quillmar::faults;

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return open_common(AT_FDCWD, path, flags, mode, false);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return open_common(AT_FDCWD, path, flags, mode, false);
}

int openat(int directory_fd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return open_common(directory_fd, path, flags, mode, true);
}

int openat64(int directory_fd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return open_common(directory_fd, path, flags, mode, true);
}

// The checked forms that fortified builds call in place of open and openat.
int __open_2(const char* path, int flags) { return open_common(AT_FDCWD, path, flags, 0, false); }
int __open64_2(const char* path, int flags) { return open_common(AT_FDCWD, path, flags, 0, false); }
int __openat_2(int directory_fd, const char* path, int flags) {
  return open_common(directory_fd, path, flags, 0, true);
}
int __openat64_2(int directory_fd, const char* path, int flags) {
  return open_common(directory_fd, path, flags, 0, true);
}

int mkostemp(char* pattern, int flags) { return temporary_common("mkostemp", pattern, flags); }
int mkostemp64(char* pattern, int flags) { return temporary_common("mkostemp64", pattern, flags); }

ssize_t read(int fd, void* buffer, size_t size) { return transfer(Op::read, fd, buffer, size); }

ssize_t __read_chk(int fd, void* buffer, size_t size, size_t /*buffer_size*/) {
  return transfer(Op::read, fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size) {
  return transfer(Op::write, fd, const_cast<void*>(buffer), size);
}

int close(int fd) {
  static CloseFunction next_close = next_function<CloseFunction>("close");
  get_ready();
  if (!is_tracked(fd)) return next_close(fd);
  state.tracked[fd] = false;
  long number = 0;
  const bool struck = strikes(Op::close, number) && state.plan.effect == Effect::fail;
  char detail[32];
  snprintf(detail, sizeof detail, "%d", fd);
  int result = next_close(fd);
  int error_number = errno;
  if (struck) {
    result = -1;
    error_number = state.plan.error_number;
  }
  trace_call(Op::close, number, detail, result, error_number, struck);
  errno = error_number;
  return result;
}

}  // extern "C"
