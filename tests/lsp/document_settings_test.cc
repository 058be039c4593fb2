// The layers of a document's settings and what they make of the options.

#include "lsp/document_settings.h"

#include <gtest/gtest.h>

namespace quillmar::lsp {
namespace {

TEST(DocumentSettings, ClientSettingsAndFormattingOptions) {
  using nlohmann::json;
  const DocumentSettings none = settings_from_json(json::object());
  ModernOptions from_client = modern_options(none, FormattingOptions{2, false});
  EXPECT_EQ(from_client.indent_size, 2);
  EXPECT_TRUE(from_client.indent_with_tabs);

  const DocumentSettings given =
      settings_from_json({{"style", "classic"}, {"indent", 3}, {"keywords", "title"}, {"blankLines", 1}});
  EXPECT_EQ(given.style, Style::classic);
  const ModernOptions options = modern_options(given, FormattingOptions{8, false});
  EXPECT_EQ(options.indent_size, 3);
  EXPECT_FALSE(options.indent_with_tabs);
  EXPECT_EQ(options.keywords, KeywordCase::title);
  EXPECT_EQ(options.blank_lines, 1);

  // Wrong kinds and values out of range are left out.
  const DocumentSettings wrong = settings_from_json({{"style", 1}, {"indent", 99}, {"keywords", "loud"}, {"blankLines", "2"}});
  EXPECT_FALSE(wrong.style || wrong.indent_size || wrong.indent_with_tabs || wrong.keywords || wrong.blank_lines);
}

TEST(DocumentSettings, UpperLayerWins) {
  DocumentSettings path;
  path.indent_size = 8;
  path.keywords = KeywordCase::upper;
  path.style = Style::classic;
  DocumentSettings client;
  client.indent_with_tabs = true;
  client.style = Style::modern;
  const DocumentSettings merged = over(client, path);
  EXPECT_EQ(merged.style, Style::modern);
  EXPECT_EQ(merged.keywords, KeywordCase::upper);
  // The indent is taken whole from the client: tabs, and no size of the path's.
  EXPECT_EQ(merged.indent_with_tabs, true);
  EXPECT_FALSE(merged.indent_size);
}

TEST(DocumentSettings, PathsOfUris) {
  EXPECT_EQ(path_of_uri("file:///home/a%20b/prog.bas"), "/home/a b/prog.bas");
  EXPECT_EQ(path_of_uri("file://localhost/x.bas"), "/x.bas");
  EXPECT_EQ(path_of_uri("file://server/x.bas"), "");
  EXPECT_EQ(path_of_uri("untitled:Untitled-1"), "");
}

}  // namespace
}  // namespace quillmar::lsp
