// Goals: which goal of a type is active, progress by its counting rule, slots and
// rotations, the two claims, skip and rush, the stored goal data and its damage, the
// settings' checks and the shipped goals.
#include "progression/goal_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/prefs_value_handler.h"
#include "core/utc_text.h"
#include "platform/engine/content.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"
#include "platform/engine/time.h"
#include "progression/currency_manager.h"
#include "progression/goal_settings_fixture.h"
#include "support/game_fixture.h"

namespace {
using namespace platform;
using progression::ClaimedLevel;
using progression::CurrencyManager;
using progression::GameCurrencyTypes;
using progression::GoalData;
using progression::GoalManager;
using progression::GoalRotations;
using progression::GoalTypes;
using progression::SessionSettings;
using progression::SkipOrRushResult;
using testsupport::GoalDef;
using testsupport::GoalLists;
using testsupport::PlayGoals;

// Runs a real goal manager beside a currency manager on a clock that the tests move by hand. Many
// tests pass definitions to PlayGoals, which builds settings, loads the manager and returns the
// instance ids in its slots, main slots first; others build settings or templates themselves. A
// goal then moves along one path: progress to completion, a first claim (Coins), an optional open
// time, and a second claim (Chest) that frees its slot. The fixture records completion and claim
// events as they are raised, and settings have to be in place before Load, which fills the slots
// from them.
class GoalManagerTest : public testsupport::GameTest {
 protected:
  GoalManagerTest() {
    // A fixed start time keeps open times exact: the clock then moves only through PassMinutes or
    // another SetUtcNow, so remaining times and rush costs can be compared with worked-out
    // numbers.
    Time::SetUtcNow(UtcTime(std::chrono::hours(24 * 365 * 54)));
    // Claims pay into this manager and the tests read balances through its static functions, so it
    // has to exist before a goal is claimed.
    Object::Create("Currency")->AddComponent<CurrencyManager>();
    goals = Object::Create("Goals")->AddComponent<GoalManager>();
    goals->onGoalComplete.Subscribe(
        [this](const core::InstanceId& id) { completed.push_back(id.ToString()); });
    goals->onGoalClaimed.Subscribe(
        [this](const core::InstanceId&, ClaimedLevel level) { claims.push_back(level); });
  }
  // The clock and the settings cache are static and outlive the fixture, so both are put back
  // here. Otherwise the next test would start on this test's time or could find its settings.
  ~GoalManagerTest() override {
    Time::UseSystemClock();
    DataRef<progression::GoalSettings>::ClearCache();
  }
  // One minute is 60e6 microseconds, so 2.5 becomes 150,000,000. The cast drops any fraction of a
  // microsecond, and a negative argument moves the clock back.
  static void PassMinutes(double minutes) {
    Time::AdvanceUtc(std::chrono::microseconds(static_cast<long long>(minutes * 60e6)));
  }
  // EXPECT_NE records a failure but does not stop the test, so an unknown id yields a static empty
  // instance. The caller always gets a valid reference and the test can run on to its other
  // checks.
  const progression::GoalInstance& Goal(const core::InstanceId& id) const {
    const auto* goal = goals->GetGoalInstance(id);
    EXPECT_NE(goal, nullptr) << id.ToString();
    static const progression::GoalInstance none;
    return goal ? *goal : none;
  }
  // An empty slot gives an empty string, so a comparison with an expected goal id fails with
  // readable text instead of dereferencing nothing.
  std::string MainGoalIdInSlot(int slot = 0) const {
    const auto id = goals->GetMainGoalInSlot(GoalRotations::Default, slot);
    return id ? Goal(*id).goalId : "";
  }

  GoalManager* goals = nullptr;
  // Loading the manager again does not empty this list. A test that plays several rounds and
  // counts completions has to clear it itself.
  std::vector<std::string> completed;
  std::vector<ClaimedLevel> claims;
};

TEST_F(GoalManagerTest, ProgressFollowsTheGoalsCountingRule) {
  struct Case {
    const char* what;
    SessionSettings session;
    float required;
    std::vector<float> amounts;
    float value;
    bool complete;
  };
  // The expected value stays between 0 and the required amount. A lifetime goal sums its amounts,
  // so 1+1+1+1 against 3 stops at 3; an at-once goal keeps the largest one, so 3 then 2 gives 3,
  // while 3 then 6 reaches 6 and is held at 5.
  const Case cases[] = {
      {"three wins complete a lifetime goal of 3",
       SessionSettings::Lifetime,
       3,
       {1, 1, 1},
       3,
       true},
      {"a fourth win is ignored", SessionSettings::Lifetime, 3, {1, 1, 1, 1}, 3, true},
      {"the best single amount, not the sum", SessionSettings::AtOnce, 5, {3, 2}, 3, false},
      {"a larger single amount completes", SessionSettings::AtOnce, 5, {3, 6}, 5, true},
      {"never below 0", SessionSettings::Lifetime, 5, {-4}, 0, false},
      {"progress in seconds adds up", SessionSettings::PerLevel, 4, {1.5f, 2.0f}, 3.5f, false},
  };
  for (const Case& c : cases) {
    // The same manager and subscriptions serve every row, so completions of the previous row would
    // otherwise be counted in this one.
    completed.clear();
    const auto id =
        PlayGoals(*goals, {.mainGoals = {GoalDef(GoalTypes::WinRace, c.required, c.session)}})
            .at(0);
    for (float amount : c.amounts) goals->ProgressGoal(GoalTypes::WinRace, amount, false);
    EXPECT_FLOAT_EQ(Goal(id).value, c.value) << c.what;
    EXPECT_EQ(Goal(id).complete, c.complete) << c.what;
    EXPECT_EQ(completed.size(), c.complete ? 1u : 0u) << c.what << ": completion raised once";
  }
}

TEST_F(GoalManagerTest, TheActiveGoalOfATypeIsTheMainOneBeforeTheSideOne) {
  // The ids come back as main UseSwing, side UseSwing, side AvoidFire. Two goals share a type on
  // purpose: progress is reported by type, so the manager has to pick one of them.
  const auto started = PlayGoals(
      *goals, {.mainGoals = {GoalDef(GoalTypes::UseSwing, 10, {}, 2)},
               .sideGoals = {GoalDef(GoalTypes::UseSwing, 5), GoalDef(GoalTypes::AvoidFire, 5)}});
  const GoalData* found = nullptr;
  ASSERT_TRUE(goals->IsGoalActive(GoalTypes::UseSwing, found));
  EXPECT_FLOAT_EQ(found->reqValue, 10.0f);
  // A goal id joins type, session setting and order with underscores. The {} passed as the session
  // is the enum's zero value, which this id shows to be Lifetime.
  EXPECT_EQ(Goal(started[0]).goalId, "UseSwing_Lifetime_2");
  goals->ProgressGoal(GoalTypes::UseSwing, 1, false);
  EXPECT_FLOAT_EQ(Goal(started[0]).value, 1.0f);
  EXPECT_FLOAT_EQ(Goal(started[1]).value, 0.0f) << "the side goal of the type waits";
  EXPECT_FALSE(goals->IsGoalActive(GoalTypes::AvoidBees, found));
  // The out parameter still pointed at the UseSwing definition from the call above, so this proves
  // that a failed lookup clears it rather than leaving the old pointer.
  EXPECT_EQ(found, nullptr);
  goals->ProgressGoal(GoalTypes::AvoidBees, 1, false);  // no such goal: ignored
  EXPECT_EQ(goals->NumActiveGoals(), 3);
}

TEST_F(GoalManagerTest, ResettingClearsIncompleteGoalsOnlyAndALevelEndClearsPerLevelGoals) {
  const auto started =
      PlayGoals(*goals, {.mainGoals = {GoalDef(GoalTypes::PassBean, 4, SessionSettings::PerLevel)},
                         .sideGoals = {GoalDef(GoalTypes::UseJump, 1, SessionSettings::PerLevel),
                                       GoalDef(GoalTypes::AvoidFire, 9)}});
  goals->ProgressGoal(GoalTypes::PassBean, 2, false);
  goals->ProgressGoal(GoalTypes::UseJump, 1, false);
  goals->ProgressGoal(GoalTypes::AvoidFire, 3, false);
  // One call has to treat three goals differently: per-level at 2 of 4, per-level and complete at
  // 1 of 1, and lifetime at 3 of 9. Only the first may lose its progress.
  goals->EndLevel();
  EXPECT_FLOAT_EQ(Goal(started[0]).value, 0.0f) << "a per-level goal at 2 of 4";
  EXPECT_FLOAT_EQ(Goal(started[1]).value, 1.0f) << "a complete per-level goal keeps its value";
  EXPECT_FLOAT_EQ(Goal(started[2]).value, 3.0f) << "a lifetime goal keeps counting";
  // Resetting goes by type and ignores the session setting, so it clears the lifetime progress
  // that the level end left alone.
  goals->ResetGoal(GoalTypes::AvoidFire);
  EXPECT_FLOAT_EQ(Goal(started[2]).value, 0.0f);
}

TEST_F(GoalManagerTest, AMainGoalIsClaimedTwiceAndItsSlotTakesTheNextGoal) {
  auto rewarded = GoalDef(GoalTypes::WinRace, 1);
  // The goal's own currency is Hard while its reward is Soft, so the 40 and the 25 land in
  // separate balances and show which of the two was paid.
  rewarded.currencyType = GameCurrencyTypes::Hard;
  rewarded.currencyAmount = 40;
  auto reward = std::make_shared<progression::RewardsData>(
      progression::RewardsData::Currency(GameCurrencyTypes::Soft, 25));
  rewarded.reward = DataRef<progression::RewardsData>::Own(reward);
  // With one slot for two definitions, UseJump has to wait in the list. That makes it visible when
  // the slot is freed: it must hold WinRace after the first claim and UseJump after the second.
  const auto first =
      PlayGoals(*goals, {.mainGoals = {rewarded, GoalDef(GoalTypes::UseJump, 2)}, .mainSlots = 1})
          .at(0);
  EXPECT_FALSE(goals->ClaimGoal(first, false, true)) << "incomplete";
  EXPECT_TRUE(claims.empty());

  goals->ProgressGoal(GoalTypes::WinRace, 1, false);
  ASSERT_TRUE(goals->CanClaimGoal(first));
  bool rewardClaimed = false;
  EXPECT_TRUE(goals->ClaimGoal(first, false, true, [&] { rewardClaimed = true; }));
  EXPECT_EQ(Goal(first).claimedLevel, ClaimedLevel::Coins);
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 40) << "the goal's currency";
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), 25)
      << "with no rewards pop-up to show it, the reward is handed over at once";
  EXPECT_TRUE(rewardClaimed);
  EXPECT_EQ(MainGoalIdInSlot(), "WinRace_Lifetime_0") << "still in its slot after the first claim";

  // The second claim can follow at once because no open time was set on this goal. It moves the
  // level from Coins to Chest, adds to the completed count, lists the id as claimed and hands the
  // slot on.
  EXPECT_TRUE(goals->ClaimGoal(first, false, true));
  EXPECT_EQ(Goal(first).claimedLevel, ClaimedLevel::Chest);
  EXPECT_EQ(core::PrefsValueHandler::GetInt("CompletedMainGoals", 0), 1);
  EXPECT_EQ(MainGoalIdInSlot(), "UseJump_Lifetime_0");
  EXPECT_EQ(goals->SaveData().claimedMainGoals, std::vector<core::InstanceId>{first});
  EXPECT_EQ(claims, (std::vector<ClaimedLevel>{ClaimedLevel::Coins, ClaimedLevel::Chest}));
  EXPECT_FALSE(goals->ClaimGoal(first, false, true)) << "a finished goal is no longer in play";
  // Still 40 after three calls: the goal's currency is paid by the first claim only, not by the
  // second or by the refused third.
  EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Hard), 40);
}

TEST_F(GoalManagerTest, MainGoalsCycleThroughTheirListAndSideGoalsFillTheirSlots) {
  std::vector<GoalData> mains;
  for (int order = 1; order <= 4; ++order)
    mains.push_back(GoalDef(GoalTypes::WinRace, 1, {}, order));
  const auto started = PlayGoals(
      *goals, {.mainGoals = mains,
               .sideGoals = {GoalDef(GoalTypes::UseSwing, 1), GoalDef(GoalTypes::UseJump, 1),
                             GoalDef(GoalTypes::UseClimb, 1)},
               .mainSlots = 1,
               .sideSlots = 2});
  // One main slot and two side slots are filled; the other three main definitions and UseClimb
  // wait in their lists.
  ASSERT_EQ(started.size(), 3u);
  std::vector<std::string> seen;
  for (int round = 0; round < 5; ++round) {
    seen.push_back(MainGoalIdInSlot());
    // The id has to be read afresh each round, before the claims. The second claim puts a new
    // instance in the slot, and the old id can no longer be claimed.
    const auto id = *goals->GetMainGoalInSlot(GoalRotations::Default, 0);
    goals->CompleteGoal(id);
    ASSERT_TRUE(goals->ClaimGoal(id, false, false));
    ASSERT_TRUE(goals->ClaimGoal(id, false, false));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"WinRace_Lifetime_1", "WinRace_Lifetime_2",
                                            "WinRace_Lifetime_3", "WinRace_Lifetime_4",
                                            "WinRace_Lifetime_1"}))
      << "after the 4th the first comes again";

  EXPECT_EQ(Goal(started[1]).goalId, "UseSwing_Lifetime_0");
  EXPECT_EQ(Goal(started[2]).goalId, "UseJump_Lifetime_0");
  goals->CompleteGoal(started[1]);
  goals->ClaimGoal(started[1], false, false);
  goals->ClaimGoal(started[1], false, false);
  const auto next = goals->GetSideGoalInSlot(GoalRotations::Default, 0);
  ASSERT_TRUE(next);
  EXPECT_EQ(Goal(*next).goalId, "UseClimb_Lifetime_0") << "the freed side slot takes the next";
  EXPECT_EQ(core::PrefsValueHandler::GetInt("CompletedSideGoals", 0), 1);
  // Freeing side slot 0 does not shift the others: UseJump stays in slot 1 while UseClimb enters
  // slot 0.
  EXPECT_EQ(goals->GetGoalSlot(started[2]), 1);
  EXPECT_EQ(goals->GetGoalSlot(started[1]), -1) << "finished: in no slot";
}

TEST_F(GoalManagerTest, ARotationSwitchedOnLaterFillsItsSlotsAndItsGoalsComeFirst) {
  auto settings = testsupport::MakeGoalSettings({.mainGoals = {GoalDef(GoalTypes::WinRace, 3)},
                                                 .sideGoals = {GoalDef(GoalTypes::UseSwing, 5)}});
  progression::GoalRotationData event;
  event.rotation = GoalRotations::Easter2020;
  event.concurrentMainGoals = 0;
  event.concurrentSideGoals = 1;
  // The event lists the same definition as the default rotation. Each rotation gets its own
  // instance of it, so two UseSwing goals are in play once the event is on.
  event.sideGoals = {"UseSwing_Lifetime_0"};
  settings->rotations.push_back(event);
  goals->settings = DataRef<progression::GoalSettings>::Own(settings);
  goals->Load();
  EXPECT_FALSE(goals->IsRotationActive(GoalRotations::Easter2020));
  EXPECT_FALSE(goals->GetSideGoalInSlot(GoalRotations::Easter2020, 0)) << "disabled: empty";
  EXPECT_EQ(goals->GetActiveSideGoals().size(), 1u);

  goals->EnableRotation(GoalRotations::Easter2020);
  const auto eventGoal = goals->GetSideGoalInSlot(GoalRotations::Easter2020, 0);
  ASSERT_TRUE(eventGoal) << "filled at once";
  ASSERT_EQ(goals->GetActiveSideGoals().size(), 2u);
  EXPECT_EQ(goals->GetActiveSideGoals().front(), *eventGoal) << "event goals sort first";
  // Both active side goals are of this type, so the sort order decides which one counts: the event
  // goal in front takes the progress.
  goals->ProgressGoal(GoalTypes::UseSwing, 1, false);
  EXPECT_FLOAT_EQ(Goal(*eventGoal).value, 1.0f);

  // Switching a rotation off only takes its goals out of the active list. The instance stays in
  // its slot with its value of 1.
  goals->DisableRotation(GoalRotations::Easter2020);
  EXPECT_EQ(goals->GetActiveSideGoals().size(), 1u);
  EXPECT_TRUE(goals->GetSideGoalInSlot(GoalRotations::Easter2020, 0)) << "keeps its goal";
  EXPECT_FLOAT_EQ(Goal(*eventGoal).value, 1.0f) << "and its progress";
}

TEST_F(GoalManagerTest, AnEventRotationRunsExactlyInItsSeasonEvenOverTheNewYear) {
  auto settings = testsupport::MakeGoalSettings({.mainGoals = {GoalDef(GoalTypes::WinRace, 3)},
                                                 .sideGoals = {GoalDef(GoalTypes::UseSwing, 5)}});
  progression::GoalRotationData event;
  event.rotation = GoalRotations::StPatricks2020;
  event.concurrentMainGoals = 0;
  event.concurrentSideGoals = 1;
  event.sideGoals = {"UseSwing_Lifetime_0"};
  // The start lies later in the calendar than the end, so the season runs through 31 December into
  // January. Both named days belong to it in full: it starts at 00:00:00 on 12-20, still runs at
  // 23:59 on 01-05 and is over at 00:00:00 on 01-06.
  event.eventStart = "12-20";
  event.eventEnd = "01-05";
  settings->rotations.push_back(event);
  goals->settings = DataRef<progression::GoalSettings>::Own(settings);
  struct Day {
    const char* utc;
    bool running;
  };
  const Day days[] = {{"2024-12-19T23:59:59Z", false}, {"2024-12-20T00:00:00Z", true},
                      {"2025-01-01T12:00:00Z", true},  {"2025-01-05T23:59:00Z", true},
                      {"2025-01-06T00:00:00Z", false}, {"2025-07-01T00:00:00Z", false}};
  for (const Day& day : days) {
    SCOPED_TRACE(day.utc);
    Time::SetUtcNow(*core::ParseUtc(day.utc));
    // The clock is set first because the season is expected to be judged against the current day
    // when the goals load.
    goals->Load();  // the game starting that day
    EXPECT_EQ(goals->IsRotationActive(GoalRotations::StPatricks2020), day.running);
    EXPECT_EQ(goals->GetActiveSideGoals().size(), day.running ? 2u : 1u);
  }

  std::vector<std::string> problems;
  // The rotation was copied into the list, so the change has to be made there; editing the local
  // event would do nothing. The two expected problems are a day that does not exist and a start
  // without an end.
  settings->rotations.back().eventStart = "02-30";
  settings->rotations.back().eventEnd = "";
  settings->Check(problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("eventStart: \"02-30\""), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("both"), std::string::npos) << problems[1];
}

TEST_F(GoalManagerTest, TheSecondClaimWaitsForTheOpenTimeAndABackwardsClockNeverLengthensIt) {
  auto timed = GoalDef(GoalTypes::UseSwing, 1);
  timed.openTime = 10;  // minutes
  const auto id = PlayGoals(*goals, {.sideGoals = {timed}}).at(0);
  goals->CompleteGoal(id);
  ASSERT_TRUE(goals->ClaimGoal(id, false, false));
  // The first claim starts the 10 minutes, so a complete goal is refused here until they have
  // passed.
  EXPECT_FALSE(goals->CanClaimGoal(id));
  EXPECT_FALSE(goals->ClaimGoal(id, false, false));
  PassMinutes(4);
  EXPECT_NEAR(std::chrono::duration<double>(*goals->GetGoalOpenTimeRemaining(id)).count(), 360.0,
              1e-6);
  // Measured against the stored end, the wait would now be a day and 6 minutes. It is capped at
  // the goal's 10 minutes, which is 600 seconds.
  PassMinutes(-60 * 24);  // the player sets the clock a day back
  EXPECT_NEAR(std::chrono::duration<double>(*goals->GetGoalOpenTimeRemaining(id)).count(), 600.0,
              1e-6)
      << "at most the goal's own open time";
  // The steps add up to 4 - 1440 + 1450 = 14 minutes after the first claim, which is past the 10
  // minute wait.
  PassMinutes(60 * 24 + 10);
  EXPECT_TRUE(goals->CanClaimGoal(id));
  EXPECT_TRUE(goals->ClaimGoal(id, false, false));
  EXPECT_EQ(Goal(id).claimedLevel, ClaimedLevel::Chest);
}

TEST_F(GoalManagerTest, RushCostsAreTheMinutesLeftAtTheCostPerMinuteAndAtLeastOne) {
  struct Case {
    double minutesLeft;
    int cost;
  };
  // The fixture's rate is 50 per minute: 2.5 minutes cost 125 and 10 cost 500. For 0.001 minutes
  // the product is 0.05, which is raised to the minimum of 1.
  for (const Case c : {Case{2.5, 125}, Case{0.001, 1}, Case{10, 500}}) {
    auto timed = GoalDef(GoalTypes::UseSwing, 1);
    timed.openTime = 10;
    const auto id = PlayGoals(*goals, {.sideGoals = {timed}}).at(0);
    // The open time starts with the first claim, so before it there is nothing to rush, and -1
    // says so rather than a price of 0.
    EXPECT_EQ(goals->GetRushCost(id), -1) << "incomplete: no end time";
    goals->CompleteGoal(id);
    goals->ClaimGoal(id, false, false);
    PassMinutes(10 - c.minutesLeft);
    EXPECT_EQ(goals->GetRushCost(id), c.cost) << c.minutesLeft << " minutes left";
    PassMinutes(c.minutesLeft);
  }
}

TEST_F(GoalManagerTest, SkipAndRushChargeSoftCurrencyOnlyWhenTheGoalAllowsIt) {
  struct Case {
    const char* what;
    bool complete, skippable, rushable;
    int soft;
    SkipOrRushResult result;
    int softAfter;
    bool claimable;
  };
  // An incomplete goal is skipped for 200; one that is complete and claimed once is rushed for 10
  // minutes at 50, or 500. So 300 and 600 both leave 100, while 199 and 499 are one short and stay
  // untouched. Each refused row allows the other action, which shows that the goal's state picks
  // the action, not the flags.
  const Case cases[] = {
      {"skip", false, true, false, 300, SkipOrRushResult::Sucess, 100, true},
      {"skip, too poor", false, true, false, 199, SkipOrRushResult::NotEnoughCoins, 199, false},
      {"not skippable", false, false, true, 300, SkipOrRushResult::NotSkippable, 300, false},
      {"rush", true, false, true, 600, SkipOrRushResult::Sucess, 100, true},
      {"rush, too poor", true, false, true, 499, SkipOrRushResult::NotEnoughCoins, 499, false},
      {"not rushable", true, true, false, 600, SkipOrRushResult::NotRushable, 600, false},
  };
  for (const Case& c : cases) {
    auto def = GoalDef(GoalTypes::UseSwing, 3);
    def.skippable = c.skippable;
    def.skipCoinCost = 200;
    def.rushable = c.rushable;
    def.openTime = 10;
    const auto id = PlayGoals(*goals, {.sideGoals = {def}}).at(0);
    if (c.complete) {
      goals->CompleteGoal(id);
      goals->ClaimGoal(id, false, false);  // pays the goal's own 100 Soft
    }
    // Set after the claim, because the claim adds to the same balance and would spoil the exact
    // amounts of the row.
    CurrencyManager::SetCurrency(GameCurrencyTypes::Soft, c.soft, false);
    EXPECT_EQ(goals->SkipOrRushGoal(id), c.result) << c.what;
    EXPECT_EQ(CurrencyManager::GetCurrency(GameCurrencyTypes::Soft), c.softAfter) << c.what;
    EXPECT_EQ(goals->CanClaimGoal(id), c.claimable) << c.what;
  }
  EXPECT_EQ(goals->SkipOrRushGoal(core::InstanceId("no-such-goal")), SkipOrRushResult::Unknown);
}

TEST_F(GoalManagerTest, TheGoalsRoundTripThroughTheStoredGoalData) {
  std::shared_ptr<progression::GoalSettings> settings;
  const GoalLists lists{
      .mainGoals = {GoalDef(GoalTypes::WinRace, 1), GoalDef(GoalTypes::UseJump, 5)},
      .sideGoals = {GoalDef(GoalTypes::PassBean, 8)},
      .mainSlots = 1};
  const auto started = PlayGoals(*goals, lists, &settings);
  goals->CompleteGoal(started[0]);
  goals->ClaimGoal(started[0], false, false);
  goals->ClaimGoal(started[0], false, false);
  // UseJump can progress only now: it enters the single main slot when WinRace gets its second
  // claim. Both amounts, 3 and 2, are expected back after the reload.
  goals->ProgressGoal(GoalTypes::PassBean, 3, false);
  goals->ProgressGoal(GoalTypes::UseJump, 2, true);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  EXPECT_EQ(store.GetInt("GoalSystemIs_1.0.3"), 1);
  const auto stored = nlohmann::json::parse(store.GetString("GoalSaveData"));
  for (const char* member :
       {"claimedMainGoals", "claimedSideGoals", "allMainGoals", "allSideGoals", "goalRotations"})
    EXPECT_TRUE(stored.contains(member)) << member;
  EXPECT_TRUE(stored["goalRotations"].contains("Default"));

  // Another run of the game: a new manager reads what was stored.
  core::PrefsValueHandler::ResetForTests();
  auto* again = Object::Create("Goals again")->AddComponent<GoalManager>();
  // The same settings object is reused because stored goals refer to their definitions by goal id
  // and need them to be found again.
  again->settings = DataRef<progression::GoalSettings>::Own(settings);
  again->Load();
  const auto main = again->GetMainGoalInSlot(GoalRotations::Default, 0);
  ASSERT_TRUE(main);
  EXPECT_EQ(again->GetGoalInstance(*main)->goalId, "UseJump_Lifetime_0");
  EXPECT_FLOAT_EQ(again->GetGoalInstance(*main)->value, 2.0f);
  EXPECT_FLOAT_EQ(again->GetGoalInstance(started[1])->value, 3.0f) << "the side goal, by its id";
  EXPECT_EQ(again->GetGoalInstance(started[0])->claimedLevel, ClaimedLevel::Chest);
  EXPECT_EQ(again->GetMainGoalRotationProgress(GoalRotations::Default), std::make_pair(2, 2));
  EXPECT_EQ(again->GetActiveMainGoals(), std::vector<core::InstanceId>{*main});
  EXPECT_EQ(again->SaveData().claimedMainGoals, std::vector<core::InstanceId>{started[0]});
}

TEST_F(GoalManagerTest, DamagedStoredGoalsAreReportedAndReplacedByDefaults) {
  std::shared_ptr<progression::GoalSettings> settings;
  const auto started =
      PlayGoals(*goals, {.mainGoals = {GoalDef(GoalTypes::WinRace, 3)}}, &settings);
  // The stored progress of 2 is what tells the outcomes apart: a default load also puts
  // WinRace_Lifetime_0 in the slot, but with a value of 0.
  goals->ProgressGoal(GoalTypes::WinRace, 2, true);
  core::PrefsValueHandler::SaveAllDirtyPrefs();
  const auto good = nlohmann::json::parse(store.GetString("GoalSaveData"));
  const std::string key = started[0].ToString();

  struct Case {
    const char* what;
    std::string stored;
    bool keepsProgress;
  };
  // Each row changes its own copy of the good document, so it holds exactly one fault and the rows
  // do not affect each other.
  auto damaged = [&](auto change) {
    nlohmann::json doc = good;
    change(doc);
    return doc.dump();
  };
  // A single bad member costs the stored progress, not just that member. The value 1e300 is valid
  // JSON and a finite double, but lies beyond the range of a float. The last row is the control:
  // unchanged data has to load without an error.
  const Case cases[] = {
      {"not JSON", "{\"allMainGoals\": [", false},
      {"not an object", "[1, 2]", false},
      {"a list member missing", damaged([](auto& d) { d.erase("claimedMainGoals"); }), false},
      {"a value that is no number",
       damaged([&](auto& d) { d["allMainGoals"][key]["value"] = "lots"; }), false},
      {"a value that is not finite",
       damaged([&](auto& d) { d["allMainGoals"][key]["value"] = 1e300; }), false},
      {"an unreadable date",
       damaged([&](auto& d) { d["allMainGoals"][key]["finishOpenTime"] = "yesterday"; }), false},
      {"a slot number out of range", damaged([&](auto& d) { d["allMainGoals"][key]["slot"] = -3; }),
       false},
      {"a goal whose definition is gone",
       damaged([&](auto& d) { d["allMainGoals"][key]["goalId"] = "UseMover_Lifetime_9"; }), false},
      {"a rotation that is no object", damaged([](auto& d) { d["goalRotations"]["Default"] = 7; }),
       false},
      {"intact", good.dump(), true},
  };
  for (const Case& c : cases) {
    core::PrefsValueHandler::ResetForTests();
    store.SetInt("GoalSystemIs_1.0.3", 1);
    store.SetString("GoalSaveData", c.stored);
    // A new capture for each row keeps the errors of earlier rows out of this count. It has to
    // exist before Load, which does the reporting.
    LogCapture log;
    auto* loaded = Object::Create("Loaded")->AddComponent<GoalManager>();
    loaded->settings = DataRef<progression::GoalSettings>::Own(settings);
    loaded->Load();
    const auto main = loaded->GetMainGoalInSlot(GoalRotations::Default, 0);
    ASSERT_TRUE(main) << c.what << ": the slot holds a goal";
    const auto* goal = loaded->GetGoalInstance(*main);
    ASSERT_NE(goal, nullptr) << c.what;
    EXPECT_EQ(goal->goalId, "WinRace_Lifetime_0") << c.what;
    EXPECT_FLOAT_EQ(goal->value, c.keepsProgress ? 2.0f : 0.0f) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error) > 0, !c.keepsProgress) << c.what << ": reported";
    Destroy(&loaded->GetObject());
  }
}

TEST_F(GoalManagerTest, TheSettingsCheckNamesGoalsThatCannotBePlayed) {
  auto settings = testsupport::MakeGoalSettings(
      {.mainGoals = {GoalDef(GoalTypes::WinRace, 3), GoalDef(GoalTypes::UseJump, 0)}});
  settings->rotations[0].sideGoals = {"AvoidFire_Lifetime_7"};
  // Pushing an element of the vector onto itself is allowed: std::vector copies it correctly even
  // when it has to grow. The copy repeats the rotation name and the unknown side goal, which gives
  // the last two expected problems.
  settings->rotations.push_back(settings->rotations[0]);
  std::vector<std::string> problems;
  settings->Check(problems);
  const std::vector<std::string> expected = {
      "mainGoals[1] (UseJump_Lifetime_0): \"reqValue\" must be above 0, or the goal is complete "
      "at once",
      "rotations[0].sideGoals[0]: no side goal \"AvoidFire_Lifetime_7\"",
      "rotations[1]: a second rotation Default",
      "rotations[1].sideGoals[0]: no side goal \"AvoidFire_Lifetime_7\""};
  // The whole list is compared, so the order counts too: definitions first, then the rotations by
  // index, with the repeated rotation named before its goals.
  EXPECT_EQ(problems, expected);
}

TEST_F(GoalManagerTest, TheShippedGoalsLastTheShippedRacesAndTheFirstRaceCanAdvanceThem) {
  Content::SetRoot(SKEDADDLE_TEST_CONTENT_DIR);
  LogCapture log;
  // There is no Load call in this test, so creating the manager from its template must be enough
  // to put the shipped goals in play.
  Object* made = Instantiate(TemplateRef{"managers/GoalManager"});
  ASSERT_NE(made, nullptr);
  const auto* shipped = made->GetComponent<GoalManager>();
  ASSERT_TRUE(shipped->settings);
  std::vector<std::string> problems;
  shipped->CheckConfiguration(problems);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  for (int race = 0; race < 3; ++race)
    EXPECT_GE(shipped->GetMainGoalsForLevelCount(race, GoalRotations::Default), 1)
        << "race index " << race;
  // The first race has lasers and bots to pass: its goals can move there.
  const GoalData* first = shipped->GetFirstMainGoalDataForLevel(0, GoalRotations::Default);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->type, GoalTypes::AvoidLaser);
  const GoalData* side = nullptr;
  EXPECT_TRUE(shipped->IsGoalActive(GoalTypes::PassBean, side));
  EXPECT_GE(shipped->NumActiveGoals(), 3) << "a main goal and two side goals from the start";
}

TEST_F(GoalManagerTest, TheCalloutTextIsTheFirstMainDefinitionsOfTheType) {
  EXPECT_EQ(goals->GetGoalActionCalloutText(GoalTypes::UseSwing), 0) << "no settings";
  content.Write("data/goals/TestGoalSettings.json", R"({
    "mainGoals": [{"type": "UseJump", "actionCalloutText": 7, "reqValue": 1},
                  {"type": "UseSwing", "goalOrder": 1, "actionCalloutText": 41, "reqValue": 1},
                  {"type": "UseSwing", "goalOrder": 2, "actionCalloutText": "Success", "reqValue": 1}],
    "sideGoals": [{"type": "AvoidFire", "actionCalloutText": 9, "reqValue": 1}]})");
  // Both pieces of content have to be written before Instantiate reads them. The template names
  // the settings without the data folder and the .json ending.
  WriteTemplate("managers/Goals", R"({"name": "Goals", "components": [
    {"type": "GoalManager", "fields": {"settings": "goals/TestGoalSettings"}}]})");
  Object* made = Instantiate(TemplateRef{"managers/Goals"});
  ASSERT_NE(made, nullptr);
  const GoalManager* loaded = made->GetComponent<GoalManager>();
  // UseSwing has two main definitions, and the first gives 41. AvoidFire has the text 9 but only
  // as a side goal, so it yields 0, as does NONE, which has no definition.
  const std::pair<GoalTypes, int> cases[] = {{GoalTypes::UseSwing, 41},
                                             {GoalTypes::UseJump, 7},
                                             {GoalTypes::AvoidFire, 0},
                                             {GoalTypes::NONE, 0}};
  for (const auto& [type, text] : cases)
    EXPECT_EQ(loaded->GetGoalActionCalloutText(type), text) << EnumName(type);
}

}  // namespace
