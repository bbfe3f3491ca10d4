#pragma once
// ActionCalloutManager: receives the player's skilful actions during a race (passing a
// bean, using a swing, slipping past an obstacle, winning...), one report per action type,
// and hands each to the tracker registered for that type. A tracker counts successes (in
// a row, per level, per session, over the player's lifetime), turns each into goal
// progress and asks for the callout: the goal type's callout text with the coins, shown by
// the text callout manager (ui::TextCalloutManager) over the player's racer (or at
// `textSpawnPosition` when set), rising and fading; OnCalloutRequested tells listeners.
//
// The trackers are components on the manager's child objects (action_callout_tracker.h),
// registered when the manager starts: under their level and consecutive goal types when
// those are still free, and always under their lifetime goal type (a duplicate is
// warned about and the later tracker wins).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/manager.h"
#include "platform/engine/event.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/ui/rect_transform.h"
#include "progression/goal_types.h"

namespace progression {

class ActionCalloutTracker_Base;

class ActionCalloutManager : public core::Manager::ManagerBase<ActionCalloutManager> {
 public:
  // A tracker's counts.
  struct StatsData {
    int consecutiveSuccessesCount = 0;
    int highestConsecutiveSuccessesThisLevel = 0;
    std::vector<int> successesPerSubLevel;  // index = sub-level
    int sessionSuccessesCount = 0;          // since the application started
    int lifetimeSuccessesCount = 0;
  };

  // A timed tracker's times, in seconds.
  struct TimedStatsData {
    bool isActionCurrentlyBeingPerformed = false;
    float durationActionHasPerformed = 0.0f;  // the current or last performance
    std::vector<float> accumulatedDurationActionPerformedPerSubLevel;
    float accumulatedDurationActionHasPerformedThisSession = 0.0f;
    float longestTimeThisActionHasBeenPerformed = 0.0f;
    float lifetimeDurationActionHasPerformed = 0.0f;
  };

  static void DescribeFields(platform::FieldTable<ActionCalloutManager>& t) {
    t.Add("textColour", &ActionCalloutManager::textColour)
        .Add("textAnimationTime", &ActionCalloutManager::textAnimationTime)
        .InRange(0.05, 60)
        .Add("textSpawnPosition", &ActionCalloutManager::textSpawnPosition)
        .Add("textFadePosition", &ActionCalloutManager::textFadePosition);
  }

  // How a callout is shown: from `textSpawnPosition` (a rectangle whose anchored position
  // is read on the callout canvas; without it, over the player's racer in the world, else
  // the canvas centre) to `textFadePosition` (else rising to the top), for
  // textAnimationTime seconds in textColour.
  platform::Color textColour = platform::Color::White();
  float textAnimationTime = 2.0f;
  platform::Ref<platform::RectTransform> textSpawnPosition;
  platform::Ref<platform::RectTransform> textFadePosition;

  // A success of the action: its tracker, if any, counts it.
  void RequestActionCallout(GoalTypes action, std::optional<int> additionalAwardedCoins = {});
  // A failure of the action: its tracker, if any, breaks its streak.
  void RequestActionFailure(GoalTypes action);
  // The counts of the action's tracker; zeros without one.
  StatsData GetActionStats(GoalTypes action) const;
  // A timed tracker's performance of the action starts or stops (nothing for an action
  // without a timed tracker).
  void StartTrackingTimedAction(GoalTypes action);
  void StopTrackingTimedAction(GoalTypes action);
  // Zeros for no tracker or one that is not timed.
  TimedStatsData GetTimedActionStats(GoalTypes action) const;
  // The tracker registered for the action, or nullptr.
  ActionCalloutTracker_Base* GetTracker(GoalTypes action) const;

  // Forwarded to the goal manager.
  void ProgressGoal(GoalTypes goalType, float amount, bool save);
  void ResetGoal(GoalTypes goalType);

  // A tracker's success with a goal type: asks the interface for the callout (nothing for
  // NONE). The callout shows the goal type's callout text with the coins substituted; no
  // currency is added here.
  void OnTrackedActionTriggered(ActionCalloutTracker_Base& tracker, GoalTypes goalType,
                                int coinsAwarded);
  // Raised for each callout: the goal type and the coins to show.
  platform::Event<GoalTypes, int> OnCalloutRequested;
  // The text of the last callout shown ("" before any).
  const std::string& LastCalloutText() const { return lastCalloutText; }
  // Callouts on screen now (the text callout manager's).
  int CalloutsShowing() const;

  // Level events, forwarded to every tracker.
  void OnNewLevelStarted();
  void OnNewSubLevelStarted();
  void OnSubLevelFinished();
  void OnLevelCompleted();

  // Races are not split into tracked sub-levels: always 0.
  int CurrentSubLevel() const { return 0; }

  // Every tracker's Save.
  void Save() override;

 protected:
  // Registers the trackers of the child objects.
  void Initialise() override;

 private:
  void Register(GoalTypes type, ActionCalloutTracker_Base& tracker, bool replace);

  void SpawnCallout(const std::string& text) const;

  std::map<GoalTypes, platform::Ref<ActionCalloutTracker_Base>> trackers;
  std::string lastCalloutText;
  // Each tracker once, in registration order.
  std::vector<platform::Ref<ActionCalloutTracker_Base>> allTrackers;
};

}  // namespace progression
