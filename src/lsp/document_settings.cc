/*
 * Reads style choices from the client's JSON and from a path's .editorconfig lookup, then settles
 * them with the editor's options into one Settings. A choice that is absent or of the wrong kind
 * stays unset, which is how a lower layer gets to supply it. The formatting options differ: they
 * begin from their defaults, so they have an indent to offer for every request. document_settings
 * joins the layers last and keeps nothing between calls.
 */
#include "lsp/document_settings.h"

#include <cstdint>

namespace quillmar::lsp {

using nlohmann::json;

namespace {

// A float such as 4.0 is refused, not converted. A number out of range gives nothing rather than
// the nearest bound: with 0 to 16, 17 leaves the setting unset. An unsigned number too large for
// int64 turns negative in the conversion and fails the lower bound, which is 0 in the calls here.
std::optional<int> integer_in(const json& value, int least, int most) {
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<std::int64_t>();
  if (number < least || number > most) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

StyleChoices EditorConfigSource::settings_for(std::string_view path) const {
  if (path.empty()) return {};
  FileSettings found = quillmar::settings_for(std::string(path));
  if (found.problem) return {};
  // The line ends of an edit are the document's own.
  found.choices.line_ends.reset();
  return found.choices;
}

StyleChoices settings_from_json(const json& settings) {
  StyleChoices result;
  if (!settings.is_object()) return result;
  const auto inner = settings.find("quillmar");
  // The inner object replaces the outer one: members beside "quillmar" are then not read.
  if (inner != settings.end() && inner->is_object()) return settings_from_json(*inner);

  if (const auto style = settings.find("style"); style != settings.end() && style->is_string()) {
    result.style = style_named(style->get<std::string>());
  }
  if (const auto indent = settings.find("indent"); indent != settings.end()) {
    if (*indent == "tab") {
      result.indent_with_tabs = true;
    } else if (const std::optional<int> size = integer_in(*indent, 0, 16)) {
      // Size and tabs are set together: 2 gives size 2 with tabs off, while 20 or a boolean sets
      // neither and leaves the indent to the layers below.
      result.indent_size = size;
      result.indent_with_tabs = false;
    }
  }
  if (const auto keywords = settings.find("keywords"); keywords != settings.end() && keywords->is_string()) {
    result.keywords = keyword_case_named(keywords->get<std::string>());
  }
  if (const auto blank_lines = settings.find("blankLines"); blank_lines != settings.end()) {
    result.blank_lines = integer_in(*blank_lines, 0, 1000000);
  }
  if (const auto indent_case = settings.find("indentCase");
      indent_case != settings.end() && indent_case->is_boolean()) {
    result.indent_case = indent_case->get<bool>();
  }
  if (const auto spacing = settings.find("spacing"); spacing != settings.end() && spacing->is_string()) {
    result.spacing = spacing_named(spacing->get<std::string>());
  }
  if (const auto continuation = settings.find("continuation");
      continuation != settings.end() && continuation->is_string()) {
    result.continuation = continuation_named(continuation->get<std::string>());
  }
  if (const auto indent_sub = settings.find("indentSub"); indent_sub != settings.end() && indent_sub->is_boolean()) {
    result.indent_sub = indent_sub->get<bool>();
  }
  return result;
}

FormattingOptions formatting_options_from_json(const json* options) {
  FormattingOptions result;
  if (options == nullptr || !options->is_object()) return result;
  if (const auto tab_size = options->find("tabSize"); tab_size != options->end()) {
    if (const std::optional<int> size = integer_in(*tab_size, 0, 16)) result.tab_size = *size;
  }
  if (const auto spaces = options->find("insertSpaces"); spaces != options->end() && spaces->is_boolean()) {
    result.insert_spaces = spaces->get<bool>();
  }
  return result;
}

Settings document_settings(const StyleChoices& client, const StyleChoices& path, const FormattingOptions& formatting) {
  StyleChoices editor;
  editor.indent_size = formatting.tab_size;
  editor.indent_with_tabs = !formatting.insert_spaces;
  // A formatter that an editor runs on every save: the modern style unless told.
  StyleChoices server;
  server.style = Style::modern;
  // The order is the precedence, strongest first, so the server's modern style counts only when
  // neither the client nor the path named one.
  const StyleChoices layers[] = {client, path, editor, server};
  return settle(layers, SettlingRule{IndentLayers::as_pair, true});
}

}  // namespace quillmar::lsp
