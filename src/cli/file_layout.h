// One file laid out in the style of its settings, from a descriptor into any
// byte output: the classic line steps, or the modern layout fed with the raw
// bytes in large blocks.
#pragma once

#include "classic/options.h"
#include "modern/diagnostic.h"
#include "modern/modern_layout.h"
#include "settings/settings.h"

namespace quillmar {

// What the input is to the run: a copy whose layout goes elsewhere, or the
// only copy, which the layout's output replaces or is compared with.
enum class InputRole { source, only_copy };

// Reads `input_fd` to its end (the classic style: to a byte 26) and, when
// asked, counts the lines read into `line_count`. `diagnostics` hears of the
// modern layout's faults of structure. The classic reader ends the text at a
// byte 26 and cuts lines at the text limit; for the only copy, that fails
// with code 92 or 93 when it would lose or split anything.
void lay_out_descriptor(int input_fd, const Settings& settings, TextSink& output, DiagnosticSink* diagnostics,
                        long* line_count = nullptr, InputRole role = InputRole::source);

}  // namespace quillmar
