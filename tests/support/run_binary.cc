/*
 * Runs a child with its three standard streams on pipes, and feeds and drains them from one poll
 * loop until both outputs have ended; only then is the child waited for. The measured run goes
 * through the same call with GNU time put before the arguments, and picks the peak out of a report
 * file. Trouble in the parent before the loop throws, while a failed chdir or exec shows only in
 * the exit status.
 */
#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace quillmar::testing {

namespace {

// Close-on-exec keeps the pipe ends out of the executed program, while the copies that dup2 makes
// on 0, 1 and 2 stay open. A child that still held the write end of its own input would never see
// that input end.
void make_pipe(int fds[2]) {
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

ProgramResult run_binary(const std::vector<std::string>& arguments, const std::string& input, const std::string& folder,
                         const std::vector<std::string>& environment) {
  int in[2], out[2], err[2];
  make_pipe(in);
  make_pipe(out);
  make_pipe(err);
  // An entry of `environment` replaces the inherited one of its name: with
  // both, which one a program sees would depend on how it looks.
  auto named = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string inherited = *e;
    // The names are compared with their equals sign: an extra A=1 replaces an inherited A=0 but
    // leaves AB=0 alone.
    const bool replaced = std::any_of(environment.begin(), environment.end(),
                                      [&](const std::string& extra) { return named(extra) == named(inherited); });
    if (!replaced) env_strings.push_back(inherited);
  }
  for (const auto& extra : environment) env_strings.push_back(extra);
  // Both arrays point into strings held elsewhere, so `arguments` and env_strings must stay
  // unchanged until the exec. They are built before the fork, so the child has nothing left to
  // allocate.
  std::vector<char*> argv, envp;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // _exit ends the copy of the test process without running its exit handlers or flushing its
    // stdio buffers.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  ::signal(SIGPIPE, SIG_IGN);

  ProgramResult result;
  std::size_t written = 0;
  int to_child = in[1];
  // Closing at once lets the child read end of file; -1 marks the input as closed for the loop and
  // for the cleanup after it.
  if (input.empty()) {
    ::close(to_child);
    to_child = -1;
  } else {
    // A blocking write of a large input would wait for the child to read it
    // all, while the child may wait for its output to be read.
    ::fcntl(to_child, F_SETFL, ::fcntl(to_child, F_GETFL) | O_NONBLOCK);
  }
  bool out_open = true, err_open = true;
  char buffer[65536];
  // Input still unwritten does not keep the loop going: once both outputs have ended, the rest is
  // dropped.
  while (out_open || err_open) {
    pollfd fds[3];
    int count = 0;
    if (out_open) fds[count++] = {out[0], POLLIN, 0};
    if (err_open) fds[count++] = {err[0], POLLIN, 0};
    if (to_child >= 0) fds[count++] = {to_child, POLLOUT, 0};
    if (::poll(fds, static_cast<nfds_t>(count), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == to_child) {
        ssize_t put = ::write(to_child, input.data() + written, input.size() - written);
        // A pipe takes only what it has room for: when 65536 of 100000 bytes went in, the next
        // write starts at offset 65536.
        if (put > 0) written += static_cast<std::size_t>(put);
        // A child that stopped reading gives EPIPE here, since SIGPIPE is ignored, and that just
        // ends the input.
        if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
          ::close(to_child);
          to_child = -1;
        }
        continue;
      }
      ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      // A hang-up also sets revents, and the read then returns 0, which marks the stream as ended.
      if (got <= 0) {
        if (fds[i].fd == out[0])
          out_open = false;
        else
          err_open = false;
        continue;
      }
      (fds[i].fd == out[0] ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (to_child >= 0) ::close(to_child);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by signal 9 gives 128 + 9 = 137.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

MeasuredResult run_binary_measured(const std::vector<std::string>& arguments, const std::string& input,
                                   const std::string& folder, const std::vector<std::string>& environment) {
  constexpr const char* gnu_time = "/usr/bin/time";
  if (::access(gnu_time, X_OK) != 0) {
    throw std::runtime_error("measuring memory needs GNU time (Debian's package time)");
  }
  std::string report = (std::filesystem::temp_directory_path() / "quillmar-rss-XXXXXX").string();
  // mkstemp writes the chosen name over the X's, so from here `report` is the real path.
  const int report_fd = ::mkstemp(report.data());
  if (report_fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(report_fd);

  std::vector<std::string> timed = {gnu_time, "--format=%M", "--output=" + report};
  timed.insert(timed.end(), arguments.begin(), arguments.end());
  MeasuredResult result;
  result.program = run_binary(timed, input, folder, environment);
  // The peak is the report's last line; a failed program's status comes before it.
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    // Only a line of digits alone counts, so a line with words is passed over and the last number
    // wins. Without one the peak stays at -1.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      result.peak_rss_kib = std::stol(line);
    }
  }
  ::unlink(report.c_str());
  return result;
}

}  // namespace quillmar::testing
