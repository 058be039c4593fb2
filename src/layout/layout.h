// The one way a front end lays out a text: from a descriptor or from memory,
// whole or a range of its lines, in the style of its settings, into a byte
// sink, with the modern layout's faults of structure to a diagnostic sink.
// The dialogue, the command line, the language server and any later front
// end call these, so that the same bytes come out of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "classic/line_loop.h"
#include "files/text_file.h"
#include "modern/diagnostic.h"
#include "modern/modern_layout.h"
#include "settings/settings.h"
#include "text/text_sink.h"

namespace quillmar {

// What the input is to the run: a copy whose layout goes elsewhere, or the
// only copy, which the layout's output replaces or is compared with.
enum class InputRole { source, only_copy };

// Reads `input_fd` to its end (the classic style: to a byte 26) and returns
// the count of the lines read. The classic steps end every line in CR LF;
// their reader ends the text at a byte 26 and cuts lines at the text limit:
// for the only copy, that fails with code 92 or 93 when it would lose or
// split anything.
// The threads that the layout of one file may use beside the caller's. The
// output is the same bytes with any.
struct LayoutThreads {
  // Threads in all, the caller's among them: above one, the modern style
  // may read the lines of a large input on the others.
  std::size_t count = 1;
  // The sink may also be written on a thread of its own: nothing it writes
  // to can keep a write waiting on another process (it writes a regular file
  // or memory). A write that waits on a pipe is left to the caller's thread,
  // where an interrupt ends it.
  bool write_behind = false;
};

std::int64_t lay_out_descriptor(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                                InputRole role = InputRole::source, LayoutThreads threads = {});

// The same for the bytes of a file that the front end has read whole: the
// same output, diagnostics and failures, with no system call. The modern
// style lays them out in memory, which holds about their size once more.
std::int64_t lay_out_bytes(std::string_view bytes, const Settings& settings, TextSink& output,
                           DiagnosticSink* diagnostics, InputRole role = InputRole::source);

// The same for a file that the front end opened as an InputFile, which reads
// its first block as it opens: the dialogue's input, which it opens, and
// reads, before it makes the output. The classic steps write every line as
// two writes, the line's text and then CR LF, so that an unbuffered output
// gets two write calls a line; `watcher`, when given, is told of every
// counted line and of every line left unindented. The modern style reads
// the rest of the file's blocks as bytes, and has no watcher.
std::int64_t lay_out_input_file(InputFile& input, const Settings& settings, TextSink& output,
                                LineWatcher* watcher = nullptr);

// The whole of `text`, cut into lines as the file of its bytes would be, and
// the count of the lines. The classic steps end every line with
// `classic_line_end`; the text from a byte 26 on, where their reading ends,
// follows unchanged, as an editor's buffer must lose nothing.
std::int64_t lay_out_text(std::string_view text, const Settings& settings, TextSink& output,
                          DiagnosticSink* diagnostics, std::string_view classic_line_end = "\r\n");

// The whole lines from byte `begin` to byte `end` of `text`, laid out with
// the blocks that the lines above them leave open; nothing of the rest is
// written. In the modern style each line keeps its own line end and the
// range has as many lines as before; the classic steps, which may drop and
// cut lines, lay out the range as a whole, every line ended by
// `classic_line_end` (a last line without a line end keeps it so). False,
// with nothing written, when the range cannot be laid out on its own: a byte
// 26 before its end ends the classic reading.
bool lay_out_range(std::string_view text, std::size_t begin, std::size_t end, const Settings& settings,
                   TextSink& output, std::string_view classic_line_end);

}  // namespace quillmar
