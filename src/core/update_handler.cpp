/*
 * Walks saved data through the version history until it reaches the build's version, running the
 * callbacks registered for each version on the way. Init loads the stored version and starts the
 * loop; each step finds the next version, runs its callbacks and then records it. Callbacks have
 * to be registered before their step runs, because a passed step is not repeated.
 */
#include "core/update_handler.h"

#include <algorithm>
#include <iterator>

#include "core/current_bundle_version.h"
#include "core/game_consts.h"
#include "core/prefs_value_handler.h"

namespace core {

std::string UpdateHandler::s_currentVersion;
std::map<std::string, std::vector<UpdateHandler::UpdateFunction>> UpdateHandler::updateFunctions;

void UpdateHandler::Init() {
  s_currentVersion = PrefsValueHandler::GetString(GameConsts::Prefs::CurrentUpdateVersion, "");
  UpdateToLatest();
}

void UpdateHandler::UpdateToLatest() {
  while (s_currentVersion != CurrentBundleVersion::Version) UpdateToNextVersion();
}

void UpdateHandler::UpdateToNextVersion() {
  const std::string next = GetNextVersion(s_currentVersion);
  auto it = updateFunctions.find(next);
  if (it != updateFunctions.end()) {
    // Index rather than iterate: a callback may register further callbacks.
    for (size_t i = 0; i < it->second.size(); ++i) {
      // The copy keeps the callable alive while it runs: registering another callback for this
      // version may reallocate the vector.
      UpdateFunction function = it->second[i];
      if (function) function();
    }
  }
  // Recorded last, so callbacks still see the old version, and a step cut short by an exception is
  // not marked as done.
  SetCurrentVersion(next);
}

std::string UpdateHandler::GetNextVersion(const std::string& currentVersion) {
  const auto& history = CurrentBundleVersion::VersionHistory;
  auto it = std::find(history.begin(), history.end(), currentVersion);
  // With history A, B, C, version A gives B. A version missing from the list goes straight to the
  // build's version, skipping the callbacks of those between. Each entry should appear once, since
  // the search stops at the first match.
  if (it != history.end() && std::next(it) != history.end()) return std::string(*std::next(it));
  return std::string(CurrentBundleVersion::Version);
}

void UpdateHandler::SetCurrentVersion(const std::string& version) {
  s_currentVersion = version;
  PrefsValueHandler::SetString(GameConsts::Prefs::CurrentUpdateVersion, version);
}

void UpdateHandler::RegisterUpdateFunction(const std::string& toVersion, UpdateFunction function) {
  updateFunctions[toVersion].push_back(std::move(function));
}

void UpdateHandler::ResetForTests() {
  s_currentVersion.clear();
  updateFunctions.clear();
}

}  // namespace core
