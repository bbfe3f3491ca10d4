/*
 * Keeps the running goals in a main and a side list and moves their values towards the required
 * value. Calls by goal type look through the main list first; progress by type then continues by
 * instance id. The goal pointers handed out point into the two vectors, so adding or removing
 * goals can invalidate them.
 */
#include "progression/goal_manager.h"

#include <algorithm>

#include "platform/engine/component_registry.h"

namespace progression {

SK_REGISTER_COMPONENT(GoalManager);

const GoalInstance* GoalManager::ActivateGoal(GoalInstance goal) {
  if (!goal.instanceId.IsValid()) goal.instanceId = core::InstanceId::NewId();
  if (goal.goalId.empty()) goal.goalId = goal.goalData.goalId();
  // For a duplicate id the running goal is returned with its progress, and the one passed in is
  // dropped.
  if (const GoalInstance* active = FindActive(goal.instanceId)) return active;
  auto& list = goal.goalPriority == GoalPriority::Main ? activeMainGoals : activeSideGoals;
  list.push_back(std::move(goal));
  return &list.back();
}

void GoalManager::DeactivateGoal(const core::InstanceId& goalId) {
  for (auto* list : {&activeMainGoals, &activeSideGoals})
    std::erase_if(*list, [&](const GoalInstance& g) { return g.instanceId == goalId; });
}

GoalInstance* GoalManager::FindActive(const core::InstanceId& goalId) {
  for (auto* list : {&activeMainGoals, &activeSideGoals})
    for (GoalInstance& goal : *list)
      if (goal.instanceId == goalId) return &goal;
  return nullptr;
}

const GoalInstance* GoalManager::GetGoalInstance(const core::InstanceId& goalId) const {
  // The cast only shares the search: FindActive changes nothing, and the result is handed out as
  // const.
  return const_cast<GoalManager*>(this)->FindActive(goalId);
}

const GoalInstance* GoalManager::GetActiveGoalInstance(GoalTypes goalType) const {
  for (const auto* list : {&activeMainGoals, &activeSideGoals})
    for (const GoalInstance& goal : *list)
      if (goal.goalData.type == goalType) return &goal;
  return nullptr;
}

bool GoalManager::IsGoalActive(GoalTypes goalType, const GoalData*& goal) const {
  const GoalInstance* active = GetActiveGoalInstance(goalType);
  goal = active ? &active->goalData : nullptr;
  return active != nullptr;
}

void GoalManager::ProgressGoal(GoalTypes goalType, float amount, bool save) {
  if (const GoalInstance* goal = GetActiveGoalInstance(goalType))
    ProgressGoal(goal->instanceId, amount, save);
}

void GoalManager::ProgressGoal(const core::InstanceId& goalId, float amount, bool save) {
  GoalInstance* goal = FindActive(goalId);
  if (!goal) return;
  const float required = goal->goalData.reqValue;
  // Stops a finished goal from being counted and announced a second time.
  if (goal->value >= required) return;
  // With 10 required, reports of 4 and then 3 leave an AtOnce goal at 4 and the others at 7.
  goal->value = goal->goalData.sessionSetting == SessionSettings::AtOnce
                    ? std::max(goal->value, amount)
                    : goal->value + amount;
  // Overshoot is cut off (8 plus 5 of 10 gives 10). The inner max keeps the upper bound from
  // falling below the lower one, which std::clamp requires.
  goal->value = std::clamp(goal->value, 0.0f, std::max(required, 0.0f));
  goal->complete = goal->value >= required;
  if (goal->complete) {
    ++numCompletedGoals;
    // A copy: a listener may change the active goals.
    const core::InstanceId completed = goal->instanceId;
    // Listeners may remove the goal, so `goal` must not be used after this call.
    onGoalComplete.Invoke(completed);
  }
  if (save) Save();
}

void GoalManager::ResetValue(GoalInstance& goal) {
  if (!goal.complete) goal.value = 0.0f;
}

void GoalManager::ResetGoal(GoalTypes goalType) {
  // Resets all matches in both lists, whereas progress by type advances just the first.
  for (auto* list : {&activeMainGoals, &activeSideGoals})
    for (GoalInstance& goal : *list)
      if (goal.goalData.type == goalType) ResetValue(goal);
}

void GoalManager::ResetGoal(const core::InstanceId& goalId) {
  if (GoalInstance* goal = FindActive(goalId)) {
    ResetValue(*goal);
    Save();
  }
}

int GoalManager::GetGoalActionCalloutText(GoalTypes goalType) const {
  if (!settings) return 0;
  // Reads the definitions, so the type needs no active goal; side definitions are not searched.
  for (const GoalData& goal : settings->mainGoals)
    if (goal.type == goalType) return goal.actionCalloutText;
  return 0;
}

}  // namespace progression
