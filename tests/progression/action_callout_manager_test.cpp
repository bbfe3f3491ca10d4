// Action tracking: registration of the trackers, streaks, the spam cooldown, lifetime
// counts, goal progress and the callout request.
#include "progression/action_callout_manager.h"

#include <gtest/gtest.h>
#include "core/race_lineup.h"
#include "platform/render/camera.h"
#include "ui/text_callout_manager.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/prefs_value_handler.h"
#include "localisation/loc_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/time.h"
#include "progression/action_callout_tracker.h"
#include "progression/currency_manager.h"
#include "progression/goal_manager.h"
#include "progression/goal_settings_fixture.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using progression::ActionCalloutManager;
using progression::GoalManager;
using progression::GoalTypes;

// Shared setup for the tests below. The static clock is set to a chosen instant so that cooldowns
// and time limits can be tested by moving it with PassSeconds, with no real waiting.
class ActionCalloutTest : public testsupport::GameTest {
 protected:
  ActionCalloutTest() {
    Audio::Reset();
    // 464280 hours, or 53 years of 365 days, past the epoch of UtcTime. The exact instant does not
    // matter; the tests depend only on differences from it.
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 53)));
    goals = Object::Create("Goals")->AddComponent<GoalManager>();
  }
  ~ActionCalloutTest() override {
    // The clock and the audio record are static, so both are put back here; otherwise the next
    // test in the process would start with this one's time.
    Time::UseSystemClock();
    Audio::Reset();
  }

  // A manager made from a template whose children carry the given tracker fields.
  ActionCalloutManager* MakeManager(const std::vector<std::string>& trackerFields) {
    // Each entry is pasted verbatim as the value of "fields", so it must be a complete JSON
    // object. The children keep the order of the vector, which the duplicate test relies on to
    // tell the earlier tracker from the later one.
    std::string children;
    for (size_t i = 0; i < trackerFields.size(); ++i) {
      if (i) children += ",";
      children +=
          R"({"name": "Tracker )" + std::to_string(i) +
          R"(", "components": [{"type": "ActionCalloutTracker_OnActionPerformed", "fields": )" +
          trackerFields[i] + "}]}";
    }
    WriteTemplate("managers/Callouts",
                  R"({"name": "Callouts", "components": [{"type": "ActionCalloutManager"}],
                                          "children": [)" +
                      children + "]}");
    // Null is passed on to the caller when the template cannot be made. Once it is made, the
    // manager component is used unchecked, because the template text above always contains it.
    Object* made = Instantiate(TemplateRef{"managers/Callouts"});
    if (!made) return nullptr;
    auto* manager = made->GetComponent<ActionCalloutManager>();
    // The subscription comes after creation, so only callouts raised by later requests are
    // recorded. The lambda holds the fixture's pointer, so the manager must not raise callouts
    // once the fixture is gone.
    manager->OnCalloutRequested.Subscribe(
        [this](GoalTypes type, int coins) { callouts.emplace_back(type, coins); });
    return manager;
  }
  static void PassSeconds(double s) {
    Time::AdvanceUtc(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(s)));
  }
  // Runs one main goal per definition; their ids, in order.
  std::vector<core::InstanceId> StartGoals(std::vector<progression::GoalData> definitions) {
    return testsupport::PlayGoals(*goals, {.mainGoals = std::move(definitions)});
  }

  // Not owned here: the component belongs to the "Goals" object made in the constructor. Tests
  // look goals up through it by the ids that StartGoals returns.
  GoalManager* goals = nullptr;
  // Callouts in the order they were raised, each with its goal type and its coins. The coins are
  // the tracker's own reward plus the bonus given to the request.
  std::vector<std::pair<GoalTypes, int>> callouts;
};

// The first tracker has only a cooldown and the second only a time limit, so each rule is seen
// without the other. The clock moves only between reports.
TEST_F(ActionCalloutTest, StreaksFollowTheTimeLimitAndTheCooldownIgnoresSpam) {
  ActionCalloutManager* manager = MakeManager({
      R"({"lifetimeGoalTypeToTrack": "UseSwing", "spamCooldownTime": 0.5})",
      R"({"lifetimeGoalTypeToTrack": "PassBean", "timeLimitForConsecutiveSuccess": 3})",
  });
  ASSERT_NE(manager, nullptr);
  // The last two fields are the counts expected after the report has been handled, not before it.
  struct Step {
    double after;  // seconds since the previous report
    GoalTypes action;
    int streak, lifetime;
  };
  // The time limit runs from the previous success, not from the start of the streak: the third
  // PassBean comes 4 seconds after the first, beyond the limit of 3, yet the streak reaches 3
  // because the last gap was only 2. The final gap of 4 seconds starts a new streak at 1 while the
  // lifetime count goes on to 4.
  const Step steps[] = {
      {0.0, GoalTypes::UseSwing, 1, 1},
      {0.2, GoalTypes::UseSwing, 1, 1},  // within the cooldown: nothing changes
      {0.6, GoalTypes::UseSwing, 2, 2},  // no time limit: the streak goes on
      {0.0, GoalTypes::PassBean, 1, 1},
      {2.0, GoalTypes::PassBean, 2, 2},
      {2.0, GoalTypes::PassBean, 3, 3},
      {4.0, GoalTypes::PassBean, 1, 4},  // past the limit: a new streak
  };
  for (const Step& s : steps) {
    // Time moves before the request, so the report is judged at the new instant.
    PassSeconds(s.after);
    manager->RequestActionCallout(s.action);
    const auto stats = manager->GetActionStats(s.action);
    EXPECT_EQ(stats.consecutiveSuccessesCount, s.streak)
        << EnumName(s.action) << " after " << s.after;
    EXPECT_EQ(stats.lifetimeSuccessesCount, s.lifetime)
        << EnumName(s.action) << " after " << s.after;
  }
  const auto passes = manager->GetActionStats(GoalTypes::PassBean);
  // The best streak stays at 3 although the current one has fallen back to 1.
  EXPECT_EQ(passes.highestConsecutiveSuccessesThisLevel, 3);
  EXPECT_EQ(passes.sessionSuccessesCount, 4);
  // With no new level started, all four successes land in a single entry.
  EXPECT_EQ(passes.successesPerSubLevel, std::vector<int>{4});
  // Two counted swings and four passes; the swing inside the cooldown raised nothing.
  EXPECT_EQ(callouts.size(), 6u) << "one callout per counted success";
}

TEST_F(ActionCalloutTest, LifetimeCountsLoadAtCreationAndSaveUnderTheirKey) {
  // The stored count has to exist before MakeManager, since the tracker reads it while it is being
  // created.
  store.SetInt("ActionCallout_AvoidFire", 41);
  ActionCalloutManager* manager = MakeManager({R"({"lifetimeGoalTypeToTrack": "AvoidFire"})"});
  EXPECT_EQ(manager->GetActionStats(GoalTypes::AvoidFire).lifetimeSuccessesCount, 41);
  manager->RequestActionCallout(GoalTypes::AvoidFire);
  manager->Save();
  // Saving takes two steps: the manager hands over its counts, then the changed preferences are
  // written out. The store is read only after both, and holds 41 + 1.
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("ActionCallout_AvoidFire"), 42);
}

TEST_F(ActionCalloutTest, ASuccessProgressesEachGoalTypeAndCallsOutTheLast) {
  progression::CurrencyManager* currency =
      Object::Create("Currency")->AddComponent<progression::CurrencyManager>();
  (void)currency;
  ActionCalloutManager* manager = MakeManager(
      {R"({"lifetimeGoalTypeToTrack": "UseJump", "levelGoalTypeToTrack": "UseMover", "coinReward": 2})"});
  const auto started = StartGoals({testsupport::GoalDef(GoalTypes::UseJump, 10),
                                   testsupport::GoalDef(GoalTypes::UseMover, 10)});
  const auto lifetimeGoal = started.at(0);
  const auto levelGoal = started.at(1);
  // One report moves both goals by 1. The bonus of 3 goes only into the callout's coins, not into
  // the progress.
  manager->RequestActionCallout(GoalTypes::UseJump, 3);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(lifetimeGoal)->value, 1.0f);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(levelGoal)->value, 1.0f);
  // Two goal types progressed but there is one callout, named after the level type, which comes
  // after the lifetime type.
  EXPECT_EQ(callouts, (std::vector<std::pair<GoalTypes, int>>{{GoalTypes::UseMover, 5}}))
      << "the level goal type, with 2 + 3 coins";
  for (auto type : {progression::GameCurrencyTypes::Soft, progression::GameCurrencyTypes::Hard})
    EXPECT_EQ(progression::CurrencyManager::GetCurrency(type), 0) << "a callout adds no currency";

  // The tracker can also be reached through its level type, and a report made that way advances
  // the level goal from 1 to 2.
  manager->RequestActionCallout(GoalTypes::UseMover);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(levelGoal)->value, 2.0f)
      << "registered under its level type too";
}

TEST_F(ActionCalloutTest, AFailureBreaksTheStreakAndResetsTheConsecutiveGoal) {
  ActionCalloutManager* manager = MakeManager(
      {R"({"lifetimeGoalTypeToTrack": "PassBean", "consecutiveGoalTypeToTrack": "AvoidHazard"})"});
  const auto streakGoal = StartGoals({testsupport::GoalDef(GoalTypes::AvoidHazard, 5)}).at(0);
  manager->RequestActionCallout(GoalTypes::PassBean);
  manager->RequestActionCallout(GoalTypes::PassBean);
  // The goal's value matches the streak, so two successes in a row give 2.
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(streakGoal)->value, 2.0f);
  // A failure clears what depends on the streak, meaning the count and the consecutive goal. The
  // lifetime count of 2 is kept.
  manager->RequestActionFailure(GoalTypes::PassBean);
  EXPECT_EQ(manager->GetActionStats(GoalTypes::PassBean).consecutiveSuccessesCount, 0);
  EXPECT_EQ(manager->GetActionStats(GoalTypes::PassBean).lifetimeSuccessesCount, 2);
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(streakGoal)->value, 0.0f);
}

TEST_F(ActionCalloutTest, ANewLevelRestartsTheLevelsCountsAndGoal) {
  ActionCalloutManager* manager = MakeManager(
      {R"({"lifetimeGoalTypeToTrack": "AvoidLaser", "levelGoalTypeToTrack": "AvoidShock"})"});
  const auto levelGoal = StartGoals({testsupport::GoalDef(GoalTypes::AvoidShock, 5)}).at(0);
  manager->RequestActionCallout(GoalTypes::AvoidLaser);
  manager->RequestActionCallout(GoalTypes::AvoidLaser);
  // Starting a level clears the best streak, the per-sublevel counts and the level goal's
  // progress, but not the running streak. That is why the best streak can read 0 below while the
  // current streak still reads 2.
  manager->OnNewLevelStarted();
  const auto stats = manager->GetActionStats(GoalTypes::AvoidLaser);
  EXPECT_EQ(stats.highestConsecutiveSuccessesThisLevel, 0);
  EXPECT_TRUE(stats.successesPerSubLevel.empty());
  EXPECT_EQ(stats.consecutiveSuccessesCount, 2)
      << "without a time limit the streak survives a new level";
  EXPECT_FLOAT_EQ(goals->GetGoalInstance(levelGoal)->value, 0.0f);
}

TEST_F(ActionCalloutTest, ADuplicateLifetimeTypeIsWarnedAboutAndTheLaterTrackerWins) {
  // The capture must exist before the manager does, because trackers are registered, and
  // duplicates reported, during creation.
  LogCapture log;
  ActionCalloutManager* manager = MakeManager({
      R"({"lifetimeGoalTypeToTrack": "UseSwing", "levelGoalTypeToTrack": "UseClimb"})",
      R"({"lifetimeGoalTypeToTrack": "UseSwing", "coinReward": 9})",
      R"({"lifetimeGoalTypeToTrack": "UseCrawl", "levelGoalTypeToTrack": "UseClimb"})",
  });
  // The whole list is compared, so a second warning for the shared UseClimb level type would fail
  // here.
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"ActionCalloutManager's trackers Dictionary already contains "
                                     "a key for UseSwing. You must have duplicates."})
      << "a taken level type is skipped without a warning";
  // The second tracker has taken over the UseSwing key and has no level type, so it calls out
  // UseSwing with its 9 coins. The first tracker lost that key but still holds UseClimb, and its 2
  // coins are the default reward, as its fields set none.
  manager->RequestActionCallout(GoalTypes::UseSwing);
  manager->RequestActionCallout(GoalTypes::UseClimb);
  EXPECT_EQ(callouts, (std::vector<std::pair<GoalTypes, int>>{{GoalTypes::UseSwing, 9},
                                                              {GoalTypes::UseClimb, 2}}))
      << "UseSwing reaches the later tracker, UseClimb the first that claimed it";
}

TEST_F(ActionCalloutTest, ReportsWithoutATrackerAreIgnored) {
  ActionCalloutManager* manager = MakeManager({R"({"lifetimeGoalTypeToTrack": "WinRace"})"});
  // One tracker is present, so what is tested is a missing type rather than an empty manager. Both
  // requests do nothing, and the stats come back as zeros instead of failing.
  manager->RequestActionCallout(GoalTypes::CollectGems);
  manager->RequestActionFailure(GoalTypes::CollectGems);
  const auto stats = manager->GetActionStats(GoalTypes::CollectGems);
  EXPECT_EQ(stats.lifetimeSuccessesCount, 0);
  EXPECT_EQ(stats.consecutiveSuccessesCount, 0);
  EXPECT_TRUE(callouts.empty());
  EXPECT_EQ(manager->GetTracker(GoalTypes::CollectGems), nullptr);
}

TEST_F(ActionCalloutTest, ACountedSuccessPlaysTheTrackersSound) {
  ActionCalloutManager* manager = MakeManager(
      {R"({"lifetimeGoalTypeToTrack": "CollectCoins", "spamCooldownTime": 1, "audioToPlayWhenTriggered": "SFX_Pickup_Coin"})"});
  // The clock does not move between the two requests, so the second falls inside the one-second
  // cooldown.
  manager->RequestActionCallout(GoalTypes::CollectCoins);
  manager->RequestActionCallout(GoalTypes::CollectCoins);  // spam: ignored, no sound
  const auto played = Audio::RecentlyPlayed();
  // An assertion that stops the test, since the first element is read next.
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].id, "SFX_Pickup_Coin");
}

TEST_F(ActionCalloutTest, TheShippedManagerTracksEveryActionTheRacerReports) {
  // The root is switched before instantiating, so that the template comes from the shipped content
  // and not from files written by a test.
  Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  LogCapture log;
  Object* made = Instantiate(TemplateRef{"managers/ActionCalloutManager"});
  ASSERT_NE(made, nullptr);
  auto* manager = made->GetComponent<ActionCalloutManager>();
  // A repeated lifetime type would be warned about on creation, so zero warnings also means the
  // shipped trackers do not share one.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  const GoalTypes reported[] = {
      GoalTypes::WinRace,   GoalTypes::WinRaceNoRespawn, GoalTypes::WinWithSuperPower,
      GoalTypes::PassBean,  GoalTypes::CollectCoins,     GoalTypes::AvoidCollision,
      GoalTypes::AvoidFire, GoalTypes::AvoidLaser,       GoalTypes::AvoidShock,
      GoalTypes::AvoidBees, GoalTypes::AvoidHazard,      GoalTypes::UseSwing,
      GoalTypes::UseJump};
  for (GoalTypes type : reported) {
    const auto* tracker = manager->GetTracker(type);
    ASSERT_NE(tracker, nullptr) << EnumName(type);
    // GetTracker also finds trackers by level type, so this makes sure the match is the tracker
    // whose lifetime type was asked for.
    EXPECT_EQ(tracker->LifetimeGoalType(), type);
    EXPECT_EQ(tracker->coinReward, 2) << EnumName(type);
  }
  EXPECT_GT(manager->GetTracker(GoalTypes::PassBean)->spamCooldownTime, 0.0f)
      << "passing a crowd of beans at once is one callout";
}

TEST_F(ActionCalloutTest, ATimedActionCountsEachPerformanceAndItsLongestAndLifetimeTimes) {
  // The stored longest time lies between the two runs below: 1.5 seconds must not replace 2.0,
  // while 2.5 must.
  store.SetFloat("LongestActionTime_UseClimb", 2.0f);
  store.SetFloat("LifetimeActionTime_UseClimb", 10.0f);
  WriteTemplate("managers/Timed",
                R"({"name": "Callouts", "components": [{"type": "ActionCalloutManager"}],
    "children": [{"name": "Climb", "components": [{"type": "ActionCalloutTracker_TimedAction",
      "fields": {"lifetimeGoalTypeToTrack": "UseClimb", "levelGoalTypeToTrack": "UseCrawl"}}]}]})");
  Object* made = Instantiate(TemplateRef{"managers/Timed"});
  ASSERT_NE(made, nullptr);
  auto* manager = made->GetComponent<ActionCalloutManager>();
  const auto started = StartGoals({testsupport::GoalDef(GoalTypes::UseClimb, 100),
                                   testsupport::GoalDef(GoalTypes::UseCrawl, 100)});
  std::vector<float> climbProgress;
  for (float seconds : {1.5f, 2.5f}) {
    manager->StartTrackingTimedAction(GoalTypes::UseClimb);
    manager->StartTrackingTimedAction(GoalTypes::UseClimb);  // already running: nothing
    // Converts seconds to frames at 60 per second, adding a half so that the cast rounds to
    // nearest: 1.5 gives 90 frames and 2.5 gives 150.
    Frames(static_cast<int>(seconds * 60.0f + 0.5f));
    manager->StopTrackingTimedAction(GoalTypes::UseClimb);
    manager->StopTrackingTimedAction(GoalTypes::UseClimb);  // not running: nothing
    // Read after the repeated stop, so a run that was added twice would show here as 3.0 instead
    // of 1.5.
    climbProgress.push_back(goals->GetGoalInstance(started[0])->value);
  }
  const auto stats = manager->GetTimedActionStats(GoalTypes::UseClimb);
  EXPECT_FALSE(stats.isActionCurrentlyBeingPerformed);
  // This is the last run alone, not the sum. The tolerance of 0.02 allows a little over one frame
  // (about 0.0167 seconds), and the 0.04 used for sums covers one such frame for each of the two
  // runs.
  EXPECT_NEAR(stats.durationActionHasPerformed, 2.5f, 0.02f);
  EXPECT_NEAR(stats.longestTimeThisActionHasBeenPerformed, 2.5f, 0.02f);
  EXPECT_NEAR(stats.lifetimeDurationActionHasPerformed, 14.0f, 0.04f) << "10 stored + 4";
  // The session total leaves out the 10 stored seconds that the lifetime total includes.
  EXPECT_NEAR(stats.accumulatedDurationActionHasPerformedThisSession, 4.0f, 0.04f);
  ASSERT_EQ(climbProgress.size(), 2u);
  EXPECT_NEAR(climbProgress[0], 1.5f, 0.02f);
  EXPECT_NEAR(climbProgress[1], 4.0f, 0.04f) << "1.5 then 2.5 seconds of progress";
  EXPECT_NEAR(goals->GetGoalInstance(started[1])->value, 4.0f, 0.04f) << "the level goal too";
  EXPECT_EQ(manager->GetTimedActionStats(GoalTypes::UseSwing).longestTimeThisActionHasBeenPerformed,
            0.0f)
      << "no tracker: zeros";

  manager->Save();
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  // The longest and the lifetime times are stored under separate keys, each ending in the
  // tracker's lifetime type.
  EXPECT_NEAR(store.GetFloat("LongestActionTime_UseClimb"), 2.5f, 0.02f);
  EXPECT_NEAR(store.GetFloat("LifetimeActionTime_UseClimb"), 14.0f, 0.04f);
}

// A race whose player's racer stands at `position`.
class RacerAt : public platform::Component, public core::IRaceLineup {
 public:
  // Set by the test before the lineup is registered. PlayerPosition returns it in every case, so a
  // registered RacerAt means there is a racer to rise from.
  platform::Vector3 position;
  int NumberOfRacers() const override { return 1; }
  int NumberOfBots() const override { return 0; }
  int TotalBotsFinishedRace() const override { return 0; }
  std::optional<platform::Vector3> PlayerPosition() const override { return position; }
};

TEST_F(ActionCalloutTest, ACalloutShowsItsGoalTypesTextWithTheCoinsOverTheRace) {
  // Both managers sit on the same object, and calloutParent refers to the canvas child's
  // RectTransform by its id. Neither tracker has a cooldown, so every request here is counted.
  WriteTemplate("managers/Shown", R"({"name": "Callouts",
    "components": [{"type": "ActionCalloutManager", "fields": {"textAnimationTime": 1}},
                   {"type": "TextCalloutManager", "fields": {"calloutParent": "canvas"}}],
    "children": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "id": "canvas"}]},
      {"name": "Swing", "components": [{"type": "ActionCalloutTracker_OnActionPerformed",
        "fields": {"lifetimeGoalTypeToTrack": "UseSwing", "coinReward": 2}}]},
      {"name": "Jump", "components": [{"type": "ActionCalloutTracker_OnActionPerformed",
        "fields": {"lifetimeGoalTypeToTrack": "UseJump"}}]}]})");
  // The shipped string table, read by a language manager.
  std::ifstream table(std::string(SKEDADDLE_TEST_CONTENT_DIR) + "/CSVs/Loc_Strings.txt");
  // The table is copied into the test's own content before the language manager is created. The
  // empty braces stand for the end-of-stream iterator, so the whole file is read.
  content.Write("CSVs/Loc_Strings.txt", std::string(std::istreambuf_iterator<char>(table), {}));
  Object::Create("Loc")->AddComponent<localisation::LocManager>();
  Object* made = Instantiate(TemplateRef{"managers/Shown"});
  ASSERT_NE(made, nullptr);
  auto* manager = made->GetComponent<ActionCalloutManager>();
  auto swing = testsupport::GoalDef(GoalTypes::UseSwing, 10);
  // The text begins with the coin placeholder, which lets the checks below recognise the amount
  // from the first characters.
  swing.actionCalloutText = localisation::LocIDs::Cost;      // "[0] <sprite=[1]>"
  auto jump = testsupport::GoalDef(GoalTypes::UseJump, 10);  // no callout text
  StartGoals({swing, jump});

  manager->RequestActionCallout(GoalTypes::UseJump);
  EXPECT_EQ(manager->CalloutsShowing(), 0) << "a goal type without a text shows nothing";
  manager->RequestActionCallout(GoalTypes::UseSwing, 3);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix "5 ".
  EXPECT_EQ(manager->LastCalloutText().rfind("5 ", 0), 0u)
      << "2 + 3 coins substituted: " << manager->LastCalloutText();
  EXPECT_EQ(manager->CalloutsShowing(), 1);
  auto* text = made->GetComponent<ui::TextCalloutManager>();
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->Pool().back().startPos.x, 0.0f) << "no racer: the canvas centre";
  // 90 frames are 1.5 seconds, past the textAnimationTime of 1 set in the template.
  Frames(90);
  EXPECT_EQ(manager->CalloutsShowing(), 0) << "gone after its animation time";

  // In a race it rises from the player's racer, where the race's camera sees it.
  auto* camera = Object::Create("Race Camera")->AddComponent<Camera>();
  camera->isMain = true;
  auto* level = Object::Create("Level")->AddComponent<RacerAt>();
  // To the right of the camera and 10 units in front of it, so the projected x must be greater
  // than the 0 of the canvas centre.
  level->position = Vector3{2.0f, 0.0f, 10.0f};
  // The same object is passed twice because it is both the component and the lineup.
  core::ServiceSlot<core::IRaceLineup>::Register(*level, *level);
  manager->RequestActionCallout(GoalTypes::UseSwing);
  ASSERT_EQ(manager->CalloutsShowing(), 1);
  const auto& callout = text->Pool().front();
  // Makes sure the pool entry being looked at is the one now showing, before its start position is
  // compared.
  ASSERT_TRUE(callout.IsActive());
  EXPECT_GT(callout.startPos.x, 0.0f) << "right of centre, as the racer is";
  // The expected point is computed with the manager's own projection, so the check holds whatever
  // the canvas size. It may yield no point, hence the assertion before it is read.
  const auto projected =
      text->ToCanvas(ui::TextCalloutManager::CoordinatesType::GameCamera_World, level->position);
  ASSERT_TRUE(projected);
  EXPECT_FLOAT_EQ(callout.startPos.x, projected->x);
  EXPECT_FLOAT_EQ(callout.startPos.y, projected->y);
  EXPECT_EQ(manager->LastCalloutText().rfind("2", 0), 0u) << "its own two coins";
  // The slot is static and would otherwise keep referring to this test's object.
  core::ServiceSlot<core::IRaceLineup>::Unregister(*level);
}

}  // namespace
