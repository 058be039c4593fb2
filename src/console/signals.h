// Ctrl-C and the other signals that end a process. An interrupt only sets a
// flag, which the run reads between keys and between lines and wherever a
// blocking call returns early, so it never lands inside a write. Every other
// signal whose default action ends the process puts the terminal back and
// removes the temporary file of an output not yet in place, and then takes
// the course it had before: its default, or a sanitizer's report. Signals
// that whoever started the program ignores (nohup) stay ignored. SIGXFSZ is
// ignored, so that a file size limit comes back from the write as a full
// disk.
#pragma once

#include "files/interrupt.h"

namespace quillmar {

// Thrown where the terminal is found gone (hung up, or its input no longer
// readable) while SIGHUP is ignored; the program ends at once with 129, as
// a hang-up that is not ignored would end it.
struct HungUp {};

// 128 and the number of SIGHUP, 1: what a shell reports of a process that
// a hang-up ended.
inline constexpr int hung_up_exit_status = 129;

void install_signal_handlers();

// How to put the terminal back from inside a signal handler: it may only
// use async-signal-safe calls. Passing nullptr forgets it.
using TerminalRestorer = void (*)() noexcept;
void set_terminal_restorer(TerminalRestorer restorer);

}  // namespace quillmar
