// The settings that lay out one document. They come in layers: what the
// document's path gives (its .editorconfig, through a SettingsSource), then
// the client's settings on top; the client's formatting options give the
// indent only where no layer does, as an editor's tab size and spaces are
// one indent.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace quillmar::lsp {

// The client's settings object: {"style": "modern"|"classic", "indent": N or
// "tab", "keywords": "keep"|"upper"|"lower"|"title", "blankLines": N,
// "spacing": "keep"|"normal"}, or
// those inside a "quillmar" member. Values of the wrong kind or out of range
// are left out.
StyleChoices settings_from_json(const nlohmann::json& settings);

// What a document's path gives, before the client's settings.
class SettingsSource {
 public:
  virtual ~SettingsSource() = default;
  // `path` is a file system path, or empty for a document that has none.
  virtual StyleChoices settings_for(std::string_view path) const = 0;
};

// A source that gives nothing: every document has the defaults.
class NoSettingsSource : public SettingsSource {
 public:
  StyleChoices settings_for(std::string_view) const override { return {}; }
};

// The .editorconfig files that apply to the path, as the command line reads
// them. A file whose settings hold a value that means nothing gives nothing:
// the document keeps the other layers' settings.
class EditorConfigSource : public SettingsSource {
 public:
  StyleChoices settings_for(std::string_view path) const override;
};

// The client's formatting options of one request.
struct FormattingOptions {
  int tab_size = 4;
  bool insert_spaces = true;
};

FormattingOptions formatting_options_from_json(const nlohmann::json* options);

// The settings of a document: the client's choices over its path's, the
// formatting options under both, and the modern style where none chose one.
// The keywords' upper or lower case is the classic style's code case too.
Settings document_settings(const StyleChoices& client, const StyleChoices& path, const FormattingOptions& formatting);

}  // namespace quillmar::lsp
