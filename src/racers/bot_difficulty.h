#pragma once
// Bot difficulty as the bots read it: the levels, the settings asset with one entry per
// level (content/data/difficulty/NAME.json: how far along its path a bot plays safe, how
// long it waits at an obstacle when it waits blindly), and the two tables a bot reads when
// it is set up. The race's managers hold the tables and implement the sources below
// (race::DifficultyManager the settings, race::GameplayManager the stopping chances by
// count of consecutive losses); bots never include them, which are built on the racers.
#include <optional>
#include <vector>

#include "core/service_slot.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"

namespace racers {

enum class Difficulty {
  Invalid = -1,
  SuperEasy = 0,
  Easy = 1,
  Medium = 2,
  Hard = 3,
  Impossible = 4,
  Count = 5
};

}  // namespace racers

#define SK_DIFFICULTY(V) SK_ENUM_VALUE(racers::Difficulty, V)
SK_ENUM_NAMES(racers::Difficulty, SK_DIFFICULTY(Invalid), SK_DIFFICULTY(SuperEasy),
              SK_DIFFICULTY(Easy), SK_DIFFICULTY(Medium), SK_DIFFICULTY(Hard),
              SK_DIFFICULTY(Impossible), SK_DIFFICULTY(Count));
#undef SK_DIFFICULTY

namespace racers {

struct DifficultySettings {
  // One bot difficulty level.
  struct DifficultyData {
    racers::Difficulty Difficulty = racers::Difficulty::Invalid;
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
  const DifficultyData* GetDifficultyData(racers::Difficulty difficulty) const;

  static void DescribeFields(platform::FieldTable<DifficultySettings>& t) {
    t.Add("Difficulties", &DifficultySettings::Difficulties);
  }
};

// The settings the bots of a race read when their body is set.
class IDifficultySettingsSource {
 public:
  virtual ~IDifficultySettingsSource() = default;
  // The settings, or nullptr when none are configured.
  virtual const DifficultySettings* Difficulty() const = 0;

  // The registered source, or nullptr (bots keep their own values).
  static IDifficultySettingsSource* Current() {
    return core::ServiceSlot<IDifficultySettingsSource>::Current();
  }
};

// The range from which a bot draws its chance to stop for a safe moment at an obstacle.
struct StoppingChanceRange {
  float minStoppingChance = 0.5f;
  float maxStoppingChance = 0.8f;
};

// The stopping-chance range for the current count of consecutive losses, which a bot reads
// before its first update.
class IStoppingChanceSource {
 public:
  virtual ~IStoppingChanceSource() = default;
  // The range for the current count; nullopt when the table has none for it.
  virtual std::optional<StoppingChanceRange> CurrentStoppingChances() const = 0;

  // The registered source, or nullptr (bots keep their own range).
  static IStoppingChanceSource* Current() {
    return core::ServiceSlot<IStoppingChanceSource>::Current();
  }
};

}  // namespace racers
