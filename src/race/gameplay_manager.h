#pragma once
// GameplayManager: the loss table. Each row gives, from a count of consecutive losses
// on, the range from which a bot draws its chance to stop for a safe moment at an
// obstacle; a bot reads the row for the manager's count before its first update. A bot
// that "stops" waits for a safe moment by the kill prediction; one that does not waits a
// random time and runs blind, losing time and often its life. Rows for higher counts
// should therefore stop less often, so a player who keeps losing meets weaker bots. It is
// the bots' racers::IStoppingChanceSource.
#include <optional>
#include <vector>

#include "core/manager.h"
#include "platform/engine/fields.h"
#include "racers/bot_difficulty.h"

namespace race {

class GameplayManager : public core::Manager::ManagerBase<GameplayManager>,
                        public racers::IStoppingChanceSource {
 public:
  // One row of the loss table.
  struct DifficultyData {
    // The smallest loss count the row applies to.
    int ConsecutiveLoses = 0;
    float maxStoppingChance = 0.8f;
    float minStoppingChance = 0.5f;
    // Carried for designers; nothing reads it.
    int minObstructionsToPass = 0;

    static void DescribeFields(platform::FieldTable<DifficultyData>& t) {
      t.Add("ConsecutiveLoses", &DifficultyData::ConsecutiveLoses)
          .Add("maxStoppingChance", &DifficultyData::maxStoppingChance)
          .Add("minStoppingChance", &DifficultyData::minStoppingChance)
          .Add("minObstructionsToPass", &DifficultyData::minObstructionsToPass);
    }
  };

  static void DescribeFields(platform::FieldTable<GameplayManager>& t) {
    t.Add("difficultyData", &GameplayManager::difficultyData)
        .Add("consecutiveLoses", &GameplayManager::consecutiveLoses);
  }

  // Configured: rows in ascending ConsecutiveLoses; null rows are skipped.
  std::vector<std::optional<DifficultyData>> difficultyData;
  // The manager's own loss count (the level keeps a separate one).
  int consecutiveLoses = 0;

  // The last row whose ConsecutiveLoses is at most the count, walking in order and
  // stopping at the first row that needs more; nullptr for no table, an empty one, or
  // when the first row already needs more losses.
  const DifficultyData* GetCurrentDifficultyData() const;
  // The range of that row, or nullopt without one.
  std::optional<racers::StoppingChanceRange> CurrentStoppingChances() const override;
  // One more loss, and every racer of the level back on its start.
  void ResetForRaceLost();

  void Save() override {}

 protected:
  // Registers as the instance and as the bots' source of stopping chances.
  void Awake() override;
  void OnDestroy() override;
  void Initialise() override {}
};

}  // namespace race
