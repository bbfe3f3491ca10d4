// The goals tab's cards and the race's main-goal bars (the goals tab's and the end of
// round's level progress) against a goal manager loaded with goals made in code.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/data_asset.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"
#include "progression/currency_manager.h"
#include "progression/goal_entry.h"
#include "progression/goal_manager.h"
#include "progression/goal_settings_fixture.h"
#include "race/level_progress.h"
#include "screens/screen_goals.h"
#include "support/game_fixture.h"

namespace goalstabtest {
namespace {
using namespace platform;
using progression::GoalManager;
using progression::GoalTypes;

class GoalsTabTest : public testsupport::GameTest {
 protected:
  GoalsTabTest() {
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 54)));
    Object::Create("Currency")->AddComponent<progression::CurrencyManager>();
    goals = Object::Create("Goals")->AddComponent<GoalManager>();
  }
  ~GoalsTabTest() override {
    Time::UseSystemClock();
    DataRef<progression::GoalSettings>::ClearCache();
  }
  // Two main goals of race 0, one of race 1, two side goals; two main slots.
  std::vector<core::InstanceId> Play() {
    testsupport::GoalLists lists;
    auto def = [](GoalTypes type, int level) {
      auto goal = testsupport::GoalDef(type, 2);
      goal.targetLevelIndex = level;
      return goal;
    };
    lists.mainGoals = {def(GoalTypes::WinRace, 0), def(GoalTypes::UseSwing, 0),
                       def(GoalTypes::UseJump, 1)};
    lists.sideGoals = {testsupport::GoalDef(GoalTypes::PassBean, 3),
                       testsupport::GoalDef(GoalTypes::CollectGems, 3)};
    lists.mainSlots = 2;
    lists.sideSlots = 1;
    return testsupport::PlayGoals(*goals, lists, &settings);
  }
  static RectTransform* Bar(Object& parent) {
    Object* bar = Object::Create("Bar", &parent.GetTransform());
    return bar->AddComponent<RectTransform>();
  }

  GoalManager* goals = nullptr;
  std::shared_ptr<progression::GoalSettings> settings;
};

TEST_F(GoalsTabTest, CardsShowTheActiveGoalsThenOneLockedSlotAndTheRaceBarItsMainGoals) {
  const auto started = Play();
  ASSERT_EQ(goals->GetActiveMainGoals().size(), 2u);
  ASSERT_EQ(goals->GetActiveSideGoals().size(), 1u);
  goals->CompleteGoal(goals->GetActiveMainGoals()[0]);

  Object* root = Object::Create("ScreenGoals");
  root->SetActive(false);
  auto* screen = root->AddComponent<screens::ScreenGoals>();
  screen->progressSlider = Bar(*root);
  std::vector<progression::GoalEntry*> mainCards, sideCards;
  for (int i = 0; i < 4; ++i) {
    mainCards.push_back(
        Object::Create("Main", &root->GetTransform())->AddComponent<progression::GoalEntry>());
    screen->mainGoalEntries.emplace_back(mainCards.back());
  }
  for (int i = 0; i < 3; ++i) {
    sideCards.push_back(
        Object::Create("Side", &root->GetTransform())->AddComponent<progression::GoalEntry>());
    screen->sideGoalEntries.emplace_back(sideCards.back());
  }
  root->SetActive(true);
  screen->Enable();

  // Card k shows active goal k; the card after the last goal a locked slot; the rest hidden.
  const auto active = goals->GetActiveMainGoals();
  EXPECT_EQ(mainCards[0]->Goal(), active[0]);
  EXPECT_EQ(mainCards[1]->Goal(), active[1]);
  EXPECT_TRUE(mainCards[2]->GetObject().ActiveSelf());
  EXPECT_FALSE(mainCards[2]->Goal().IsValid()) << "locked";
  EXPECT_FALSE(mainCards[3]->GetObject().ActiveSelf());
  EXPECT_EQ(sideCards[0]->Goal(), goals->GetActiveSideGoals()[0]);
  EXPECT_TRUE(sideCards[1]->GetObject().ActiveSelf());
  EXPECT_FALSE(sideCards[2]->GetObject().ActiveSelf());
  // Race 0 (the stored race index) has two main goals, one complete.
  EXPECT_FLOAT_EQ(screen->progressSlider->GetTransform().LocalScale().x, 0.5f);
  EXPECT_EQ(race::LevelProgress::MainGoalCounts(0).total, 2);
  EXPECT_EQ(race::LevelProgress::MainGoalCounts(1).total, 1);
  EXPECT_EQ(race::LevelProgress::MainGoalCounts(2).total, 0);
}

TEST_F(GoalsTabTest, TheLevelBarFillsFromBeforeTheLastGoalToWhatIsCompleteAndThenEnds) {
  Play();
  goals->CompleteGoal(goals->GetActiveMainGoals()[0]);  // the first active goal: just done
  Object* root = Object::Create("LevelProgress");
  root->SetActive(false);
  auto* progress = root->AddComponent<race::LevelProgress>();
  progress->levelProgressSlider = Bar(*root);
  progress->sliderDuration = 0.5f;
  root->SetActive(true);

  progress->SetDefaultData();
  EXPECT_FLOAT_EQ(progress->SliderScale(), 0.0f) << "as it was before this race's goal";
  progress->StartTransition();
  EXPECT_FALSE(progress->IsFinishedTransition());
  Frames(10);
  EXPECT_GT(progress->SliderScale(), 0.0f);
  EXPECT_LT(progress->SliderScale(), 0.5f) << "still filling";
  Frames(40);
  EXPECT_FLOAT_EQ(progress->SliderScale(), 0.5f);
  EXPECT_TRUE(progress->IsFinishedTransition());

  // Every goal of the race complete: the bar ends full and the transition still finishes
  // (no animator to wait for).
  goals->CompleteGoal(goals->GetActiveMainGoals()[1]);
  progress->StartTransition();
  Frames(40);
  EXPECT_FLOAT_EQ(progress->SliderScale(), 1.0f);
  EXPECT_TRUE(progress->IsFinishedTransition());
}

}  // namespace
}  // namespace goalstabtest
