// Goals as the race uses them: which goal of a type is active, progress by its counting
// rule, completion, reset, and a goal type's callout text.
#include "progression/goal_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/data_asset.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using progression::GoalData;
using progression::GoalInstance;
using progression::GoalManager;
using progression::GoalPriority;
using progression::GoalTypes;
using progression::SessionSettings;

// Builds a goal that has not been started: the instance id is left unset for ActivateGoal to fill,
// and goalOrder keeps its default unless a test sets it before activating.
GoalInstance Goal(GoalTypes type, float required,
                  SessionSettings session = SessionSettings::Lifetime,
                  GoalPriority priority = GoalPriority::Main) {
  GoalInstance goal;
  goal.goalData.type = type;
  goal.goalData.reqValue = required;
  goal.goalData.sessionSetting = session;
  goal.goalPriority = priority;
  return goal;
}

// Each test starts with a fresh manager and an empty list. The ids raised by onGoalComplete
// collect in completed, so a test can check both that a goal completed and how often that was
// announced.
class GoalManagerTest : public testsupport::GameTest {
 protected:
  GoalManagerTest() {
    goals = Object::Create("Goals")->AddComponent<GoalManager>();
    goals->onGoalComplete.Subscribe(
        [this](const core::InstanceId& id) { completed.push_back(id.ToString()); });
  }
  // Settings read through a DataRef are cached beyond one test. Clearing them here keeps the
  // settings file that one test writes from being served to the next.
  ~GoalManagerTest() override { DataRef<progression::GoalSettings>::ClearCache(); }
  GoalManager* goals = nullptr;
  std::vector<std::string> completed;
};

TEST_F(GoalManagerTest, TheActiveGoalOfATypeIsTheMainOneBeforeTheSideOne) {
  // The pointer starts out non-null on purpose: the null check after the failed lookup then proves
  // that IsGoalActive clears it, rather than leaving the caller with an old goal.
  const GoalData unrelated;
  const GoalData* found = &unrelated;
  EXPECT_FALSE(goals->IsGoalActive(GoalTypes::UseSwing, found));
  EXPECT_EQ(found, nullptr);

  // The side goal goes in first, so when the main goal is found below, that comes from its
  // priority and not from the order of activation.
  goals->ActivateGoal(Goal(GoalTypes::UseSwing, 5, SessionSettings::Lifetime, GoalPriority::Side));
  auto main = Goal(GoalTypes::UseSwing, 10);
  // The order becomes the last part of the goal id: type UseSwing, session Lifetime and order 2
  // give "UseSwing_Lifetime_2".
  main.goalData.goalOrder = 2;
  const GoalInstance* mainGoal = goals->ActivateGoal(main);
  ASSERT_TRUE(goals->IsGoalActive(GoalTypes::UseSwing, found));
  EXPECT_FLOAT_EQ(found->reqValue, 10.0f);
  EXPECT_EQ(mainGoal->goalId, "UseSwing_Lifetime_2");
  EXPECT_FALSE(mainGoal->instanceId.ToString().empty()) << "a started goal gets an id";
  EXPECT_FALSE(goals->IsGoalActive(GoalTypes::AvoidBees, found));

  // The id is taken by value, so it does not depend on mainGoal staying valid through the calls
  // that follow.
  const core::InstanceId id = mainGoal->instanceId;
  GoalInstance again = main;
  // A goal that already carries an id keeps its identity. Activating it again matches the running
  // main goal, so the count stays at 2, the side goal and the main one.
  again.instanceId = id;
  goals->ActivateGoal(again);
  EXPECT_EQ(goals->NumActiveGoals(), 2) << "an active id is not added twice";
  goals->DeactivateGoal(id);
  ASSERT_TRUE(goals->IsGoalActive(GoalTypes::UseSwing, found));
  EXPECT_FLOAT_EQ(found->reqValue, 5.0f) << "the side goal is left";
}

TEST_F(GoalManagerTest, ProgressFollowsTheGoalsCountingRule) {
  struct Case {
    const char* what;
    SessionSettings session;
    float required;
    std::vector<float> amounts;
    float value;
    bool complete;
  };
  // Sums are clamped to the range from 0 to the required value: 3 + 3 stops at 4, and 1 - 4 ends
  // at 0 instead of -3. AtOnce takes the largest single amount instead of the sum: 3 then 2 leaves
  // 3, where adding would have reached 5 and completed the goal. A 6 against a required 5 is
  // stored as 5.
  const Case cases[] = {
      {"three wins complete a lifetime goal of 3",
       SessionSettings::Lifetime,
       3,
       {1, 1, 1},
       3,
       true},
      {"a fourth report after completion is ignored",
       SessionSettings::Lifetime,
       3,
       {1, 1, 1, 1},
       3,
       true},
      {"the value never passes the required value", SessionSettings::PerLevel, 4, {3, 3}, 4, true},
      {"AtOnce keeps the best single amount", SessionSettings::AtOnce, 5, {3, 2}, 3, false},
      {"AtOnce completes on one big enough amount", SessionSettings::AtOnce, 5, {2, 6}, 5, true},
      {"the value never goes below 0", SessionSettings::Lifetime, 3, {1, -4}, 0, false},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so the size checked below counts the completions of that row's goal
    // alone.
    completed.clear();
    const core::InstanceId id =
        goals->ActivateGoal(Goal(GoalTypes::WinRace, c.required, c.session))->instanceId;
    for (float amount : c.amounts) goals->ProgressGoal(GoalTypes::WinRace, amount, false);
    // Looked up again by id after the progress. A completed goal must still be found here, because
    // it stays active until it is deactivated.
    const GoalInstance* goal = goals->GetGoalInstance(id);
    ASSERT_NE(goal, nullptr) << c.what;
    EXPECT_FLOAT_EQ(goal->value, c.value) << c.what;
    EXPECT_EQ(goal->complete, c.complete) << c.what;
    EXPECT_EQ(completed.size(), c.complete ? 1u : 0u) << c.what << ": completion is raised once";
    // Progress is reported by type, so the finished row's goal has to go before the next row
    // activates another WinRace goal.
    goals->DeactivateGoal(id);
  }
  goals->ProgressGoal(GoalTypes::WinRace, 1, true);  // no active goal of the type: ignored
  // Four of the six rows complete their goal. The total outlives the deactivation of those goals,
  // and the report without an active goal adds nothing to it.
  EXPECT_EQ(goals->NumCompletedGoals(), 4);
}

TEST_F(GoalManagerTest, ResettingClearsIncompleteGoalsOfTheTypeOnly) {
  const auto streak = goals->ActivateGoal(Goal(GoalTypes::PassBean, 3))->instanceId;
  const auto side = goals
                        ->ActivateGoal(Goal(GoalTypes::PassBean, 1, SessionSettings::Lifetime,
                                            GoalPriority::Side))
                        ->instanceId;
  const auto other = goals->ActivateGoal(Goal(GoalTypes::UseJump, 9))->instanceId;
  // Progress goes by id here because two goals share the type. The streak stands at 2 of 3, the
  // side goal is complete at 1 of 1, and the jump goal stands at 4 of 9.
  goals->ProgressGoal(streak, 2, false);
  goals->ProgressGoal(side, 1, false);
  goals->ProgressGoal(other, 4, false);
  goals->ResetGoal(GoalTypes::PassBean);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(streak)->value, 0.0f);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(side)->value, 1.0f)
      << "a complete goal waits to be claimed";
  EXPECT_TRUE(goals->GetGoalInstance(side)->complete);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(other)->value, 4.0f);
  // Resetting by id reaches the one goal that the reset by type left alone, taking it from 4 back
  // to 0.
  goals->ResetGoal(other);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(other)->value, 0.0f);
}

TEST_F(GoalManagerTest, TheCalloutTextIsTheFirstMainDefinitionsOfTheType) {
  EXPECT_EQ(goals->GetGoalActionCalloutText(GoalTypes::UseSwing), 0) << "no settings";
  // UseSwing is defined twice with different texts to show which definition wins, and AvoidFire is
  // defined among the side goals alone to show that those are not searched.
  content.Write("data/goals/TestGoalSettings.json", R"({
    "mainGoals": [{"type": "UseJump", "actionCalloutText": 7},
                  {"type": "UseSwing", "goalOrder": 1, "actionCalloutText": 41},
                  {"type": "UseSwing", "goalOrder": 2, "actionCalloutText": 42}],
    "sideGoals": [{"type": "AvoidFire", "actionCalloutText": 9}]})");
  // The settings reference is a path below the data folder without its extension, so it has to
  // match the file written above.
  WriteTemplate("managers/Goals", R"({"name": "Goals", "components": [
    {"type": "GoalManager", "fields": {"settings": "goals/TestGoalSettings"}}]})");
  Object* made = Instantiate(TemplateRef{"managers/Goals"});
  ASSERT_NE(made, nullptr);
  const GoalManager* loaded = made->GetComponent<GoalManager>();
  // UseSwing gives 41 from its first main entry, not 42. AvoidFire gives 0 despite its side entry
  // of 9, the same answer as for a type with no definition.
  const std::pair<GoalTypes, int> cases[] = {{GoalTypes::UseSwing, 41},
                                             {GoalTypes::UseJump, 7},
                                             {GoalTypes::AvoidFire, 0},
                                             {GoalTypes::NONE, 0}};
  for (const auto& [type, text] : cases)
    EXPECT_EQ(loaded->GetGoalActionCalloutText(type), text) << EnumName(type);
}

}  // namespace
