// Ctrl-C and fatal signals. An interrupt only sets a flag, which the run
// reads between keys and between lines, so it never lands inside a write.
// Fatal signals put the terminal back and then take the course they had
// before: their default, or a sanitizer's report. Signals that whoever
// started the program ignores (nohup) stay ignored.
#pragma once

namespace quillmar {

// Thrown where an interrupt is noticed; the top of the program ends with 130.
struct Interrupted {};

inline constexpr int interrupted_exit_status = 130;

void install_signal_handlers();
bool interrupt_requested();
void throw_if_interrupted();

// How to put the terminal back from inside a signal handler: it may only
// use async-signal-safe calls. Passing nullptr forgets it.
using TerminalRestorer = void (*)() noexcept;
void set_terminal_restorer(TerminalRestorer restorer);

}  // namespace quillmar
