// The lengths of a set of words by their first byte and by their last, one
// bit a length, under both cases of a letter: a name whose length matches no
// word that starts and ends as it does is told apart from the whole set by
// two loads, before any hashing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmar {

struct WordEdgeLengths {
  std::array<std::uint32_t, 256> first{};
  std::array<std::uint32_t, 256> last{};

  // Adds `word`, of fewer than 32 bytes.
  constexpr void add(std::string_view word) {
    if (word.empty() || word.size() >= 32) throw "a word of no byte or of 32 bytes or more";  // stops the build
    const std::uint32_t length = std::uint32_t{1} << word.size();
    for (const char c : {word.front(), lower(word.front())}) first[static_cast<unsigned char>(c)] |= length;
    for (const char c : {word.back(), lower(word.back())}) last[static_cast<unsigned char>(c)] |= length;
  }

 private:
  static constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
};

}  // namespace quillmar
