// The ignore rules of a build without libgit2 (the Windows build): no git
// work tree is read, and the patterns of --exclude are matched here as git
// matches a pathspec: `*` and `?` match across `/` too, and a plain path
// takes everything below it.
#include "cli/ignore_rules.h"

#include <string_view>

namespace quillmar {

namespace {

bool matches(std::string_view pattern, std::string_view path) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < path.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == path[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool takes(std::string_view pattern, std::string_view path) {
  if (matches(pattern, path)) return true;
  // A pattern that names a folder takes everything below it.
  return path.size() > pattern.size() && path[pattern.size()] == '/' &&
         matches(pattern, path.substr(0, pattern.size()));
}

}  // namespace

IgnoreRules::IgnoreRules(const std::string&, const std::vector<std::string>& excludes, GitIgnores)
    : excludes_text_(excludes) {}

IgnoreRules::~IgnoreRules() = default;

bool IgnoreRules::skips(const std::string& below, bool) const {
  for (const std::string& pattern : excludes_text_) {
    if (takes(pattern, below)) return true;
  }
  return false;
}

}  // namespace quillmar
