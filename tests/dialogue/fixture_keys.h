// Keystrokes for a whole dialogue.
#pragma once

#include <string>
#include <vector>

namespace quillmar::testing {

inline const std::vector<std::string> all_defaults = {"", "", "", "", "", ""};

enum class Ready { yes, none };

// The two names, each answer in turn, then Enter at the ready question
// (unless the answers already hold the ready answer).
inline std::string keys_for(const std::string& input, const std::string& output,
                            const std::vector<std::string>& answers, Ready ready = Ready::yes) {
  std::string keys = input + "\r" + output + "\r";
  for (const auto& answer : answers) keys += answer + "\r";
  if (ready == Ready::yes) keys += "\r";
  return keys;
}

}  // namespace quillmar::testing
