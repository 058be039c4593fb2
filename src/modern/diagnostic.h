#pragma once

// A fault in the block structure of the input, such as a closer that closes
// nothing. Reported beside the output; it never changes the layout's result.

#include <cstdint>
#include <string>
#include <vector>

namespace quillmar {

struct Diagnostic {
  std::int64_t line;    // 1-based line of the input where the keyword stands
  int first_column;     // 1-based byte column of the keyword's first byte
  int last_column;      // 1-based byte column of its last byte
  std::string message;  // for example "NEXT without FOR"
};

// Where diagnostics go as they are found.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void report(const Diagnostic& diagnostic) = 0;
};

// A sink that adds each diagnostic to a list.
class DiagnosticList final : public DiagnosticSink {
 public:
  explicit DiagnosticList(std::vector<Diagnostic>& found) : found_(found) {}
  void report(const Diagnostic& diagnostic) override { found_.push_back(diagnostic); }

 private:
  std::vector<Diagnostic>& found_;
};

}  // namespace quillmar
