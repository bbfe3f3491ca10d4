#pragma once
// Goal definitions made in code, and a goal manager loaded with them: one default
// rotation, enabled by default, whose main and side lists are the definitions in order.
#include <memory>
#include <string>
#include <vector>

#include "core/instance_id.h"
#include "platform/engine/data_asset.h"
#include "progression/goal_manager.h"

namespace testsupport {

inline progression::GoalData GoalDef(
    progression::GoalTypes type, float required,
    progression::SessionSettings session = progression::SessionSettings::Lifetime, int order = 0) {
  progression::GoalData goal;
  goal.type = type;
  goal.reqValue = required;
  goal.sessionSetting = session;
  goal.goalOrder = order;
  return goal;
}

struct GoalLists {
  std::vector<progression::GoalData> mainGoals = {};
  std::vector<progression::GoalData> sideGoals = {};
  int mainSlots = -1;  // -1: one per main definition
  int sideSlots = -1;  // -1: one per side definition
  float rushCostPerMinute = 50.0f;
};

inline std::shared_ptr<progression::GoalSettings> MakeGoalSettings(const GoalLists& lists) {
  auto settings = std::make_shared<progression::GoalSettings>();
  settings->rushCostPerMinute = lists.rushCostPerMinute;
  settings->mainGoals = lists.mainGoals;
  settings->sideGoals = lists.sideGoals;
  progression::GoalRotationData rotation;
  rotation.enabledByDefault = true;
  rotation.concurrentMainGoals =
      lists.mainSlots < 0 ? static_cast<int>(lists.mainGoals.size()) : lists.mainSlots;
  rotation.concurrentSideGoals =
      lists.sideSlots < 0 ? static_cast<int>(lists.sideGoals.size()) : lists.sideSlots;
  for (const auto& goal : lists.mainGoals) rotation.mainGoals.push_back(goal.goalId());
  for (const auto& goal : lists.sideGoals) rotation.sideGoals.push_back(goal.goalId());
  settings->rotations = {rotation};
  return settings;
}

// Loads the manager with the lists; the goals now in the slots, main slots first.
inline std::vector<core::InstanceId> PlayGoals(
    progression::GoalManager& goals, const GoalLists& lists,
    std::shared_ptr<progression::GoalSettings>* keep = nullptr) {
  auto settings = MakeGoalSettings(lists);
  if (keep) *keep = settings;
  goals.settings = platform::DataRef<progression::GoalSettings>::Own(settings);
  goals.Load();
  std::vector<core::InstanceId> started;
  const auto* rotation = goals.GetGoalRotation(progression::GoalRotations::Default);
  if (!rotation) return started;
  for (const auto* slots : {&rotation->mainGoals, &rotation->sideGoals})
    for (const auto& slot : *slots) started.push_back(slot ? *slot : core::InstanceId());
  return started;
}

}  // namespace testsupport
