// Runs lines through the real line loop without a file to read, so tests can
// look at whole output files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/options.h"

namespace quillmar::testing {

// The written bytes for `lines` under `options`.
std::string run_chain(const std::vector<std::string>& lines, const Options& options);

// Splits a file's bytes at CR LF line ends into the lines a reader delivers
// (a last line without its line end included).
std::vector<std::string> split_crlf_lines(std::string_view bytes);

}  // namespace quillmar::testing
