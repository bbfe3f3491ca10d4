#pragma once
// Inputs the fuzz targets found, kept in fuzz/corpus/<target>/ so that they are fuzzed
// again and replayed by the regression tests here.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

inline std::filesystem::path FuzzCorpusPath(const std::string& targetAndFile) {
  // The fixtures folder is tests/fixtures (which need not exist): two up is the source tree.
  return (std::filesystem::path(SKEDADDLE_TEST_FIXTURES_DIR) / ".." / ".." / "fuzz" / "corpus" /
          targetAndFile)
      .lexically_normal();
}

// The file's bytes; empty when it is missing (tests assert it is not).
inline std::string FuzzCorpusFile(const std::string& targetAndFile) {
  std::ifstream in(FuzzCorpusPath(targetAndFile), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
