/*
 * Counts how often, and for how long, an action is performed, and passes that on as goal progress
 * and callouts. Awake reads the stored lifetime figures and Save writes them back, so changes last
 * beyond the session once Save has run. In between, OnActionSuccess updates the counts before it
 * turns to the manager, and StopTrackingAction does the same with the time Update has added up
 * since StartTrackingAction. Figures per sub-level sit in vectors indexed by the current
 * sub-level, which grow on demand.
 */
#include "progression/action_callout_tracker.h"

#include <algorithm>
#include <cmath>

#include "core/game_consts.h"
#include "core/prefs_value_handler.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/goal_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(ActionCalloutTracker_OnActionPerformed);
SK_REGISTER_COMPONENT(ActionCalloutTracker_TimedAction);

namespace {
double SecondsBetween(platform::UtcTime from, platform::UtcTime to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

// The goal type's name is part of the key, so trackers with the same lifetime goal type share one
// stored count, and the type must be set before Awake reads it.
std::string ActionCalloutTracker_Base::LifetimeSuccessesPrefKey() const {
  return core::GameConsts::Prefs::ActionCallout + platform::EnumName(LifetimeGoalType());
}

void ActionCalloutTracker_Base::Awake() {
  statsData.lifetimeSuccessesCount = core::PrefsValueHandler::GetInt(LifetimeSuccessesPrefKey(), 0);
  statsData.successesPerSubLevel.clear();
}

ActionCalloutManager* ActionCalloutTracker_Base::Manager() const {
  if (auto* owner = GetObject().GetComponentInParent<ActionCalloutManager>()) return owner;
  return ActionCalloutManager::Instance();
}

int ActionCalloutTracker_Base::CurrentSubLevel() const {
  // Unlike Manager, this looks among the parents alone; a tracker without such a manager books
  // everything under sub-level 0.
  const ActionCalloutManager* manager = GetObject().GetComponentInParent<ActionCalloutManager>();
  return manager ? manager->CurrentSubLevel() : 0;
}

int ActionCalloutTracker_Base::successesThisSubLevel() const {
  const auto index = static_cast<size_t>(CurrentSubLevel());
  const auto& counts = statsData.successesPerSubLevel;
  return index < counts.size() ? counts[index] : 0;
}

void ActionCalloutTracker_Base::SetSuccessesThisSubLevel(int count) {
  const auto index = static_cast<size_t>(CurrentSubLevel());
  auto& counts = statsData.successesPerSubLevel;
  // Skipped sub-levels are filled with 0: a first success in sub-level 2 turns an empty vector
  // into {0, 0, 1}.
  if (counts.size() <= index) counts.resize(index + 1, 0);
  counts[index] = count;
}

void ActionCalloutTracker_Base::Save() {
  core::PrefsValueHandler::SetInt(LifetimeSuccessesPrefKey(),
                                  std::max(statsData.lifetimeSuccessesCount, 0));
}

void ActionCalloutTracker_Base::OnNewLevelStarted() {
  statsData.highestConsecutiveSuccessesThisLevel = 0;
  statsData.successesPerSubLevel.clear();
  if (LevelGoalType() != GoalTypes::NONE) {
    if (ActionCalloutManager* manager = Manager()) manager->ResetGoal(LevelGoalType());
  }
}

void ActionCalloutTracker_Base::OnNewSubLevelStarted() {
  // Clearing the time also lifts the spam cooldown, so the first success here is counted at once.
  // Without a time limit, the streak and the time carry over.
  if (timeLimitForConsecutiveSuccess > 0.0f) {
    timeOfLastSuccess.reset();
    statsData.consecutiveSuccessesCount = 0;
  }
  Reset();
}

bool ActionCalloutTracker_Base::OnActionSuccess(std::optional<int> additionalAwardedCoins) {
  const platform::UtcTime now = platform::Time::UtcNow();
  int streak = 1;
  if (timeOfLastSuccess) {
    const double elapsed = SecondsBetween(*timeOfLastSuccess, now);
    // An ignored success leaves the time untouched, so the wait does not start over. With a
    // cooldown of 0.5 and a limit of 3, successes at 0, 0.3, 2 and 6 seconds give streak 1,
    // ignored, 2 and 1: the last comes 4 seconds after the one before.
    if (elapsed < spamCooldownTime) return false;
    if (timeLimitForConsecutiveSuccess <= 0.0f || elapsed < timeLimitForConsecutiveSuccess)
      streak = statsData.consecutiveSuccessesCount + 1;
  }
  statsData.consecutiveSuccessesCount = streak;
  statsData.highestConsecutiveSuccessesThisLevel =
      std::max(statsData.highestConsecutiveSuccessesThisLevel, streak);
  ++statsData.lifetimeSuccessesCount;
  SetSuccessesThisSubLevel(successesThisSubLevel() + 1);
  ++statsData.sessionSuccessesCount;
  timeOfLastSuccess = now;

  ActionCalloutManager* manager = Manager();
  GoalTypes calloutType = GoalTypes::NONE;
  for (GoalTypes newType : {LifetimeGoalType(), ConsecutiveGoalType(), LevelGoalType()}) {
    if (newType == GoalTypes::NONE) continue;
    if (manager) manager->ProgressGoal(newType, 1.0f, false);
    calloutType = newType;
  }
  // Called last, when the counts already include this success. A tracker with no goal type counts
  // but shows no callout; a coinReward of 2 with 3 extra coins passes 5.
  if (calloutType != GoalTypes::NONE && manager)
    manager->OnTrackedActionTriggered(*this, calloutType,
                                      coinReward + additionalAwardedCoins.value_or(0));
  return true;
}

void ActionCalloutTracker_Base::OnActionFailed() {
  // The time of the last success stays, so the cooldown still applies after a failure, and the
  // next counted success starts again at 1.
  statsData.consecutiveSuccessesCount = 0;
  if (ConsecutiveGoalType() != GoalTypes::NONE) {
    if (ActionCalloutManager* manager = Manager()) manager->ResetGoal(ConsecutiveGoalType());
  }
}

bool ActionCalloutTracker_OnActionPerformed::OnActionSuccess(
    std::optional<int> additionalAwardedCoins) {
  if (!ActionCalloutTracker_Base::OnActionSuccess(additionalAwardedCoins)) return false;
  if (!audioToPlayWhenTriggered.empty()) platform::Audio::Play(audioToPlayWhenTriggered);
  return true;
}

std::string ActionCalloutTracker_TimedAction::LongestTimePrefKey() const {
  return core::GameConsts::Prefs::LongestActionTime + platform::EnumName(LifetimeGoalType());
}

std::string ActionCalloutTracker_TimedAction::LifetimeTimePrefKey() const {
  return core::GameConsts::Prefs::LifetimeActionTime + platform::EnumName(LifetimeGoalType());
}

namespace {
// A stored time in seconds; a damaged one (not finite, negative) reads as 0.
float ReadSeconds(const std::string& key) {
  const float stored = core::PrefsValueHandler::GetFloat(key, 0.0f);
  // A NaN let in here would stay: sums with it remain NaN, and std::max(NaN, performed) returns
  // its first argument.
  return std::isfinite(stored) && stored > 0.0f ? stored : 0.0f;
}
}  // namespace

void ActionCalloutTracker_TimedAction::Awake() {
  ActionCalloutTracker_Base::Awake();
  // Drops the session totals and any running performance; the two stored figures must then be read
  // back, because Save overwrites them.
  timedStatsData = {};
  timedStatsData.longestTimeThisActionHasBeenPerformed = ReadSeconds(LongestTimePrefKey());
  timedStatsData.lifetimeDurationActionHasPerformed = ReadSeconds(LifetimeTimePrefKey());
}

void ActionCalloutTracker_TimedAction::Update() {
  if (timedStatsData.isActionCurrentlyBeingPerformed)
    timedStatsData.durationActionHasPerformed += platform::Time::DeltaTime();
}

float ActionCalloutTracker_TimedAction::accumulatedDurationActionPerformedThisSubLevel() const {
  const auto index = static_cast<size_t>(CurrentSubLevel());
  const auto& times = timedStatsData.accumulatedDurationActionPerformedPerSubLevel;
  return index < times.size() ? times[index] : 0.0f;
}

void ActionCalloutTracker_TimedAction::StartTrackingAction() {
  if (timedStatsData.isActionCurrentlyBeingPerformed) return;
  timedStatsData.isActionCurrentlyBeingPerformed = true;
  timedStatsData.durationActionHasPerformed = 0.0f;
  if (!audioToPlayWhenStartAction.empty()) platform::Audio::Play(audioToPlayWhenStartAction);
}

void ActionCalloutTracker_TimedAction::StopTrackingAction() {
  // The duration is not cleared on stopping, so without this test a second stop would add the same
  // time again.
  if (!timedStatsData.isActionCurrentlyBeingPerformed) return;
  if (!audioToPlayWhenStopAction.empty()) platform::Audio::Play(audioToPlayWhenStopAction);
  timedStatsData.isActionCurrentlyBeingPerformed = false;
  const float performed = timedStatsData.durationActionHasPerformed;
  auto& perSubLevel = timedStatsData.accumulatedDurationActionPerformedPerSubLevel;
  const auto index = static_cast<size_t>(CurrentSubLevel());
  if (perSubLevel.size() <= index) perSubLevel.resize(index + 1, 0.0f);
  // The whole time goes to the sub-level current at the stop. Performances of 2 and 3.5 seconds in
  // sub-level 1 leave {0, 5.5} here and a longest time of at least 3.5.
  perSubLevel[index] += performed;
  timedStatsData.accumulatedDurationActionHasPerformedThisSession += performed;
  timedStatsData.lifetimeDurationActionHasPerformed += performed;
  timedStatsData.longestTimeThisActionHasBeenPerformed =
      std::max(timedStatsData.longestTimeThisActionHasBeenPerformed, performed);
  ActionCalloutManager* manager = Manager();
  if (!manager) return;
  for (GoalTypes goal : {LifetimeGoalType(), LevelGoalType()})
    if (goal != GoalTypes::NONE) manager->ProgressGoal(goal, performed, false);
}

void ActionCalloutTracker_TimedAction::Save() {
  ActionCalloutTracker_Base::Save();
  // A performance still running is not included, since its time joins the totals when it stops.
  core::PrefsValueHandler::SetFloat(LongestTimePrefKey(),
                                    timedStatsData.longestTimeThisActionHasBeenPerformed);
  core::PrefsValueHandler::SetFloat(LifetimeTimePrefKey(),
                                    timedStatsData.lifetimeDurationActionHasPerformed);
}

}  // namespace progression
