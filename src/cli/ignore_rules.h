// What a walk of a folder leaves out besides hidden names: what git ignores
// where the folder is inside a git work tree (.gitignore at every level,
// .git/info/exclude, the global excludes file), read with libgit2 rather
// than a matcher of our own, and the patterns of --exclude.
#pragma once

#include <string>
#include <vector>

struct git_repository;
struct git_pathspec;

namespace quillmar {

enum class GitIgnores { used, not_used };

class IgnoreRules {
 public:
  // The rules of a walk of `folder`: each of `excludes` a pattern as git
  // matches paths (`*` and `?` match across `/` too, and a plain path takes
  // everything below it), against the path below `folder`; and git's ignore
  // rules when `git` is used and `folder` is inside a work tree.
  IgnoreRules(const std::string& folder, const std::vector<std::string>& excludes, GitIgnores git);
  ~IgnoreRules();
  IgnoreRules(const IgnoreRules&) = delete;
  IgnoreRules& operator=(const IgnoreRules&) = delete;

  // Whether the entry at `below` (its path below the folder, names joined by
  // `/`) is left out; a folder left out is not walked at all.
  bool skips(const std::string& below, bool is_folder) const;

  // The pattern of --exclude that libgit2 refused, or "" when all were taken.
  const std::string& refused_pattern() const { return refused_; }

 private:
  git_repository* repository_ = nullptr;
  std::string prefix_;  // the folder's path below the work tree, with a final "/", or ""
  git_pathspec* excludes_ = nullptr;
  std::string refused_;
  std::vector<std::string> excludes_text_;  // the patterns, where no libgit2 matches them
};

}  // namespace quillmar
