#pragma once
// The action trackers of the ActionCalloutManager, one component per tracked action kind.
//
// A success, in UTC: ignored entirely when it comes less than spamCooldownTime seconds
// after the previous one; otherwise the streak grows when there is no time limit
// (timeLimitForConsecutiveSuccess <= 0) or the previous success is less than that many
// seconds ago, and restarts at 1 otherwise. The lifetime, sub-level and session counts
// grow; the lifetime, consecutive and level goal types (those set) each progress by 1;
// and the last of them that is set is the callout's goal type, shown with coinReward plus
// any extra coins. A failure breaks the streak and resets the consecutive goal.
//
// The lifetime count persists under "ActionCallout_" + the lifetime goal type's name.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/time.h"
#include "progression/action_callout_manager.h"
#include "progression/goal_types.h"

namespace progression {

class ActionCalloutTracker_Base : public platform::Component {
 public:
  using StatsData = ActionCalloutManager::StatsData;

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("coinReward", &ActionCalloutTracker_Base::coinReward)
        .Add("timeLimitForConsecutiveSuccess",
             &ActionCalloutTracker_Base::timeLimitForConsecutiveSuccess)
        .Add("spamCooldownTime", &ActionCalloutTracker_Base::spamCooldownTime);
  }

  int coinReward = 2;
  // Seconds within which a success continues the streak; -1: no limit.
  float timeLimitForConsecutiveSuccess = -1.0f;
  // Seconds after a success during which another is ignored; -1: none.
  float spamCooldownTime = -1.0f;

  // The goal types the tracker serves; NONE for none.
  virtual GoalTypes LevelGoalType() const = 0;
  virtual GoalTypes LifetimeGoalType() const = 0;
  virtual GoalTypes ConsecutiveGoalType() const = 0;

  int consecutiveSuccessesCount() const { return statsData.consecutiveSuccessesCount; }
  int highestConsecutiveSuccessesThisLevel() const {
    return statsData.highestConsecutiveSuccessesThisLevel;
  }
  int sessionSuccessesCount() const { return statsData.sessionSuccessesCount; }
  int lifetimeSuccessesCount() const { return statsData.lifetimeSuccessesCount; }
  // The count of the manager's current sub-level.
  int successesThisSubLevel() const;
  std::string LifetimeSuccessesPrefKey() const;
  int CurrentSubLevel() const;
  const StatsData& GetStatsData() const { return statsData; }
  const std::optional<platform::UtcTime>& TimeOfLastSuccess() const { return timeOfLastSuccess; }

  // Writes the lifetime count (never below 0).
  virtual void Save();
  // A new level: the level's best streak and per-sub-level counts restart, and the level
  // goal is reset.
  virtual void OnNewLevelStarted();
  // A new sub-level: with a time limit the streak restarts; then Reset.
  virtual void OnNewSubLevelStarted();
  virtual void OnSubLevelFinished() {}
  virtual void OnLevelCompleted() {}
  // What a tracker clears at a new sub-level beyond the streak; nothing here.
  virtual void Reset() {}
  // Counts a success (see above); true when it was counted, false when ignored.
  virtual bool OnActionSuccess(std::optional<int> additionalAwardedCoins);
  void OnActionFailed();

 protected:
  // The creation step: reads the lifetime count.
  void Awake() override;

  void SetSuccessesThisSubLevel(int count);
  ActionCalloutManager* Manager() const;

  StatsData statsData;
  std::optional<platform::UtcTime> timeOfLastSuccess;
};

// A tracker of instant actions, with a sound played on each counted success.
class ActionCalloutTracker_OnActionPerformed : public ActionCalloutTracker_Base {
 public:
  static void DescribeFields(platform::FieldTable<ActionCalloutTracker_OnActionPerformed>& t) {
    ActionCalloutTracker_Base::DescribeFields(t);
    t.Add("levelGoalTypeToTrack", &ActionCalloutTracker_OnActionPerformed::levelGoalTypeToTrack)
        .Add("consecutiveGoalTypeToTrack",
             &ActionCalloutTracker_OnActionPerformed::consecutiveGoalTypeToTrack)
        .Add("lifetimeGoalTypeToTrack",
             &ActionCalloutTracker_OnActionPerformed::lifetimeGoalTypeToTrack)
        .Add("audioToPlayWhenTriggered",
             &ActionCalloutTracker_OnActionPerformed::audioToPlayWhenTriggered);
  }

  GoalTypes levelGoalTypeToTrack = GoalTypes::NONE;
  GoalTypes consecutiveGoalTypeToTrack = GoalTypes::NONE;
  GoalTypes lifetimeGoalTypeToTrack = GoalTypes::NONE;
  // A sound identifier; empty for none.
  std::string audioToPlayWhenTriggered;

  GoalTypes LevelGoalType() const override { return levelGoalTypeToTrack; }
  GoalTypes LifetimeGoalType() const override { return lifetimeGoalTypeToTrack; }
  GoalTypes ConsecutiveGoalType() const override { return consecutiveGoalTypeToTrack; }

  bool OnActionSuccess(std::optional<int> additionalAwardedCoins) override;
};

// A tracker of actions that last (balancing, hanging on): the time each performance
// lasts goes to the goals as progress in seconds. Stored besides the lifetime count:
// "LongestActionTime_" and "LifetimeActionTime_" + the lifetime goal type's name.
class ActionCalloutTracker_TimedAction : public ActionCalloutTracker_Base {
 public:
  using TimedStatsData = ActionCalloutManager::TimedStatsData;

  static void DescribeFields(platform::FieldTable<ActionCalloutTracker_TimedAction>& t) {
    ActionCalloutTracker_Base::DescribeFields(t);
    t.Add("levelGoalTypeToTrack", &ActionCalloutTracker_TimedAction::levelGoalTypeToTrack)
        .Add("lifetimeGoalTypeToTrack", &ActionCalloutTracker_TimedAction::lifetimeGoalTypeToTrack)
        .Add("audioToPlayWhenStartAction",
             &ActionCalloutTracker_TimedAction::audioToPlayWhenStartAction)
        .Add("audioToPlayWhenStopAction",
             &ActionCalloutTracker_TimedAction::audioToPlayWhenStopAction);
  }

  GoalTypes levelGoalTypeToTrack = GoalTypes::NONE;
  GoalTypes lifetimeGoalTypeToTrack = GoalTypes::NONE;
  std::string audioToPlayWhenStartAction;  // sound identifiers; empty for none
  std::string audioToPlayWhenStopAction;

  GoalTypes LevelGoalType() const override { return levelGoalTypeToTrack; }
  GoalTypes LifetimeGoalType() const override { return lifetimeGoalTypeToTrack; }
  GoalTypes ConsecutiveGoalType() const override { return GoalTypes::NONE; }

  // Starts a performance (nothing when one is running).
  void StartTrackingAction();
  // Ends the running performance: its time joins the sub-level, session and lifetime
  // totals and the longest time, and progresses the lifetime then the level goal.
  void StopTrackingAction();
  const TimedStatsData& GetTimedStatsData() const { return timedStatsData; }
  float accumulatedDurationActionPerformedThisSubLevel() const;

  void Save() override;

 protected:
  void Awake() override;
  // Times the running performance.
  void Update() override;

 private:
  std::string LongestTimePrefKey() const;
  std::string LifetimeTimePrefKey() const;

  TimedStatsData timedStatsData;
};

}  // namespace progression
