#include "progression/goal_types.h"

#include <algorithm>
#include <set>

namespace progression {

void GoalSettings::Check(std::vector<std::string>& problems) const {
  const auto checkGoals = [&](const std::vector<GoalData>& goals, const char* list) {
    for (size_t i = 0; i < goals.size(); ++i) {
      const GoalData& goal = goals[i];
      const std::string where =
          std::string(list) + "[" + std::to_string(i) + "] (" + goal.goalId() + ")";
      if (goal.type == GoalTypes::NONE) problems.push_back(where + ": \"type\" is NONE");
      if (!(goal.reqValue > 0.0f))
        problems.push_back(where +
                           ": \"reqValue\" must be above 0, or the goal is complete at once");
    }
  };
  checkGoals(mainGoals, "mainGoals");
  checkGoals(sideGoals, "sideGoals");
  const auto known = [](const std::vector<GoalData>& goals, const std::string& id) {
    return std::any_of(goals.begin(), goals.end(),
                       [&](const GoalData& g) { return g.goalId() == id; });
  };
  std::set<GoalRotations> seen;
  for (size_t r = 0; r < rotations.size(); ++r) {
    const GoalRotationData& rotation = rotations[r];
    const std::string where = "rotations[" + std::to_string(r) + "]";
    if (!seen.insert(rotation.rotation).second)
      problems.push_back(where + ": a second rotation " + platform::EnumName(rotation.rotation));
    for (size_t i = 0; i < rotation.mainGoals.size(); ++i)
      if (!known(mainGoals, rotation.mainGoals[i]))
        problems.push_back(where + ".mainGoals[" + std::to_string(i) + "]: no main goal \"" +
                           rotation.mainGoals[i] + "\"");
    for (size_t i = 0; i < rotation.sideGoals.size(); ++i)
      if (!known(sideGoals, rotation.sideGoals[i]))
        problems.push_back(where + ".sideGoals[" + std::to_string(i) + "]: no side goal \"" +
                           rotation.sideGoals[i] + "\"");
  }
}

}  // namespace progression
