#pragma once
// GoalManager: the player's goals. Each running goal counts a value up to its definition's
// required value; the action trackers advance the active goal of a type with every
// success and reset it when a streak breaks.
//
// This is the part the race needs: the active goals (main goals first, then side goals),
// their progress and reset, completion, and the callout text of a goal type from the
// goal settings. Rotations, slots, claiming and the saved goal data build on it.
#include <string>
#include <vector>

#include "core/instance_id.h"
#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/event.h"
#include "progression/goal_types.h"

namespace progression {

// One started goal.
struct GoalInstance {
  core::InstanceId instanceId;
  std::string goalId;
  GoalData goalData;
  GoalPriority goalPriority = GoalPriority::Main;
  float value = 0.0f;
  bool complete = false;
};

class GoalManager : public core::Manager::ManagerBase<GoalManager> {
 public:
  static void DescribeFields(platform::FieldTable<GoalManager>& t) {
    t.Add("settings", &GoalManager::settings);
  }

  // The goal definitions; may be empty (then no goal type has a callout text).
  platform::DataRef<GoalSettings> settings;

  // Makes a started goal active in the list of its priority (a goal without an id gets a
  // new one; one whose id is already active is not added again). Returns the active goal,
  // valid until the active goals change.
  const GoalInstance* ActivateGoal(GoalInstance goal);
  void DeactivateGoal(const core::InstanceId& goalId);

  // The active main goal of that type, else the active side goal; `goal` is its
  // definition (nullptr when there is none).
  bool IsGoalActive(GoalTypes goalType, const GoalData*& goal) const;
  const GoalInstance* GetActiveGoalInstance(GoalTypes goalType) const;
  const GoalInstance* GetGoalInstance(const core::InstanceId& goalId) const;
  int NumActiveGoals() const {
    return static_cast<int>(activeMainGoals.size() + activeSideGoals.size());
  }
  // Goals completed in this run.
  int NumCompletedGoals() const { return numCompletedGoals; }

  // Advances the active goal of that type (main first, then side); nothing without one.
  void ProgressGoal(GoalTypes goalType, float amount, bool save);
  // Nothing for a missing goal or one already at its required value. AtOnce goals keep
  // the best single amount, others add; the value stays within 0 … required. Reaching
  // the required value completes the goal (onGoalComplete).
  void ProgressGoal(const core::InstanceId& goalId, float amount, bool save);
  // Every active goal of that type back to 0. A complete goal keeps its value: it is
  // waiting to be claimed.
  void ResetGoal(GoalTypes goalType);
  void ResetGoal(const core::InstanceId& goalId);

  // The callout text line of the first main goal definition of that type; 0 for none.
  int GetGoalActionCalloutText(GoalTypes goalType) const;

  // Raised when a goal reaches its required value.
  platform::Event<const core::InstanceId&> onGoalComplete;

  // The goal save data joins with rotations and claiming; nothing is stored yet.
  void Save() override {}

 protected:
  void Initialise() override {}

 private:
  GoalInstance* FindActive(const core::InstanceId& goalId);
  void ResetValue(GoalInstance& goal);

  std::vector<GoalInstance> activeMainGoals;
  std::vector<GoalInstance> activeSideGoals;
  int numCompletedGoals = 0;
};

}  // namespace progression
