#include "modern/open_blocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace quillmar {

namespace {

// The faults are rare: their messages are made out of line, where the
// layout of ordinary lines, which takes in the blocks' steps, does not take
// them in.
[[gnu::noinline, gnu::cold]] void report(DiagnosticSink* diagnostics, const KeywordPlace& place, std::string message) {
  if (diagnostics != nullptr) {
    diagnostics->report({place.line, place.first_column, place.last_column, std::move(message)});
  }
}

[[gnu::noinline, gnu::cold]] std::string without(std::string_view what, std::string_view missing) {
  std::string message(what);
  message += " without ";
  message += missing;
  return message;
}

// The keyword as written, in capitals and with single blanks: "END IF".
[[gnu::noinline, gnu::cold]] std::string capitals(std::string_view words) {
  std::string out;
  bool blank = false;
  for (char c : words) {
    if (c == ' ' || c == '\t') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

}  // namespace

void OpenBlocks::push(Stack& stack, int& level, const Entry& entry) {
  if (stack.depth < capacity) {
    level += entry.width;
    stack.entries[stack.depth++] = entry;
  } else {
    // Past the capacity a block is only counted, and whatever closes one
    // takes one step off: each takes one step, a flat one too.
    ++level;
    ++stack.overflow;
  }
}

void OpenBlocks::pop_reporting(Stack& stack, int& level, int keep, DiagnosticSink* diagnostics) {
  while (stack.depth > keep) {
    const Entry& entry = stack.entries[--stack.depth];
    level -= entry.width;
    // The clauses of a SELECT are closed by its END SELECT, with no fault;
    // a numbered FOR may be closed at run time by a NEXT on an earlier line.
    note_left_open(entry);
    if (entry.kind == BlockKind::for_loop && entry.place.numbered) continue;
    if (entry.kind != BlockKind::case_clause) {
      const BlockKindInfo& info = block_kind_info(entry.kind);
      report(diagnostics, entry.place, without(info.opener, info.closer));
    } else if (stack.depth > keep) {
      --stack.depth;  // the SELECT itself
      level -= stack.entries[stack.depth].width;
      note_left_open(stack.entries[stack.depth]);
      const BlockKindInfo& info = block_kind_info(BlockKind::select_case);
      report(diagnostics, stack.entries[stack.depth].place, without(info.opener, info.closer));
    }
  }
}

void OpenBlocks::note_left_open(const Entry& entry) {
  if (log_ == nullptr) return;
  log_->keep(entry.held);
  if (entry.width > 0 && entry.output_after >= 0) log_->note(entry.output_after, entry.width);
}

void OpenBlocks::drop_held(const Entry& entry) {
  if (log_ != nullptr) log_->drop(entry.held);
}

void OpenBlocks::settle_output_after(std::int64_t offset) {
  for (Stack* stack : {&code_, &directives_}) {
    for (int i = stack->depth - 1; i >= 0 && stack->entries[i].output_after < 0; --i) {
      stack->entries[i].output_after = offset;
    }
  }
}

void OpenBlocks::start_new_output() {
  for (Stack* stack : {&code_, &directives_}) {
    for (int i = 0; i < stack->depth; ++i) {
      stack->entries[i].output_after = 0;
      stack->entries[i].held = LeftOpenBlocks::none;
    }
  }
}

int OpenBlocks::find(const Stack& stack, BlockKind kind, bool stop_at_procedure) const {
  for (int i = stack.depth - 1; i >= 0; --i) {
    const BlockKind open = stack.entries[i].kind;
    if (open == kind) return i;
    const BlockKindInfo& info = block_kind_info(open);
    if (info.container || (stop_at_procedure && info.procedure)) return -1;
  }
  return -1;
}

void OpenBlocks::reset_to_container(DiagnosticSink* diagnostics) {
  int keep = code_.depth;
  while (keep > 0 && !block_kind_info(code_.entries[keep - 1].kind).container) --keep;
  pop_reporting(code_, code_level_, keep, diagnostics);
}

int OpenBlocks::apply(const BlockMatch& match, std::string_view words, const KeywordPlace& place,
                      const ModernOptions& options, DiagnosticSink* diagnostics, LeftOpenBlocks* log) {
  if (match.row == nullptr) return level();
  log_ = log;
  const int standing = apply_row(match, words, place, options, diagnostics);
  log_ = nullptr;
  return standing;
}

int OpenBlocks::apply_row(const BlockMatch& match, std::string_view words, const KeywordPlace& place,
                          const ModernOptions& options, DiagnosticSink* diagnostics) {
  switch (match.row->role) {
    case BlockRole::opens: {
      if (block_kind_info(match.row->kind).procedure) {
        // A declaration in a DECLARE LIBRARY block.
        if (code_.depth > 0 && code_.overflow == 0 &&
            block_kind_info(code_.entries[code_.depth - 1].kind).declarations) {
          return level();
        }
        if (code_.overflow == 0) reset_to_container(diagnostics);
      }
      const int standing = level();
      open(match, place, options, diagnostics);
      return standing;
    }
    case BlockRole::middle: return middle(match, words, place, diagnostics);
    case BlockRole::closes: close(match, words, place, diagnostics); return level();
  }
  return level();
}

void OpenBlocks::open(const BlockMatch& match, const KeywordPlace& place, const ModernOptions& options,
                      DiagnosticSink*) {
  const BlockKind kind = match.row->kind;
  const bool flat_select = kind == BlockKind::select_case && !options.indent_case;
  const bool flat_body = block_kind_info(kind).procedure && kind != BlockKind::def_fn && !options.indent_sub;
  const std::uint8_t width = flat_select || flat_body ? 0 : 1;
  if (block_kind_info(kind).directive) {
    push(directives_, directive_level_, {kind, width, place, code_.depth, -1});
  } else {
    push(code_, code_level_, {kind, width, place, 0, -1});
  }
}

int OpenBlocks::middle(const BlockMatch& match, std::string_view words, const KeywordPlace& place,
                       DiagnosticSink* diagnostics) {
  const BlockKind kind = match.row->kind;
  const bool directive = block_kind_info(kind).directive;
  Stack& stack = directive ? directives_ : code_;
  int& level = directive ? directive_level_ : code_level_;
  if (stack.overflow > 0) return this->level() - 1;
  int at = -1;
  for (int i = stack.depth - 1; i >= 0; --i) {
    const BlockKind open = stack.entries[i].kind;
    const bool clause_of_select =
        kind == BlockKind::case_clause && (open == BlockKind::select_case || open == BlockKind::case_clause);
    if (open == kind || clause_of_select) {
      at = i;
      break;
    }
    const BlockKindInfo& info = block_kind_info(open);
    if (!directive && (info.container || info.procedure)) break;
  }
  if (at < 0) {
    const std::string_view opener = kind == BlockKind::case_clause ? "SELECT CASE" : block_kind_info(kind).opener;
    report(diagnostics, place, without(capitals(words), opener));
    return this->level();
  }
  pop_reporting(stack, level, at + 1, diagnostics);
  if (directive && code_.overflow == 0) {
    // Each branch of a directive starts from the code's blocks open at the
    // directive, so `IF a THEN` in two branches needs one END IF after them.
    while (code_.depth > stack.entries[at].code_depth) {
      drop_held(code_.entries[code_.depth - 1]);
      code_level_ -= code_.entries[--code_.depth].width;
    }
  }
  // The line stands where the block's opener (or the SELECT's clauses) stands.
  if (stack.entries[at].kind == BlockKind::select_case) {
    const int standing = this->level();
    push(stack, level, {BlockKind::case_clause, 1, place, 0, -1});
    return standing;
  }
  // The middle statement's lines, its continuation lines too, stand at the
  // opener's level: the block's lines left open are those before it and
  // those after it.
  Entry& entry = stack.entries[at];
  if (log_ != nullptr && entry.width > 0 && entry.output_after >= 0) {
    entry.held = log_->hold(entry.output_after, entry.width, entry.held);
    entry.output_after = -1;
  }
  return this->level() - entry.width;
}

void OpenBlocks::close(const BlockMatch& match, std::string_view words, const KeywordPlace& place,
                       DiagnosticSink* diagnostics) {
  const BlockKind kind = match.row->kind;
  const BlockKindInfo& info = block_kind_info(kind);
  Stack& stack = info.directive ? directives_ : code_;
  int& level = info.directive ? directive_level_ : code_level_;
  for (int n = 0; n < match.count; ++n) {
    if (stack.overflow > 0) {
      --stack.overflow;
      --level;
      continue;
    }
    int at = find(stack, kind, !info.procedure);
    if (at < 0) {
      // A numbered NEXT may close at run time a FOR it is reached from.
      if (kind == BlockKind::for_loop && place.numbered) return;
      report(diagnostics, place, without(capitals(words), info.opener));
      if (info.procedure) reset_to_container(diagnostics);
      return;
    }
    // The clauses of the SELECT that END SELECT closes.
    int keep = at;
    if (kind == BlockKind::select_case && at + 1 < stack.depth &&
        stack.entries[at + 1].kind == BlockKind::case_clause) {
      pop_reporting(stack, level, at + 2, diagnostics);
      drop_held(stack.entries[stack.depth - 1]);
      level -= stack.entries[--stack.depth].width;
    }
    pop_reporting(stack, level, keep + 1, diagnostics);
    drop_held(stack.entries[stack.depth - 1]);
    level -= stack.entries[--stack.depth].width;
  }
}

void OpenBlocks::close_all(DiagnosticSink* diagnostics, LeftOpenBlocks* log) {
  log_ = log;
  code_.overflow = 0;
  directives_.overflow = 0;
  pop_reporting(code_, code_level_, 0, diagnostics);
  pop_reporting(directives_, directive_level_, 0, diagnostics);
  code_level_ = 0;
  directive_level_ = 0;
  log_ = nullptr;
}

std::int64_t OpenBlocks::earliest_line() const {
  std::int64_t line = LONG_MAX;
  for (const Stack* stack : {&code_, &directives_}) {
    for (int i = 0; i < stack->depth; ++i) line = std::min(line, stack->entries[i].place.line);
  }
  return line;
}

}  // namespace quillmar
