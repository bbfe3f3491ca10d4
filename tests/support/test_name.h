#pragma once
#include <cctype>
#include <string>

namespace testsupport {
// "unknown component type" → "UnknownComponentType", for parameterised test names.
inline std::string TestName(const std::string& what) {
  std::string name;
  bool upper = true;
  for (char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name.empty() ? "Case" : name;
}
}  // namespace testsupport
