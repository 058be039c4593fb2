// The corpus of real BASIC programs that some tests read: where it is, and
// what a test says when it is not there. The environment variable
// QUILLMAR_CORPUS names the folder at run time; without it the folder chosen
// at configure time (the CMake variable of the same name) is used.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmar::testing {

std::filesystem::path corpus_folder();

// The .bas files of the corpus in name order; empty when there is no corpus.
std::vector<std::filesystem::path> corpus_programs();

// Why a test that needs the corpus is skipped, and how to give it one.
std::string missing_corpus_message();

// The program of the layout fixture (tests/data/layout), which every
// checkout has.
std::filesystem::path fixture_program();

}  // namespace quillmar::testing

// Skips the current test when there is no corpus.
#define QUILLMAR_SKIP_WITHOUT_CORPUS()                                                                                 \
  do {                                                                                                                 \
    if (::quillmar::testing::corpus_programs().empty()) GTEST_SKIP() << ::quillmar::testing::missing_corpus_message(); \
  } while (false)
