#include "lsp/document_settings.h"

namespace quillmar::lsp {

using nlohmann::json;

namespace {

template <typename T>
std::optional<T> either(const std::optional<T>& upper, const std::optional<T>& lower) {
  return upper ? upper : lower;
}

std::optional<int> integer_in(const json& value, int least, int most) {
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<long long>();
  if (number < least || number > most) return std::nullopt;
  return static_cast<int>(number);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DocumentSettings over(const DocumentSettings& upper, const DocumentSettings& lower) {
  DocumentSettings result;
  result.style = either(upper.style, lower.style);
  // The size and the tabs of an indent go together: a layer that gives
  // either gives the indent.
  if (upper.indent_size || upper.indent_with_tabs) {
    result.indent_size = upper.indent_size;
    result.indent_with_tabs = upper.indent_with_tabs;
  } else {
    result.indent_size = lower.indent_size;
    result.indent_with_tabs = lower.indent_with_tabs;
  }
  result.keywords = either(upper.keywords, lower.keywords);
  result.blank_lines = either(upper.blank_lines, lower.blank_lines);
  result.indent_case = either(upper.indent_case, lower.indent_case);
  return result;
}

DocumentSettings EditorConfigSource::settings_for(std::string_view path) const {
  if (path.empty()) return {};
  const FileSettings found = quillmar::settings_for(std::string(path));
  if (found.problem) return {};
  const StyleChoices& choices = found.choices;
  DocumentSettings result;
  result.style = choices.style;
  result.indent_size = choices.indent_size;
  result.indent_with_tabs = choices.indent_with_tabs;
  result.keywords = choices.keywords;
  result.blank_lines = choices.blank_lines;
  result.indent_case = choices.indent_case;
  return result;
}

DocumentSettings settings_from_json(const json& settings) {
  DocumentSettings result;
  if (!settings.is_object()) return result;
  const auto inner = settings.find("quillmar");
  if (inner != settings.end() && inner->is_object()) return settings_from_json(*inner);

  if (const auto style = settings.find("style"); style != settings.end() && style->is_string()) {
    result.style = style_named(style->get<std::string>());
  }
  if (const auto indent = settings.find("indent"); indent != settings.end()) {
    if (*indent == "tab") {
      result.indent_with_tabs = true;
    } else if (const std::optional<int> size = integer_in(*indent, 0, 16)) {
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
  return result;
}

std::string path_of_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return {};
  uri.remove_prefix(scheme.size());
  // file://host/path: only the local host's files are paths here.
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  uri.remove_prefix(slash);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 && hex_value(uri[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2])));
      i += 2;
    } else {
      path.push_back(uri[i]);
    }
  }
  return path;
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

ModernOptions modern_options(const DocumentSettings& settings, const FormattingOptions& formatting) {
  ModernOptions options;
  if (settings.indent_size || settings.indent_with_tabs) {
    if (settings.indent_size) options.indent_size = *settings.indent_size;
    options.indent_with_tabs = settings.indent_with_tabs.value_or(false);
  } else {
    options.indent_size = formatting.tab_size;
    options.indent_with_tabs = !formatting.insert_spaces;
  }
  if (settings.keywords) options.keywords = *settings.keywords;
  if (settings.blank_lines) options.blank_lines = *settings.blank_lines;
  if (settings.indent_case) options.indent_case = *settings.indent_case;
  return options;
}

Options classic_options(const DocumentSettings& settings) {
  Options options;
  if (settings.keywords == KeywordCase::upper) options.code_case = CodeCase::upper;
  if (settings.keywords == KeywordCase::lower) options.code_case = CodeCase::lower;
  return options;
}

}  // namespace quillmar::lsp
