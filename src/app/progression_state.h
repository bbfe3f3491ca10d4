#pragma once
// What the player holds when a run ends, as `sim` reports it: the four amounts, and the
// beans unlocked, owned and worn by name. Read before the engine goes (the managers hold
// it); `known` is false when neither manager was loaded.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct ProgressionState {
  bool known = false;
  std::vector<std::pair<std::string, int>> currencies;
  std::vector<std::string> unlocked, owned;
  std::string selected;

  static ProgressionState Read();
  // "progression: currencies Soft 0 Hard 30 ...; beans unlocked ..., owned ..., selected ...".
  std::string Text() const;
  // Adds "currencies" and "beans" to a --json summary (nothing when not known).
  void AddTo(nlohmann::json& summary) const;
};

}  // namespace app
