// The layers of a document's settings and what they make of the options.

#include "lsp/document_settings.h"

#include <gtest/gtest.h>

namespace quillmar::lsp {
namespace {

TEST(DocumentSettings, ClientSettingsAndFormattingOptions) {
  using nlohmann::json;
  const StyleChoices none = settings_from_json(json::object());
  // With nothing chosen in either layer, the indent comes from the request's formatting options:
  // size 2, and false for spaces turns into tabs.
  ModernOptions from_client = document_settings(none, {}, FormattingOptions{2, false}).modern;
  EXPECT_EQ(from_client.indent_size, 2);
  EXPECT_TRUE(from_client.indent_with_tabs);
  // With all three layers empty the style is still settled, as modern.
  EXPECT_EQ(document_settings(none, {}, {}).style, Style::modern);

  const StyleChoices given = settings_from_json({{"style", "classic"},
                                                 {"indent", 3},
                                                 {"keywords", "title"},
                                                 {"blankLines", 1},
                                                 {"indentCase", false},
                                                 {"spacing", "normal"},
                                                 {"indentSub", false},
                                                 {"continuation", "align"}});
  EXPECT_EQ(given.style, Style::classic);
  // The client's indent of 3 beats the request's 8 and also rules out tabs, although the request
  // asks for them with false: a number as indent means spaces.
  const ModernOptions options = document_settings(given, {}, FormattingOptions{8, false}).modern;
  EXPECT_EQ(options.indent_size, 3);
  EXPECT_FALSE(options.indent_with_tabs);
  EXPECT_EQ(options.keywords, KeywordCase::title);
  EXPECT_EQ(options.blank_lines, 1);
  EXPECT_FALSE(options.indent_case);
  EXPECT_EQ(options.spacing, Spacing::normal);
  EXPECT_FALSE(options.indent_sub);
  EXPECT_EQ(options.continuation, Continuation::align);

  // Wrong kinds and values out of range are left out.
  const StyleChoices wrong = settings_from_json({{"style", 1},
                                                 {"indent", 99},
                                                 {"keywords", "loud"},
                                                 {"blankLines", "2"},
                                                 {"indentCase", "no"},
                                                 {"spacing", true},
                                                 {"indentSub", "no"},
                                                 {"continuation", "aligned"}});
  // A choice left out is an empty optional, so this asks whether one was set at all: an indentCase
  // wrongly read as false would hold a value and fail here too.
  EXPECT_FALSE(wrong.style || wrong.indent_size || wrong.indent_with_tabs || wrong.keywords || wrong.blank_lines ||
               wrong.indent_case || wrong.spacing || wrong.indent_sub || wrong.continuation);
  // Above, spacing had the wrong kind, a boolean; here it is a string, but not one of the known
  // words.
  EXPECT_FALSE(settings_from_json({{"spacing", "loose"}}).spacing);
}

// Three layers meet here: the client's choices come before those of the path, and the path's
// before the request's formatting options.
TEST(DocumentSettings, UpperLayerWins) {
  StyleChoices path;
  path.indent_size = 8;
  path.keywords = KeywordCase::upper;
  path.style = Style::classic;
  StyleChoices client;
  client.indent_with_tabs = true;
  client.style = Style::modern;
  const Settings merged = document_settings(client, path, FormattingOptions{2, true});
  EXPECT_EQ(merged.style, Style::modern);
  // The client says nothing about keywords, so the path's choice shows through: layers are merged
  // choice by choice, except for the indent.
  EXPECT_EQ(merged.modern.keywords, KeywordCase::upper);
  // The indent is taken whole from the client: tabs, and no size of the
  // path's or the formatting options', so the default one.
  EXPECT_TRUE(merged.modern.indent_with_tabs);
  // Size and tabs go together: were they merged one by one, the path's 8 would end up beside the
  // client's tabs.
  EXPECT_EQ(merged.modern.indent_size, ModernOptions{}.indent_size);
}

// The classic steps have one letter-case setting for the client: the keywords'.
TEST(DocumentSettings, KeywordsGiveTheClassicCodeCase) {
  struct Case {
    std::optional<KeywordCase> keywords;
    CodeCase code_case;
  };
  // The classic code case gets only upper and lower from here; title, keep and no choice at all
  // each leave the code unchanged.
  const Case cases[] = {{std::nullopt, CodeCase::unchanged},
                        {KeywordCase::keep, CodeCase::unchanged},
                        {KeywordCase::title, CodeCase::unchanged},
                        {KeywordCase::upper, CodeCase::upper},
                        {KeywordCase::lower, CodeCase::lower}};
  for (const Case& c : cases) {
    StyleChoices path;
    // The choice is put in the path's layer with the client's empty, so the classic options must
    // be derived from the merged choices, not from the client's alone.
    path.keywords = c.keywords;
    EXPECT_EQ(document_settings({}, path, {}).classic.code_case, c.code_case);
  }
}

}  // namespace
}  // namespace quillmar::lsp
