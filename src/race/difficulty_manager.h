#pragma once
// Bot difficulty levels. DifficultySettings (content/data/difficulty/NAME.json) holds one
// entry per level: how far along its path a bot plays safe, and how long it waits at an
// obstacle when it waits blindly. DifficultyManager holds the settings the bots of a race
// read when their body is set; it changes nothing by itself.
#include <optional>
#include <vector>

#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"

namespace race {

enum class Difficulty {
  Invalid = -1,
  SuperEasy = 0,
  Easy = 1,
  Medium = 2,
  Hard = 3,
  Impossible = 4,
  Count = 5
};

}  // namespace race

#define SK_DIFFICULTY(V) SK_ENUM_VALUE(race::Difficulty, V)
SK_ENUM_NAMES(race::Difficulty, SK_DIFFICULTY(Invalid), SK_DIFFICULTY(SuperEasy),
              SK_DIFFICULTY(Easy), SK_DIFFICULTY(Medium), SK_DIFFICULTY(Hard),
              SK_DIFFICULTY(Impossible), SK_DIFFICULTY(Count));
#undef SK_DIFFICULTY

namespace race {

struct DifficultySettings {
  // One bot difficulty level.
  struct DifficultyData {
    race::Difficulty Difficulty = race::Difficulty::Invalid;
    // Before this fraction (0 … 1) of its path a bot always waits for a safe moment and
    // always passes items.
    float TrackToCompletePercent = 0.0f;
    // Carried for designers; no decision reads it.
    float ObstacleCompletionPercent = 0.5f;
    // Seconds: the range a bot draws its blind waits from.
    float MinTimeToWaitForObstruction = 4.0f;
    float MaxTimeToWaitForObstruction = 7.0f;
    // Rubber banding; bots run at their bean's speed and do not use these.
    bool HasRubberBanding = false;
    float RubberBandingDistance = 10.0f;
    float RubberBandingSpeedMultiplier = 0.8f;

    static void DescribeFields(platform::FieldTable<DifficultyData>& t) {
      t.Add("Difficulty", &DifficultyData::Difficulty)
          .Add("TrackToCompletePercent", &DifficultyData::TrackToCompletePercent)
          .InRange(0, 1)
          .Add("ObstacleCompletionPercent", &DifficultyData::ObstacleCompletionPercent)
          .InRange(0, 1)
          .Add("MinTimeToWaitForObstruction", &DifficultyData::MinTimeToWaitForObstruction)
          .InRange(0, 60)
          .Add("MaxTimeToWaitForObstruction", &DifficultyData::MaxTimeToWaitForObstruction)
          .InRange(0, 60)
          .Add("HasRubberBanding", &DifficultyData::HasRubberBanding)
          .Add("RubberBandingDistance", &DifficultyData::RubberBandingDistance)
          .InRange(0, 1000)
          .Add("RubberBandingSpeedMultiplier", &DifficultyData::RubberBandingSpeedMultiplier)
          .InRange(0, 10);
    }
  };

  // Entries may be null (missing); lookups skip them.
  std::vector<std::optional<DifficultyData>> Difficulties;

  // The first entry present whose level is `difficulty`, or nullptr.
  const DifficultyData* GetDifficultyData(race::Difficulty difficulty) const;

  static void DescribeFields(platform::FieldTable<DifficultySettings>& t) {
    t.Add("Difficulties", &DifficultySettings::Difficulties);
  }
};

class DifficultyManager : public core::Manager::ManagerBase<DifficultyManager> {
 public:
  static void DescribeFields(platform::FieldTable<DifficultyManager>& t) {
    t.Add("difficulty", &DifficultyManager::difficulty);
  }

  // Configured: the settings asset.
  platform::DataRef<DifficultySettings> difficulty;

  // The settings, or nullptr when none are configured.
  const DifficultySettings* Difficulty() const { return difficulty.Get(); }

  void Save() override {}

 protected:
  void Initialise() override {}
};

}  // namespace race
