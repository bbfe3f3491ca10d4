#pragma once
// The stored state of the goal system: every goal ever started (GoalInstance), the state
// of each rotation (GoalRotationInstance: its slots and next list positions) and the
// goals that finished. Written as one JSON document under "GoalSaveData".
//
// Reading checks every value: a goal or rotation entry that is damaged (a missing or
// mistyped member, a number out of range, an unreadable date) is left out and reported
// in `problems`; the rest is kept. A document that is not an object of the expected
// members gives nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/instance_id.h"
#include "platform/engine/time.h"
#include "progression/goal_types.h"

namespace progression {

// One started goal.
struct GoalInstance {
  // Links to its definition and rotation data, re-established on load; not stored.
  const GoalData* goalData = nullptr;
  const GoalRotationData* rotationData = nullptr;

  core::InstanceId instanceId;
  GoalRotations rotation = GoalRotations::Default;
  std::string goalId;
  float value = 0.0f;
  bool complete = false;
  // When the first claim was made; none before.
  std::optional<platform::UtcTime> openTime;
  // From when the second claim is possible; the earliest date until the first claim.
  platform::UtcTime finishOpenTime{};
  ClaimedLevel claimedLevel = ClaimedLevel::None;
  int slot = 0;
  int unlockAtRace = 0;
  bool isUnlocked = true;
  GoalPriority goalPriority = GoalPriority::Main;

  // The required value; 0 without a definition.
  float Required() const { return goalData ? goalData->reqValue : 0.0f; }
};

// The state of one rotation.
struct GoalRotationInstance {
  const GoalRotationData* rotationData = nullptr;  // link, not stored
  int nextMainGoalIndex = 0;
  int nextSideGoalIndex = 0;
  GoalRotations rotation = GoalRotations::Default;
  // One entry per slot; an empty slot holds none.
  std::vector<std::optional<core::InstanceId>> mainGoals;
  std::vector<std::optional<core::InstanceId>> sideGoals;
  bool enabled = false;
};

struct GoalManagerSaveData {
  std::vector<core::InstanceId> claimedMainGoals;
  std::vector<core::InstanceId> claimedSideGoals;
  std::map<std::string, GoalInstance> allMainGoals;  // by instance id text
  std::map<std::string, GoalInstance> allSideGoals;
  std::map<GoalRotations, GoalRotationInstance> goalRotations;

  std::string ToJson() const;
  // Nothing when the text is not a JSON object of the save data's members; damaged
  // entries are dropped and described in `problems`.
  static std::optional<GoalManagerSaveData> FromJson(const std::string& text,
                                                     std::vector<std::string>& problems);
};

}  // namespace progression
