// The classic layout of a text held in memory: the classic line steps read
// it in lines cut as a file's are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "classic/options.h"

namespace quillmar::lsp {

// The classic layout of `text`, every line ended by `line_end`. The classic
// steps drop empty lines, as they do for files; the text from a byte 26 on,
// where their reading ends, follows unchanged.
std::string lay_out_classic(std::string_view text, const Options& options, std::string_view line_end);

// The classic layout of `range`, whole lines that follow `above` in a
// document: the lines above leave the blocks open and the line count where
// the range starts, and only the range is laid out, every line ended by
// `line_end`. Nothing when a byte 26, where the classic reading ends, stands
// before the range's end.
std::optional<std::string> lay_out_classic_range(std::string_view above, std::string_view range,
                                                 const Options& options, std::string_view line_end);

}  // namespace quillmar::lsp
