#pragma once
// The text of a file of the shipped content, for tests that copy parts of it into their own
// content folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// `rel` is relative to the content folder, e.g. "templates/beans/Bean.json"; empty when the
// file cannot be read.
inline std::string ReadShipped(const std::string& rel) {
  std::ifstream in(std::filesystem::path(SKEDADDLE_TEST_CONTENT_DIR) / rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testsupport
