#pragma once
// The list of races, in playing order: each an initial scene and optional sub-levels.
// Race index r plays entry r modulo the number of entries.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/fields.h"

namespace race {

class LevelData {
 public:
  struct GroupedLevelData {
    std::string raceIndex;  // a label for designers; nothing reads it
    std::string InitialLevelName;
    std::vector<std::string> SubLevelName;
    static void DescribeFields(platform::FieldTable<GroupedLevelData>& t) {
      t.Add("raceIndex", &GroupedLevelData::raceIndex);
      t.Add("InitialLevelName", &GroupedLevelData::InitialLevelName);
      t.Add("SubLevelName", &GroupedLevelData::SubLevelName);
    }
  };

  static void DescribeFields(platform::FieldTable<LevelData>& t) {
    t.Add("levels", &LevelData::levels);
    t.Add("UpdateColorPalette", &LevelData::UpdateColorPalette);
  }

  const std::vector<GroupedLevelData>& Levels() const { return levels; }

  // The first scene of race `index` (modulo the race count); "" with an error when the
  // entry has none or there are no races.
  std::string GetInitialSceneName(int index) const;
  bool RestartFromInitialScene(int raceIndex, std::string& initialScene) const;
  bool ProgressToNextSubLevel(int raceIndex, int subRaceIndex, std::string& nextScene) const;
  std::optional<int> GetRaceIndex(const std::string& raceName) const;

  std::vector<GroupedLevelData> levels;
  bool UpdateColorPalette = false;

 private:
  const GroupedLevelData* Entry(int raceIndex) const;
};

}  // namespace race
