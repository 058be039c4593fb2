/*
 * Signals are sent to forked child processes here, so that neither the signals nor the changed
 * handling of them reach the test program itself. Each child takes over its events, runs the body
 * of the test, and reports every action as one letter through a pipe. The parent reads the letters
 * until the pipe ends, then waits for the child and learns whether it exited or was ended by a
 * signal. The tests compare both the letters and the end.
 */
#include "platform/process_events.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quillmar::testing {
namespace {

// Where the actions of the child tell what they were called for.
int report_fd = -1;

// An action may run inside a signal handler, where write is among the few calls allowed; a stream
// or a string would not be.
void report_interrupt() noexcept { (void)::write(report_fd, "i", 1); }
void report_ending() noexcept { (void)::write(report_fd, "e", 1); }

// A child ends in one way only, so the field of the other way keeps its -1.
struct ChildEnd {
  std::string reported;
  int exit_code = -1;      // when it exited
  int ending_signal = -1;  // when a signal ended it
};

// Runs `body` in a child process whose events are taken over (after
// `before` has run), and tells what its actions reported and how it ended.
template <typename Before, typename Body>
ChildEnd run_child(Before before, Body body) {
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    // This has to be set before the events are taken over, as an action writes to it. `before`
    // also comes first, so that the take-over finds the signals already ignored.
    report_fd = ends[1];
    before();
    platform::take_over_process_events(report_interrupt, report_ending);
    body();
    ::_exit(0);
  }
  ::close(ends[1]);
  // The reading stops once no process holds the write end. A process that the body forks inherits
  // it too, so the loop also waits for that one to exit.
  ChildEnd end;
  char byte;
  while (::read(ends[0], &byte, 1) == 1) end.reported.push_back(byte);
  ::close(ends[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFEXITED(status)) end.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.ending_signal = WTERMSIG(status);
  return end;
}

TEST(ProcessEvents, EachSignalCallsItsActionAndTakesItsCourse) {
  struct Case {
    const char* what;
    int signal_number;
    bool ignored_before;
    std::string reported;
    int exit_code;
    int ending_signal;
  };
  const Case cases[] = {
      {"an interrupt calls its action, and the run goes on", SIGINT, false, "i", 0, -1},
      {"an interrupt ignored before stays ignored", SIGINT, true, "", 0, -1},
      {"a termination ends the process by itself", SIGTERM, false, "e", -1, SIGTERM},
      {"a hang-up ends the process by itself", SIGHUP, false, "e", -1, SIGHUP},
      {"a hang-up ignored before stays ignored", SIGHUP, true, "", 0, -1},
      {"a broken pipe that is not ignored ends it too", SIGPIPE, false, "e", -1, SIGPIPE},
      {"Ctrl-\\", SIGQUIT, false, "e", -1, SIGQUIT},
      {"a signal of the user's", SIGUSR1, false, "e", -1, SIGUSR1},
      {"a real-time signal", SIGRTMIN + 1, false, "e", -1, SIGRTMIN + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A process that sends itself an unblocked signal gets it before kill returns, so a signal
    // that should end the child does so before run_child's exit with 0.
    const ChildEnd end = run_child(
        [&] {
          if (c.ignored_before) ::signal(c.signal_number, SIG_IGN);
        },
        [&] { ::kill(::getpid(), c.signal_number); });
    EXPECT_EQ(end.reported, c.reported);
    EXPECT_EQ(end.exit_code, c.exit_code);
    EXPECT_EQ(end.ending_signal, c.ending_signal);
  }
}

TEST(ProcessEvents, AnInterruptCutsABlockedReadShort) {
  const ChildEnd end = run_child([] {},
                                 [] {
                                   int ends[2];
                                   if (::pipe(ends) != 0) ::_exit(2);
                                   // Nothing comes to the pipe: only the interrupt ends the read
                                   // early, and the end of the writer's process ends it late.
                                   if (::fork() == 0) {
                                     ::usleep(50'000);
                                     ::kill(::getppid(), SIGINT);
                                     ::usleep(200'000);
                                     ::_exit(0);
                                   }
                                   ::close(ends[1]);
                                   char byte;
                                   // A read that went on after the interrupt would return 0 once
                                   // the writer had exited, and the child would exit with 3.
                                   const ssize_t got = ::read(ends[0], &byte, 1);
                                   ::_exit(got < 0 && errno == EINTR ? 0 : 3);
                                 });
  EXPECT_EQ(end.reported, "i");
  EXPECT_EQ(end.exit_code, 0);
}

TEST(ProcessEvents, AWriteToABrokenPipeFailsWhenTheSignalIsIgnored) {
  const ChildEnd end = run_child([] {},
                                 [] {
                                   // This comes after the take-over, so it has to replace the
                                   // handling that would report "e" and end the child.
                                   platform::ignore_broken_pipe();
                                   int ends[2];
                                   if (::pipe(ends) != 0) ::_exit(2);
                                   ::close(ends[0]);
                                   const ssize_t put = ::write(ends[1], "x", 1);
                                   ::_exit(put < 0 && errno == EPIPE ? 0 : 3);
                                 });
  EXPECT_EQ(end.reported, "");
  EXPECT_EQ(end.exit_code, 0);
}

}  // namespace
}  // namespace quillmar::testing
