#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::testing {
namespace {

using platform::InputState;

// A pseudo-terminal: the program's side, and the side of whoever types.
class PseudoTerminal {
 public:
  // The typing side must be granted and unlocked before the terminal side can be opened. A failure
  // at any step leaves terminal_ at -1, which is_open reports; a typing side already opened is
  // still closed by the destructor. O_NOCTTY keeps the pair from becoming the test process's
  // controlling terminal.
  PseudoTerminal() {
    typing_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (typing_ < 0 || ::grantpt(typing_) != 0 || ::unlockpt(typing_) != 0) return;
    terminal_ = ::open(::ptsname(typing_), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    close_typing();
    if (terminal_ >= 0) ::close(terminal_);
  }
  // A copy would close the same descriptors a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Looks at the terminal side alone, so it stays true after close_typing.
  bool is_open() const { return terminal_ >= 0; }
  int terminal() const { return terminal_; }
  int typing() const { return typing_; }
  // Setting -1 makes a second call harmless, which the destructor relies on when a test has
  // already hung up.
  void close_typing() {
    if (typing_ >= 0) ::close(typing_);
    typing_ = -1;
  }

 private:
  int typing_ = -1;
  int terminal_ = -1;
};

struct Pipe {
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(ends), 0); }
  ~Pipe() {
    for (int end : ends) {
      if (end >= 0) ::close(end);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void close_writing() {
    ::close(ends[1]);
    // Keeps the destructor from closing this number again, when it might already belong to another
    // descriptor.
    ends[1] = -1;
  }
};

TEST(WaitForInput, TellsNothingYetFromSomethingAndFromHungUp) {
  enum class Setup { empty_pipe, pipe_with_a_byte, pipe_without_writer, terminal_idle, terminal_typed, terminal_gone };
  struct Case {
    const char* what;
    Setup setup;
    int timeout_ms;
    InputState state;
  };
  // The state is set up before the wait begins. Waits of 0 and 20 ms must run out with nothing
  // there; the 1000 ms ones have their event already, so nothing_yet would mean that it was
  // missed.
  const Case cases[] = {
      {"an empty pipe, only looked at", Setup::empty_pipe, 0, InputState::nothing_yet},
      {"an empty pipe, waited for", Setup::empty_pipe, 20, InputState::nothing_yet},
      {"a pipe with a byte", Setup::pipe_with_a_byte, 0, InputState::ready},
      {"a pipe whose writer is gone", Setup::pipe_without_writer, 1000, InputState::hung_up},
      {"a terminal where nothing is typed", Setup::terminal_idle, 20, InputState::nothing_yet},
      {"a terminal with a typed key", Setup::terminal_typed, 1000, InputState::ready},
      {"a terminal whose other side is gone", Setup::terminal_gone, 1000, InputState::hung_up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe pipe;
    PseudoTerminal pty;
    ASSERT_TRUE(pty.is_open());
    // Raw, so that a typed key is there to read without its line's end.
    termios modes;
    ASSERT_EQ(::tcgetattr(pty.terminal(), &modes), 0);
    ::cfmakeraw(&modes);
    ASSERT_EQ(::tcsetattr(pty.terminal(), TCSANOW, &modes), 0);
    int fd = pipe.ends[0];
    switch (c.setup) {
      case Setup::empty_pipe: break;
      case Setup::pipe_with_a_byte: ASSERT_EQ(::write(pipe.ends[1], "k", 1), 1); break;
      case Setup::pipe_without_writer: pipe.close_writing(); break;
      case Setup::terminal_idle: fd = pty.terminal(); break;
      case Setup::terminal_typed:
        ASSERT_EQ(::write(pty.typing(), "k", 1), 1);
        fd = pty.terminal();
        break;
      case Setup::terminal_gone:
        // The terminal's own descriptor stays open; only its other side goes, so the wait meets a
        // hang-up and not a bad descriptor.
        pty.close_typing();
        fd = pty.terminal();
        break;
    }
    const platform::InputWait wait = platform::wait_for_input(fd, c.timeout_ms);
    // Running out of time and being hung up are states, not errors, so the error is 0 in every
    // case.
    EXPECT_EQ(wait.error, 0);
    EXPECT_EQ(wait.state, c.state);
  }
}

TEST(WaitForInput, ADescriptorThatIsNotOpenIsHungUp) {
  Pipe pipe;
  // The number is kept past the close. Nothing may open a descriptor before the wait, or the
  // number could be in use again.
  const int gone = pipe.ends[0];
  ::close(gone);
  pipe.ends[0] = -1;
  EXPECT_EQ(platform::wait_for_input(gone, 0).state, InputState::hung_up);
}

TEST(TerminalModes, TheKeptModesComeBack) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.is_open());
  termios found;
  ASSERT_EQ(::tcgetattr(pty.terminal(), &found), 0);
  ASSERT_EQ(platform::save_terminal_modes(pty.terminal()), 0);

  termios raw = found;
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(pty.terminal(), TCSANOW, &raw), 0);
  termios changed;
  ASSERT_EQ(::tcgetattr(pty.terminal(), &changed), 0);
  // Shows that raw mode really took hold; otherwise the comparisons below would pass even if
  // restoring did nothing.
  ASSERT_NE(changed.c_lflag, found.c_lflag);

  EXPECT_EQ(platform::restore_terminal_modes(pty.terminal()), 0);
  termios back;
  ASSERT_EQ(::tcgetattr(pty.terminal(), &back), 0);
  EXPECT_EQ(back.c_iflag, found.c_iflag);
  EXPECT_EQ(back.c_oflag, found.c_oflag);
  EXPECT_EQ(back.c_cflag, found.c_cflag);
  EXPECT_EQ(back.c_lflag, found.c_lflag);
}

TEST(TerminalModes, FlowControlStopsAndNothingElseChanges) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.is_open());
  termios modes;
  ASSERT_EQ(::tcgetattr(pty.terminal(), &modes), 0);
  // Both flags are switched on first, so that there is surely something to clear.
  modes.c_iflag |= IXON | IXOFF;
  ASSERT_EQ(::tcsetattr(pty.terminal(), TCSANOW, &modes), 0);

  ASSERT_EQ(platform::stop_flow_control(pty.terminal()), 0);
  termios after;
  ASSERT_EQ(::tcgetattr(pty.terminal(), &after), 0);
  EXPECT_EQ(after.c_iflag & (IXON | IXOFF), 0u);
  // Putting the two bits back must give the earlier value, which shows that no other input flag
  // moved.
  EXPECT_EQ(after.c_iflag | IXON | IXOFF, modes.c_iflag);
  EXPECT_EQ(after.c_lflag, modes.c_lflag);
  EXPECT_EQ(after.c_oflag, modes.c_oflag);
}

// A pipe has no terminal modes, and the error number itself is the return value, not -1 with
// errno.
TEST(TerminalModes, NotATerminal) {
  Pipe pipe;
  EXPECT_EQ(platform::stop_flow_control(pipe.ends[0]), ENOTTY);
  EXPECT_EQ(platform::save_terminal_modes(pipe.ends[0]), ENOTTY);
}

TEST(CoarseClock, GoesForward) {
  const std::int64_t first = platform::coarse_clock_nanoseconds();
  ::usleep(30'000);
  const std::int64_t second = platform::coarse_clock_nanoseconds();
  // The clock moves by its tick, a few milliseconds at most.
  EXPECT_GE(second - first, 20'000'000);
  // The upper bound is wide because a sleep may last longer than asked on a busy machine.
  EXPECT_LT(second - first, 10'000'000'000);
}

}  // namespace
}  // namespace quillmar::testing
