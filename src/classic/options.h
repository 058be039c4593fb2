// The answers of the option dialogue. Each step compares its own field with
// exact values (1 on, 2 lower case, -1 remove); any other value does nothing.
#pragma once

namespace quillmar {

struct Options {
  int code_case = 0;            // 0 leave alone, 1 upper, 2 lower
  int capitalise_initials = 0;  // 1 on
  int number_lines = 0;         // 1 on
  int comment_action = 0;       // 0 keep, -1 remove, 1 upper, 2 lower
};

}  // namespace quillmar
