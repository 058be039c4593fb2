// The settings of a path from the .editorconfig files above it, as the
// command line and other front ends ask for them.
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_cache.h"
#include "support/temp_folder.h"

namespace quillmar::testing {
namespace {

TEST(SettingsFor, NearerFilesWinAndUnsetLeavesTheDefault) {
  TempFolder folder;
  // The upper file sets everything for every name, and the lower one changes three settings for
  // "*.bi" only. For x.bi the "unset" takes back the crlf from above, so the line ends are
  // as_input again. Values such as "Normal" and "Align" are accepted with a capital letter.
  write_file(folder.path() / ".editorconfig",
             "root = true\n[*]\nquillmar_style = modern\nindent_size = 3\nend_of_line = crlf\n"
             "quillmar_blank_lines = 1\nquillmar_indent_case = no\nquillmar_spacing = Normal\n"
             "quillmar_indent_sub = no\nquillmar_continuation = Align\n");
  std::filesystem::create_directories(folder.path() / "sub");
  write_file(folder.path() / "sub/.editorconfig",
             "[*.bi]\nindent_style = tab\nend_of_line = unset\nquillmar_keywords = Title\n");
  const FileSettings settings = settings_for(folder / "sub/x.bi");
  ASSERT_FALSE(settings.problem);
  // The first argument holds the flags; empty ones leave the choice to the files.
  const Settings settled = settle({}, settings.choices);
  EXPECT_EQ(settled.style, Style::modern);
  EXPECT_TRUE(settled.modern.indent_with_tabs);
  EXPECT_EQ(settled.modern.keywords, KeywordCase::title);
  EXPECT_EQ(settled.modern.line_ends, LineEnding::as_input);
  EXPECT_EQ(settled.modern.blank_lines, 1);
  EXPECT_FALSE(settled.modern.indent_case);
  EXPECT_EQ(settled.modern.spacing, Spacing::normal);
  EXPECT_FALSE(settled.modern.indent_sub);
  EXPECT_EQ(settled.modern.continuation, Continuation::align);
  // A flag wins over every file.
  StyleChoices flags;
  flags.style = Style::classic;
  EXPECT_EQ(settle(flags, settings.choices).style, Style::classic);
  // Only the sections that match the name apply.
  EXPECT_EQ(settle({}, settings_for(folder / "sub/x.bas").choices).modern.indent_size, 3);
}

TEST(SettingsFor, AMalformedValueNamesItsFileKeyAndValue) {
  TempFolder folder;
  // This valid value is overridden by the nearer file, yet the malformed one is reported and no
  // fallback to 3 takes place. For p.bas, which lies beside this file, the folder "a" plays no
  // part.
  write_file(folder.path() / ".editorconfig", "root = true\n[*]\nquillmar_blank_lines = 3\n");
  std::filesystem::create_directories(folder.path() / "a");
  write_file(folder.path() / "a/.editorconfig", "[*]\nquillmar_blank_lines = many\n");
  const FileSettings settings = settings_for(folder / "a/p.bas");
  ASSERT_TRUE(settings.problem);
  EXPECT_EQ(settings.problem->file, folder / "a/.editorconfig");
  EXPECT_EQ(settings.problem->key, "quillmar_blank_lines");
  EXPECT_EQ(settings.problem->value, "many");
  EXPECT_FALSE(settings_for(folder / "p.bas").problem);
}

// What `work` returns, worked out in a child process; nothing when the child
// has not finished within a few seconds, so that a read of a FIFO or a
// device fails the test in place of hanging the suite.
std::optional<std::string> in_child_within_seconds(const std::function<std::string()>& work) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  // The child leaves by _exit on each path below, so no destructor of the objects it shares by
  // copy with the parent runs in it.
  if (child == 0) {
    ::close(ends[0]);
    const std::string text = work();
    // One write may take only part of the text, so the rest is sent in further rounds. A failed
    // write ends the child with 1, which the parent turns into no result.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t count = ::write(ends[1], text.data() + done, text.size() - done);
      if (count <= 0) ::_exit(1);
      done += static_cast<std::size_t>(count);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string text;
  bool ended = false;
  for (;;) {
    // The five seconds count anew for each wait, so they limit the silence between two blocks and
    // not the whole run.
    pollfd wait_for{ends[0], POLLIN, 0};
    if (::poll(&wait_for, 1, 5000) <= 0) break;
    char block[4096];
    const ssize_t count = ::read(ends[0], block, sizeof block);
    if (count <= 0) {
      // Only a count of 0 is the proper end of the text. A time-out or a failed read leaves
      // `ended` false.
      ended = count == 0;
      break;
    }
    text.append(block, static_cast<std::size_t>(count));
  }
  ::close(ends[0]);
  // The kill has to come before waitpid, which would otherwise wait without limit for a child
  // stuck in a read.
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The pipe also ends when the child fails halfway, so the text counts only if the child exited
  // with 0.
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// The settings a file was given, in short, with its .editorconfig named relative to `top`.
std::string described(const FileSettings& found, const std::string& top) {
  if (found.problem) {
    // The temporary folder's path is cut off only where it stands at the very start, so that the
    // expected texts can be fixed: what remains is, for example, "/top/mid/.editorconfig".
    const std::string& file = found.problem->file;
    return "problem " + (file.rfind(top, 0) == 0 ? file.substr(top.size()) : file) + " " + found.problem->key;
  }
  // Only choices that were made are written, unlike settled settings, where defaults fill the
  // gaps. So "indent 2 " also says that no file chose a style or keywords. Every piece ends in a
  // blank, and the expected texts have to keep the last one.
  const StyleChoices& c = found.choices;
  std::string text;
  if (c.style) text += *c.style == Style::modern ? "modern " : "classic ";
  if (c.indent_size) text += "indent " + std::to_string(*c.indent_size) + " ";
  if (c.keywords) text += *c.keywords == KeywordCase::upper ? "upper keywords " : "other keywords ";
  return text;
}

// What stands under the name .editorconfig in one folder of a case.
struct Entry {
  // Both links must be followed to tell them apart: one leads to a file that is to be read, the
  // other to a device that is to be passed over.
  enum class Kind { nothing, regular, link_to_regular, fifo, link_to_device, folder };
  Kind kind = Kind::nothing;
  std::string text;  // of a regular file, or of the file a link leads to
};

const Entry nothing{};
Entry regular(std::string text) { return {Entry::Kind::regular, std::move(text)}; }
Entry linked(std::string text) { return {Entry::Kind::link_to_regular, std::move(text)}; }
// Opening a FIFO to read it normally waits for a writer, and none comes here. Reading /dev/zero
// never reaches an end. Either one would hang a reader that did not check the kind first.
const Entry fifo{Entry::Kind::fifo, ""};
const Entry device{Entry::Kind::link_to_device, ""};
const Entry folder_entry{Entry::Kind::folder, ""};

void make_entry(const std::filesystem::path& folder, const Entry& entry) {
  namespace fs = std::filesystem;
  const fs::path name = folder / ".editorconfig";
  switch (entry.kind) {
    case Entry::Kind::nothing: break;
    case Entry::Kind::regular: write_file(name, entry.text); break;
    case Entry::Kind::link_to_regular:
      // The target is relative, so it is looked up from the folder of the link, where shared.ini
      // has just been written.
      write_file(folder / "shared.ini", entry.text);
      fs::create_symlink("shared.ini", name);
      break;
    // ASSERT_EQ may be used because this function returns void; on failure it leaves make_entry
    // only, and the calling test goes on.
    case Entry::Kind::fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); break;
    case Entry::Kind::link_to_device: fs::create_symlink("/dev/zero", name); break;
    case Entry::Kind::folder: fs::create_directory(name); break;
  }
}

TEST(SettingsFor, AnEditorConfigThatIsNotARegularFileIsPassedOver) {
  // The "root = true" stops the search at this folder, so no .editorconfig above the temporary
  // folder can change the result. The two texts below have no such line and let the search go on
  // upwards.
  const std::string modern_root = "root = true\n[*]\nquillmar_style = modern\nindent_size = 5\n";
  const std::string three = "[*.bas]\nindent_size = 3\n";
  const std::string upper = "[*.bas]\nquillmar_keywords = upper\n";
  struct Case {
    const char* what;
    Entry top, mid, low;  // the folders top/, top/mid/ and top/mid/low/, which holds f.bas
    const char* expected;
  };
  const Case cases[] = {
      {"a FIFO beside the file", regular(modern_root), regular(three), fifo, "modern indent 3 "},
      {"a link to a device beside the file", regular(modern_root), regular(three), device, "modern indent 3 "},
      {"a folder beside the file", regular(modern_root), regular(three), folder_entry, "modern indent 3 "},
      {"a FIFO between", regular(modern_root), fifo, regular(upper), "modern indent 5 upper keywords "},
      {"a link to a device between", regular(modern_root), device, regular(upper), "modern indent 5 upper keywords "},
      {"a folder between", regular(modern_root), folder_entry, regular(upper), "modern indent 5 upper keywords "},
      {"nearer wins past a FIFO", regular("[*]\nindent_size = 5\n"), fifo, regular("[*]\nindent_size = 2\n"),
       "indent 2 "},
      {"a FIFO above a root, whose sections are matched from its own folder", fifo,
       regular("root = true\n[low/*.bas]\nindent_size = 2\n[/f.bas]\nindent_size = 9\n"), nothing, "indent 2 "},
      {"devices above and beside, a section from the root of its folder", device,
       regular("root = true\n[/low/f.bas]\nquillmar_style = modern\n"), fifo, "modern "},
      {"a link to a regular file is read", regular(modern_root), linked(upper), nothing,
       "modern indent 5 upper keywords "},
      {"a link to a regular file is read past a FIFO", regular(modern_root), linked(upper), fifo,
       "modern indent 5 upper keywords "},
      {"a refused value names its regular file", fifo, regular("[*]\nquillmar_blank_lines = many\n"), fifo,
       "problem /top/mid/.editorconfig quillmar_blank_lines"},
      {"a line that is no setting names its regular file", device, regular("[*]\nno setting\n"), nothing,
       "problem /top/mid/.editorconfig line 2"},
  };
  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    TempFolder folder;
    // No f.bas is created, as the settings are asked for by path alone. The folder tmp stands
    // beside top, so it is not among the folders above the file.
    const fs::path low = folder.path() / "top/mid/low";
    fs::create_directories(low);
    fs::create_directories(folder.path() / "tmp");
    make_entry(folder.path() / "top", c.top);
    make_entry(folder.path() / "top/mid", c.mid);
    make_entry(low, c.low);
    const std::string file = (low / "f.bas").string();
    const std::string top = folder.path().string();
    // TMPDIR is set inside the child, which leaves the environment of the test program as it was.
    // One child asks both the library and a fresh cache, and the "|" keeps their answers apart.
    const std::optional<std::string> found = in_child_within_seconds([&] {
      ::setenv("TMPDIR", (folder.path() / "tmp").c_str(), 1);
      SettingsCache cache;
      return described(settings_for(file), top) + "|" + described(cache.settings_for(file), top);
    });
    // The check of the tmp folder is skipped here, because a killed child had no chance to remove
    // its copies.
    if (!found) {
      ADD_FAILURE() << c.what << ": did not end";
      continue;
    }
    EXPECT_EQ(*found, std::string(c.expected) + "|" + c.expected) << c.what;
    // The child has been waited for by now, so nothing is still being written to this folder.
    EXPECT_TRUE(fs::is_empty(folder.path() / "tmp")) << c.what << ": the temporary copies are left behind";
  }
}

// The one rule over layers, with what the front ends give it as data.
TEST(Settle, TheIndentApartOrAsAPair) {
  // Each of these leaves something out on purpose: a field without a value passes the question to
  // the next layer, which is not the same as a field set to false.
  StyleChoices tabs_only;
  tabs_only.indent_with_tabs = true;
  StyleChoices size_only;
  size_only.indent_size = 3;
  StyleChoices both;
  both.indent_size = 8;
  both.indent_with_tabs = false;
  struct Case {
    const char* what;
    std::vector<StyleChoices> layers;
    IndentLayers indent;
    int size;
    bool tabs;
  };
  // Layers stand with the strongest first. With {tabs_only, both}, apart gives tabs from the first
  // and 8 from the second. As a pair, the first layer settles both, so its missing size becomes
  // the default 4 and the 8 is not used. In the same way {size_only, {}, tabs_only} gives 3 with
  // spaces, although the third layer asks for tabs.
  const Case cases[] = {
      {"apart: tabs from the first, the size from the second", {tabs_only, both}, IndentLayers::apart, 8, true},
      {"apart: the size from the first, the tabs from the second", {size_only, both}, IndentLayers::apart, 3, false},
      {"as a pair: the first layer with either gives both", {tabs_only, both}, IndentLayers::as_pair, 4, true},
      {"as a pair: a size alone gives spaces", {size_only, {}, tabs_only}, IndentLayers::as_pair, 3, false},
      {"as a pair: a lower layer fills in when none above chose", {{}, {}, both}, IndentLayers::as_pair, 8, false},
      {"no layer: the defaults", {{}, {}}, IndentLayers::as_pair, 4, false},
  };
  for (const Case& c : cases) {
    const Settings settled = settle(c.layers, SettlingRule{c.indent, false});
    EXPECT_EQ(settled.modern.indent_size, c.size) << c.what;
    EXPECT_EQ(settled.modern.indent_with_tabs, c.tabs) << c.what;
  }
}

TEST(Settle, TheClassicCodeCaseFromKeywordsOnlyWhenAsked) {
  StyleChoices upper_keywords;
  upper_keywords.keywords = KeywordCase::upper;
  StyleChoices lower_code;
  lower_code.code_case = CodeCase::lower;
  const StyleChoices keywords_only[] = {upper_keywords};
  // The keywords' upper case stands in the lower layer here, so the result must be lower.
  const StyleChoices code_case_above[] = {lower_code, upper_keywords};
  // Without the second field of the rule, the keywords leave the classic code case unchanged.
  EXPECT_EQ(settle(keywords_only, SettlingRule{}).classic.code_case, CodeCase::unchanged);
  EXPECT_EQ(settle(keywords_only, SettlingRule{IndentLayers::apart, true}).classic.code_case, CodeCase::upper);
  // A code case that a layer chose wins over the keywords'.
  EXPECT_EQ(settle(code_case_above, SettlingRule{IndentLayers::apart, true}).classic.code_case, CodeCase::lower);
}

TEST(StyleMismatch, AFlagOfTheOtherStyleOnly) {
  // The first list holds the classic flags and the second the modern ones. Under the modern style
  // both "-i" and "-n" are out of place, and the first of them is named.
  const StyleFlags flags{{"-i", "-n"}, {"--indent"}};
  const std::optional<StyleMismatch> modern = style_mismatch(Style::modern, flags);
  ASSERT_TRUE(modern);
  EXPECT_EQ(modern->flag, "-i");
  EXPECT_EQ(modern->flag_style, Style::classic);
  const std::optional<StyleMismatch> classic = style_mismatch(Style::classic, flags);
  ASSERT_TRUE(classic);
  EXPECT_EQ(classic->flag, "--indent");
  EXPECT_EQ(classic->flag_style, Style::modern);
  // Flags of the chosen style are no mismatch, and neither is an empty set of flags.
  EXPECT_FALSE(style_mismatch(Style::classic, StyleFlags{{"-i"}, {}}));
  EXPECT_FALSE(style_mismatch(Style::modern, StyleFlags{}));
}

}  // namespace
}  // namespace quillmar::testing
