/*
 * Looks up scene names in the race list. Lookups by race index go through Entry, which wraps the
 * index, so a caller may count races past the end of the list. A sub-level index is not wrapped:
 * running past the last one returns false.
 */
#include "race/level_data.h"

#include "platform/engine/log.h"

namespace race {

// The result points into `levels`, so it holds only until that vector changes. With 5 entries, 7
// gives entry 2 and -1 gives (-1 + 5) % 5 = 4.
const LevelData::GroupedLevelData* LevelData::Entry(int raceIndex) const {
  if (levels.empty()) return nullptr;
  const int n = static_cast<int>(levels.size());
  // A negative index still lands in the list.
  return &levels[static_cast<size_t>(((raceIndex % n) + n) % n)];
}

std::string LevelData::GetInitialSceneName(int index) const {
  const GroupedLevelData* entry = Entry(index);
  if (!entry || entry->InitialLevelName.empty()) {
    platform::Log::Error("Level is null, failed to get initial scene");
    return "";
  }
  return entry->InitialLevelName;
}

bool LevelData::RestartFromInitialScene(int raceIndex, std::string& initialScene) const {
  const GroupedLevelData* entry = Entry(raceIndex);
  initialScene = entry ? entry->InitialLevelName : "";
  return !initialScene.empty();
}

// subRaceIndex is used directly as the position to load: with two sub-levels, 0 and 1 can succeed
// and 2 returns false. A blank name also returns false, but without a log line.
bool LevelData::ProgressToNextSubLevel(int raceIndex, int subRaceIndex,
                                       std::string& nextScene) const {
  nextScene.clear();
  const GroupedLevelData* entry = Entry(raceIndex);
  const size_t count = entry ? entry->SubLevelName.size() : 0;
  if (count == 0 || subRaceIndex < 0 || static_cast<size_t>(subRaceIndex) >= count) {
    platform::Log::Info(subRaceIndex < 1 ? "No additional sub levels have been assigned"
                                         : "Final sub level has already been reached");
    return false;
  }
  nextScene = entry->SubLevelName[static_cast<size_t>(subRaceIndex)];
  return !nextScene.empty();
}

// Needs an exact match; of duplicate names the first wins.
std::optional<int> LevelData::GetRaceIndex(const std::string& raceName) const {
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].InitialLevelName == raceName) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace race
