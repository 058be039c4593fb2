// Over every program of the corpus and several settings: laying out twice
// gives what laying out once gives, and the layout changes nothing but layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modern/modern_layout.h"
#include "modern/normal_form.h"
#include "support/temp_folder.h"

namespace quillmar {
namespace {

// Lays out the .bas files that stand directly in the corpus folder under a table of settings, and
// checks two properties that need no stored outputs: a second layout changes nothing, and the
// normal form of the result equals that of the source. Both tests take their paths from
// corpus_programs(). They must check for the folder first, because the directory iterator throws
// when it cannot open it.
std::vector<std::filesystem::path> corpus_programs() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMAR_CORPUS)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    // The extension was put in small letters above, so GAME.BAS counts as well; a folder named
    // like a program does not.
    if (entry.is_regular_file() && extension == ".bas") files.push_back(entry.path());
  }
  // The directory iterator promises no order; sorting makes failures appear in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  return files;
}

struct Setting {
  // Used just in failure messages, to tell which setting broke a program.
  const char* name;
  int indent_size;
  bool tabs;
  KeywordCase keywords;
};

TEST(ModernCorpus, LayoutIsIdempotentAndChangesOnlyLayout) {
  if (!std::filesystem::is_directory(QUILLMAR_CORPUS)) {
    GTEST_SKIP() << "no corpus folder at " << QUILLMAR_CORPUS << " (set the CMake variable QUILLMAR_CORPUS)";
  }
  const Setting settings[] = {
      {"indent 2", 2, false, KeywordCase::keep},         {"indent 4", 4, false, KeywordCase::keep},
      {"indent tab", 4, true, KeywordCase::keep},        {"indent 2, upper", 2, false, KeywordCase::upper},
      {"indent 4, upper", 4, false, KeywordCase::upper}, {"indent tab, upper", 4, true, KeywordCase::upper},
  };
  const auto programs = corpus_programs();
  // Without this an empty folder would pass, since the loops below would have nothing to check.
  ASSERT_FALSE(programs.empty()) << "no .bas files in " << QUILLMAR_CORPUS;
  for (const auto& path : programs) {
    const std::string text = testing::read_file(path);
    for (const Setting& setting : settings) {
      // Fresh options for each setting, so fields not assigned here keep their defaults and
      // nothing carries over.
      ModernOptions options;
      options.indent_size = setting.indent_size;
      options.indent_with_tabs = setting.tabs;
      options.keywords = setting.keywords;
      const std::string once = lay_out_modern(text, options);
      const std::string twice = lay_out_modern(once, options);
      EXPECT_EQ(twice, once) << path.filename() << ", " << setting.name << ": a second layout changes it";
      // When the keywords are rewritten, normal_form must be told, or the requested change of
      // letters would count as a change of content.
      const bool recased = setting.keywords != KeywordCase::keep;
      // Needed beside the check above: a layout that returned empty text each time would be
      // idempotent too.
      EXPECT_EQ(normal_form(once, recased), normal_form(text, recased))
          << path.filename() << ", " << setting.name << ": more than layout changed";
    }
  }
}

// The conventions offered as options, each alone and together, and the
// dialects' own spellings of title case: still idempotent, still nothing but
// layout (and the letters of reserved words) changed.
TEST(ModernCorpus, EachConventionIsIdempotentAndChangesOnlyLayout) {
  if (!std::filesystem::is_directory(QUILLMAR_CORPUS)) {
    GTEST_SKIP() << "no corpus folder at " << QUILLMAR_CORPUS << " (set the CMake variable QUILLMAR_CORPUS)";
  }
  struct Convention {
    const char* name;
    bool indent_sub;
    Continuation continuation;
    KeywordCase keywords;
  };
  // The first two rows try one convention each, so a failure there points to its cause; the third
  // joins them and adds title case.
  const Convention conventions[] = {
      {"indent_sub = false", false, Continuation::step, KeywordCase::keep},
      {"continuation = align", true, Continuation::align, KeywordCase::keep},
      {"both, title case", false, Continuation::align, KeywordCase::title},
  };
  const auto programs = corpus_programs();
  ASSERT_FALSE(programs.empty()) << "no .bas files in " << QUILLMAR_CORPUS;
  for (const auto& path : programs) {
    const std::string text = testing::read_file(path);
    for (const Convention& convention : conventions) {
      // The indent size is not set, so these runs use the default one.
      ModernOptions options;
      options.indent_sub = convention.indent_sub;
      options.continuation = convention.continuation;
      options.keywords = convention.keywords;
      const std::string once = lay_out_modern(text, options);
      EXPECT_EQ(lay_out_modern(once, options), once)
          << path.filename() << ", " << convention.name << ": a second layout changes it";
      const bool recased = convention.keywords != KeywordCase::keep;
      EXPECT_EQ(normal_form(once, recased), normal_form(text, recased))
          << path.filename() << ", " << convention.name << ": more than layout changed";
    }
  }
}

}  // namespace
}  // namespace quillmar
