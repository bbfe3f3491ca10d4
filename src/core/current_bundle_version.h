#pragma once
// The build's version record: the version saved data is brought up to, and the versions
// that came before it in the order they shipped (list order, not numeric order, decides
// what follows what).
#include <array>
#include <string_view>

namespace core {

struct CurrentBundleVersion {
  static constexpr std::string_view Version = "1.0.10";
  static constexpr std::array<std::string_view, 9> VersionHistory = {
      "1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.0.6"};
  static constexpr std::string_view BuildDate = "2022-11-25";
};

}  // namespace core
