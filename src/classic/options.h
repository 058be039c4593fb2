// The options of the classic layout, as the dialogue asks them and the
// command line names them.
#pragma once

namespace quillmar {

enum class CodeCase { unchanged, upper, lower };
enum class CommentAction { keep, remove, upper, lower };

struct Options {
  CodeCase code_case = CodeCase::unchanged;
  bool capitalise_initials = false;
  bool number_lines = false;
  CommentAction comment_action = CommentAction::keep;
};

}  // namespace quillmar
