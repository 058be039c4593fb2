#include "cli/ignore_rules.h"

#include <git2.h>

#include <filesystem>
#include <string>

namespace quillmar {

IgnoreRules::IgnoreRules(const std::string& folder, const std::vector<std::string>& excludes, GitIgnores git) {
  // The library counts its users: each set of rules holds it while it lives.
  git_libgit2_init();
  if (!excludes.empty()) {
    // The library takes the patterns as mutable C strings, and copies them.
    std::vector<std::string> copies = excludes;
    std::vector<char*> patterns;
    patterns.reserve(copies.size());
    for (std::string& pattern : copies) patterns.push_back(pattern.data());
    git_strarray array{patterns.data(), patterns.size()};
    if (git_pathspec_new(&excludes_, &array) != 0) {
      excludes_ = nullptr;
      refused_ = excludes.front();
    }
  }
  if (git == GitIgnores::not_used) return;
  if (git_repository_open_ext(&repository_, folder.c_str(), 0, nullptr) != 0) {
    repository_ = nullptr;  // not in a git work tree, or none that can be read: nothing is ignored
    return;
  }
  const char* work_tree = git_repository_workdir(repository_);
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(folder, error);
  if (work_tree == nullptr || error) {
    git_repository_free(repository_);
    repository_ = nullptr;
    return;
  }
  // libgit2 gives the work tree as its real path; the folder's place in it
  // is its real path below that.
  std::string tree = work_tree;
  while (tree.size() > 1 && tree.back() == '/') tree.pop_back();
  const std::filesystem::path below = real.lexically_relative(tree);
  if (below.empty() || *below.begin() == "..") {
    git_repository_free(repository_);
    repository_ = nullptr;
    return;
  }
  if (below != ".") prefix_ = below.generic_string() + "/";
}

IgnoreRules::~IgnoreRules() {
  if (excludes_ != nullptr) git_pathspec_free(excludes_);
  if (repository_ != nullptr) git_repository_free(repository_);
  git_libgit2_shutdown();
}

bool IgnoreRules::skips(const std::string& below, bool is_folder) const {
  if (excludes_ != nullptr && git_pathspec_matches_path(excludes_, GIT_PATHSPEC_USE_CASE, below.c_str()) == 1) {
    return true;
  }
  if (repository_ == nullptr) return false;
  // A final "/" lets the rules that name folders only ("build/") match.
  const std::string path = prefix_ + below + (is_folder ? "/" : "");
  int ignored = 0;
  return git_ignore_path_is_ignored(&ignored, repository_, path.c_str()) == 0 && ignored == 1;
}

}  // namespace quillmar
