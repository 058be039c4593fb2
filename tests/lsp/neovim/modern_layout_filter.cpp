// Writes the modern layout (default settings) of standard input to standard
// output: what the neovim test expects the editor's buffer to become.
#include <iostream>
#include <iterator>
#include <string>

#include "modern/modern_layout.h"

int main() {
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::cout << quillmar::lay_out_modern(text, quillmar::ModernOptions{});
  return std::cout.good() ? 0 : 1;
}
