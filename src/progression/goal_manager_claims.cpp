// GoalManager: claiming, skipping and rushing goals.
#include <algorithm>
#include <cmath>

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/service_slot.h"
#include "platform/engine/log.h"
#include "progression/currency_manager.h"
#include "progression/goal_manager.h"
#include "progression/next_race_loader.h"
#include "progression/rewards_data.h"
#include "ui/screen_manager.h"

namespace progression {

namespace {
using Prefs = core::GameConsts::Prefs;
using core::PrefsValueHandler;

// Without a registered loader only an error is logged. The claim that led here stands, and the
// player stays in the current race.
void LoadNextRace() {
  if (INextRaceLoader* loader = core::ServiceSlot<INextRaceLoader>::Current())
    loader->LoadNextRaceScene();
  else
    platform::Log::Error("GoalManager: the next race cannot be loaded: no scene loader");
}
}  // namespace

bool GoalManager::CanClaimGoal(const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  // A finished goal (claimed to the chest) has left play: claiming it again would count
  // it twice and displace the goal now in its slot.
  if (!goal || !goal->goalData || !goal->complete) return false;
  if (goal->claimedLevel == ClaimedLevel::Chest) return false;
  // No end time means the first claim has not been made yet, so a complete goal passes at once.
  // After that claim the goal passes again only when the time left has run down to 0.
  const auto left = GetGoalOpenTimeRemaining(goalId);
  return !left || left->count() <= 0;
}

// Returns false only when the definition has no reward. In that case `claimed` has not been run,
// so a caller that depends on it must do the follow-up itself.
bool GoalManager::ShowReward(const GoalData& data, std::function<void()> claimed) {
  if (!data.reward) return false;
  ui::ScreenManager* screens =
      ui::ScreenManager::HasInstance() ? ui::ScreenManager::Instance() : nullptr;
  const bool wasShowing = screens && screens->IsRewardScreenEnabled();
  if (screens) screens->EnableRewardsScreen<RewardsData>(data.reward.Get(), claimed, true);
  // A reward screen that was already up before the call counts as able to take this reward. The
  // direct grant is for a screen that was closed and stayed closed, or for no ScreenManager at
  // all.
  if (!wasShowing && !(screens && screens->IsRewardScreenEnabled())) {
    // No pop-up can show it: the reward is handed over at once rather than lost.
    GrantReward(*data.reward);
    if (claimed) claimed();
  }
  return true;
}

bool GoalManager::ClaimGoal(const core::InstanceId& goalId, bool loadNextLevelIfFinal, bool save,
                            std::function<void()> rewardClaimedCallback) {
  GoalInstance* goal = Find(goalId);
  if (!goal || !CanClaimGoal(goalId)) return false;
  const core::InstanceId id = goal->instanceId;  // the goal may be replaced below
  const GoalData& data = *goal->goalData;
  if (goal->claimedLevel == ClaimedLevel::None) {
    goal->claimedLevel = ClaimedLevel::Coins;
    const platform::UtcTime now = platform::Time::UtcNow();
    goal->openTime = now;
    // openTime is in minutes and is turned into microseconds: 1.5 becomes 90,000,000. With 0 the
    // end time equals the claim time, so the second claim is possible straight away.
    goal->finishOpenTime =
        now + std::chrono::microseconds(static_cast<long long>(data.openTime * 60.0 * 1e6));
    CurrencyManager::AddCurrency(data.currencyType, data.currencyAmount, true, true);
    if (goal->goalPriority == GoalPriority::Main) {
      if (!loadNextLevelIfFinal) {
        ShowReward(data, rewardClaimedCallback);
      } else if (IsFinalMainGoalInLevel(GoalRotations::Default)) {
        // The lambda holds its own copy of the callback because the pop-up may be claimed long
        // after this call has returned. The caller's callback runs before the scene load is
        // requested.
        auto thenLoad = [callback = rewardClaimedCallback] {
          if (callback) callback();
          LoadNextRace();
        };
        // With no reward there is no pop-up to run `thenLoad`, so the load is started here.
        if (!ShowReward(data, thenLoad)) LoadNextRace();
      }
    }
  } else {
    // Marked before FinishClaim, because `goal` must not be relied on once its slot has been
    // refilled.
    goal->claimedLevel = ClaimedLevel::Chest;
    FinishClaim(*goal);
  }
  // Looked up afresh by the copied id. A goal that can no longer be found after its second claim
  // is reported as Chest.
  const GoalInstance* claimed = GetGoalInstance(id);
  const ClaimedLevel level = claimed ? claimed->claimedLevel : ClaimedLevel::Chest;
  if (save) {
    Save();
    if (core::GameManager::HasInstance()) core::GameManager::Instance()->Save();
  }
  // Raised last, so listeners already find the next goal started and, with `save`, the new state
  // stored.
  onGoalClaimed.Invoke(id, level);
  return true;
}

void GoalManager::FinishClaim(GoalInstance& goal) {
  // The slot is read while the goal still occupies it. A goal without a slot gives -1, which
  // becomes slot 0.
  const int slot = std::max(0, GetGoalSlot(goal.instanceId));
  if (goal.goalPriority == GoalPriority::Side) {
    Prefs::CompleteSideGoal();
    StartNextSideGoalInSlot(goal.rotation, slot);
  } else if (goal.goalPriority == GoalPriority::Main) {
    // Must come before the next goal starts, since it reads the front of activeMainGoals to
    // identify the list entry reached.
    CompleteMainGoalWithReward();
    StartNextMainGoalInSlot(goal.rotation, slot);
  } else {
    platform::Log::Error("[ERROR}: Goal has no priorit set");
  }
}

void GoalManager::SetGoalUnlocked(const core::InstanceId& goalId, bool unlocked) {
  if (GoalInstance* goal = Find(goalId)) goal->isUnlocked = unlocked;
}

void GoalManager::OpenGoalNow(const core::InstanceId& goalId) {
  if (GoalInstance* goal = Find(goalId)) goal->finishOpenTime = platform::Time::UtcNow();
}

void GoalManager::ForceNextGoal(const core::InstanceId& goalId) {
  GoalInstance* goal = Find(goalId);
  if (!goal) return;
  // Copied because `goalId` may refer to the id inside the goal that FinishClaim replaces.
  const core::InstanceId id = goal->instanceId;
  FinishClaim(*goal);
  Save();
  const GoalInstance* after = GetGoalInstance(id);
  onGoalClaimed.Invoke(id, after ? after->claimedLevel : ClaimedLevel::None);
}

void GoalManager::CompleteMainGoalWithReward() {
  const int completed =
      PrefsValueHandler::GetInt(Prefs::CompletedMainGoals, 0, PrefsValueHandler::CountRange);
  // Counted before the checks below, so the total grows even when no reward entry can be
  // determined.
  PrefsValueHandler::SetInt(Prefs::CompletedMainGoals, completed + 1);
  if (!settings || activeMainGoals.empty()) return;
  const GoalInstance* first = GetGoalInstance(activeMainGoals.front());
  if (!first) return;
  const int last = PrefsValueHandler::GetInt(Prefs::LastMainGoalReward, 0);
  const auto& goals = settings->mainGoals;
  for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
    if (goals[static_cast<size_t>(i)].goalId() != first->goalId) continue;
    if (!goals[static_cast<size_t>(i)].reward) return;
    // The stored index only moves forward. With 2 stored, a goal found at entry 5 stores 5; one
    // found at entry 1 changes nothing, and the search goes on to a later entry with the same id.
    if (last < i) {
      PrefsValueHandler::SetInt(Prefs::LastMainGoalReward, i);
      return;
    }
  }
}

int GoalManager::GetRushCost(const core::InstanceId& goalId) const {
  const auto left = GetGoalOpenTimeRemaining(goalId);
  if (!left || !settings) return -1;
  // 60e6 microseconds make a minute. At a cost of 10 per minute, 90 seconds left gives 1.5 * 10 =
  // 15, while 3 seconds gives 0.5, which truncates to 0 and is raised to 1.
  const double minutes = static_cast<double>(left->count()) / 60e6;
  return std::max(1, static_cast<int>(minutes * settings->rushCostPerMinute));
}

int GoalManager::GetSkipCost(const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  return goal && goal->goalData ? goal->goalData->skipCoinCost : -1;
}

SkipOrRushResult GoalManager::SkipOrRushGoal(const core::InstanceId& goalId) {
  GoalInstance* goal = Find(goalId);
  if (!goal || !goal->goalData) return SkipOrRushResult::Unknown;
  const GoalData& data = *goal->goalData;
  // Completeness decides the path: a complete goal can only be rushed, an incomplete one only
  // skipped.
  if (goal->complete) {
    const auto left = GetGoalOpenTimeRemaining(goalId);
    // Also turns away a complete goal still awaiting its first claim, which has no end time, so
    // GetRushCost cannot return -1 for lack of one below.
    if (!left || left->count() <= 0) return SkipOrRushResult::Unknown;
    if (!data.rushable) return SkipOrRushResult::NotRushable;
    // Computed once, so the amount checked and the amount charged agree although the time left
    // keeps falling.
    const int cost = GetRushCost(goalId);
    if (!CurrencyManager::CanAfford(GameCurrencyTypes::Soft, cost))
      return SkipOrRushResult::NotEnoughCoins;
    CurrencyManager::RemoveCurrency(GameCurrencyTypes::Soft, cost, false);
    // Only the wait ends here. The goal keeps its claimed level and still needs its second claim
    // through ClaimGoal.
    goal->finishOpenTime = platform::Time::UtcNow();
    return SkipOrRushResult::Sucess;
  }
  if (!data.skippable) return SkipOrRushResult::NotSkippable;
  if (!CurrencyManager::CanAfford(GameCurrencyTypes::Soft, data.skipCoinCost))
    return SkipOrRushResult::NotEnoughCoins;
  CurrencyManager::RemoveCurrency(GameCurrencyTypes::Soft, data.skipCoinCost, false);
  // Fills in the missing progress, which raises onGoalComplete. Nothing is claimed or saved yet,
  // so the caller still has to do both.
  CompleteGoal(goalId);
  return SkipOrRushResult::Sucess;
}

}  // namespace progression
