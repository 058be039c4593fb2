// The settings that lay out one document. They come in layers: what the
// document's path gives (its .editorconfig, through a SettingsSource), then
// the client's settings on top; the client's formatting options give the
// indent only where no layer does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "classic/options.h"
#include "modern/modern_options.h"
#include "settings/settings.h"

namespace quillmar::lsp {

struct DocumentSettings {
  std::optional<Style> style;
  std::optional<int> indent_size;  // blanks a step
  std::optional<bool> indent_with_tabs;
  std::optional<KeywordCase> keywords;
  std::optional<int> blank_lines;
  std::optional<bool> indent_case;
};

// `upper`'s settings over `lower`'s, where `upper` has them.
DocumentSettings over(const DocumentSettings& upper, const DocumentSettings& lower);

// The client's settings object: {"style": "modern"|"classic", "indent": N or
// "tab", "keywords": "keep"|"upper"|"lower"|"title", "blankLines": N}, or
// those inside a "quillmar" member. Values of the wrong kind or out of range
// are left out.
DocumentSettings settings_from_json(const nlohmann::json& settings);

// What a document's path gives, before the client's settings.
class SettingsSource {
 public:
  virtual ~SettingsSource() = default;
  // `path` is a file system path, or empty for a document that has none.
  virtual DocumentSettings settings_for(std::string_view path) const = 0;
};

// A source that gives nothing: every document has the defaults.
class NoSettingsSource : public SettingsSource {
 public:
  DocumentSettings settings_for(std::string_view) const override { return {}; }
};

// The .editorconfig files that apply to the path, as the command line reads
// them. A file whose settings hold a value that means nothing gives nothing:
// the document keeps the other layers' settings.
class EditorConfigSource : public SettingsSource {
 public:
  DocumentSettings settings_for(std::string_view path) const override;
};

// The file system path of a file: URI, or empty for any other URI.
// Percent escapes are decoded.
std::string path_of_uri(std::string_view uri);

// The client's formatting options of one request.
struct FormattingOptions {
  int tab_size = 4;
  bool insert_spaces = true;
};

FormattingOptions formatting_options_from_json(const nlohmann::json* options);

ModernOptions modern_options(const DocumentSettings& settings, const FormattingOptions& formatting);
Options classic_options(const DocumentSettings& settings);

}  // namespace quillmar::lsp
