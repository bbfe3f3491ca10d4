// The two difficulty tables: the bot level's entry of the settings, and the loss table's
// row for a count of consecutive losses; and a lost race counted by the gameplay manager.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "race/difficulty_manager.h"
#include "race/gameplay_manager.h"
#include "racers/racers_test_support.h"

namespace difficultytest {
namespace {
using race::GameplayManager;
using racers::Difficulty;

// Wrapped in an optional because the table may hold empty entries. A std::nullopt in a case stands
// for such a missing row.
std::optional<GameplayManager::DifficultyData> Row(int losses) {
  GameplayManager::DifficultyData row;
  row.ConsecutiveLoses = losses;
  return row;
}

struct LossCase {
  std::vector<std::optional<GameplayManager::DifficultyData>> rows;
  int count;
  int expectedRowLosses;  // -1: no row
};

class LossTableTest : public ::testing::TestWithParam<LossCase> {};

// The lookup walks the rows in order, remembers the last one whose losses do not exceed the count,
// and stops at the first one that does. With rows 0, 4, 2 and a count of 3, row 0 fits and 4 ends
// the walk, so row 2 is not reached although it would fit. The table therefore has to be in
// ascending order to be used in full.
TEST_P(LossTableTest, TheLastRowWithinTheCountApplies) {
  // A bare manager without an object or a scene is enough, since the lookup works from the two
  // fields set here.
  GameplayManager manager;
  manager.difficultyData = GetParam().rows;
  manager.consecutiveLoses = GetParam().count;
  const GameplayManager::DifficultyData* row = manager.GetCurrentDifficultyData();
  if (GetParam().expectedRowLosses < 0) {
    EXPECT_EQ(row, nullptr);
  } else {
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ConsecutiveLoses, GetParam().expectedRowLosses);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LossTableTest,
    ::testing::Values(LossCase{{Row(0), Row(2), Row(5)}, 3, 2},        // between rows
                      LossCase{{Row(0), Row(2), Row(5)}, 0, 0},        // the first row
                      LossCase{{Row(0), Row(2), Row(5)}, 9, 5},        // past the last
                      LossCase{{Row(1), Row(2)}, 0, -1},               // the first needs more
                      LossCase{{}, 4, -1},                             // no table
                      LossCase{{Row(0), std::nullopt, Row(3)}, 4, 3},  // a missing row is skipped
                      LossCase{{Row(0), Row(4), Row(2)}, 3, 0}));      // the walk stops at 4

TEST(DifficultySettingsTest, TheFirstPresentEntryOfTheLevelOrNone) {
  racers::DifficultySettings settings;
  racers::DifficultySettings::DifficultyData easy, hard, secondHard;
  easy.Difficulty = Difficulty::Easy;
  hard.Difficulty = Difficulty::Hard;
  hard.TrackToCompletePercent = 0.5f;
  secondHard.Difficulty = Difficulty::Hard;
  secondHard.TrackToCompletePercent = 0.9f;
  // The empty entry in front checks that the search passes over gaps. The two Hard entries differ
  // in their percentage, so 0.5 rather than 0.9 shows that the first match is returned.
  settings.Difficulties = {std::nullopt, easy, hard, secondHard};
  ASSERT_NE(settings.GetDifficultyData(Difficulty::Hard), nullptr);
  EXPECT_FLOAT_EQ(settings.GetDifficultyData(Difficulty::Hard)->TrackToCompletePercent, 0.5f);
  EXPECT_EQ(settings.GetDifficultyData(Difficulty::Easy)->Difficulty, Difficulty::Easy);
  // A level without an entry gives null instead of the nearest one, so callers have to handle a
  // missing result.
  EXPECT_EQ(settings.GetDifficultyData(Difficulty::Impossible), nullptr);
  EXPECT_EQ(settings.GetDifficultyData(Difficulty::Invalid), nullptr);
}

class ResetForRaceLostTest : public racerstest::RacerTest {};

TEST_F(ResetForRaceLostTest, ALostRaceCountsOneMoreLossAndPutsEveryRacerBackOnItsStart) {
  racerstest::RacerSpec player, bot;
  bot.name = "Bot";
  bot.player = false;
  LoadRace({racerstest::RacerJson(player), racerstest::RacerJson(bot),
            R"({"name": "Gameplay", "components": [{"type": "GameplayManager"}]})"});
  auto* manager = Find<GameplayManager>("Gameplay");
  auto* a = Find<racerstest::TestRacer>("Player");
  auto* b = Find<racerstest::TestRacer>("Bot");
  ASSERT_TRUE(manager && a && b);
  a->SetPressed(true);
  b->SetPressed(true);
  Frames(30);
  // Makes sure the racer has really left its start, since a distance of 0 after the reset would
  // otherwise prove nothing.
  ASSERT_GT(a->DistanceTravelledOnCurrentPath(), 0.0f);
  manager->ResetForRaceLost();
  EXPECT_EQ(manager->consecutiveLoses, 1);
  EXPECT_FLOAT_EQ(a->DistanceTravelledOnCurrentPath(), 0.0f);
  EXPECT_FLOAT_EQ(b->DistanceTravelledOnCurrentPath(), 0.0f);
  // The racers are already on their starts this time. The loss is counted all the same, so the
  // counter follows the calls and not whether anyone had moved.
  manager->ResetForRaceLost();
  EXPECT_EQ(manager->consecutiveLoses, 2);
}

}  // namespace
}  // namespace difficultytest
