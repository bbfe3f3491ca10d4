/*
 * Lists the goals held in the active rotations as a JSON array, main goals before side goals
 * within each rotation, reading everything from the GoalManager without changing it.
 */
#include "app/goals_json.h"

#include "progression/goal_manager.h"

namespace app {

nlohmann::json RunningGoalsJson() {
  using namespace progression;
  nlohmann::json list = nlohmann::json::array();
  // Without a manager the result is an empty array, not null, so a caller can always iterate it.
  if (!GoalManager::HasInstance()) return list;
  const GoalManager& goals = *GoalManager::Instance();
  for (GoalRotations rotation : goals.GetActiveRotations()) {
    const GoalRotationInstance* state = goals.GetGoalRotation(rotation);
    if (!state) continue;
    for (GoalPriority priority : {GoalPriority::Main, GoalPriority::Side}) {
      const auto& slots = priority == GoalPriority::Main ? state->mainGoals : state->sideGoals;
      for (size_t slot = 0; slot < slots.size(); ++slot) {
        // An empty slot, or an id with no instance, is skipped but still counts in the index, so
        // the numbers in the names may have gaps.
        const GoalInstance* goal = slots[slot] ? goals.GetGoalInstance(*slots[slot]) : nullptr;
        if (!goal) continue;
        std::string name = platform::EnumName(priority) + " " + std::to_string(slot);
        // Slot numbers restart in each rotation, so the prefix keeps names from different
        // rotations apart; Default goals go without it.
        if (rotation != GoalRotations::Default) name = platform::EnumName(rotation) + " " + name;
        list.push_back({{"slot", name},
                        {"id", goal->goalId},
                        {"progress", goal->value},
                        {"required", goal->Required()},
                        {"claimable", goals.CanClaimGoal(goal->instanceId)}});
      }
    }
  }
  return list;
}

}  // namespace app
