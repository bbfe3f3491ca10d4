#pragma once
// GoalManager: the player's goals. Goals belong to rotations (the default one and event
// rotations that can be switched on); each rotation has main slots (main goals follow the
// race levels and cycle through their list) and side slots. A running goal counts a value
// up to its definition's required value; the action trackers advance the active goal of a
// type with each success. A complete goal is claimed twice: the first claim pays its
// currency (and shows a main goal's reward), the second, once its open time has passed,
// finishes it and its slot takes the next goal of the list. Skipping an incomplete goal
// or rushing one that waits to open costs Soft currency.
//
// Stored: "GoalSaveData" (the JSON of goal_save_data.h), "GoalSystemIs_1.0.3" (the save
// data exists in this form), "CompletedMainGoals" / "CompletedSideGoals" (counts) and
// "LastMainGoalReward". A damaged stored document or entry is reported and replaced by
// fresh goals; a stored goal whose definition no longer exists is dropped from its slot.
//
// A clock set backwards never lengthens a wait: the time left before a claimed goal opens
// is at most its definition's open time.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/instance_id.h"
#include "core/manager.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/event.h"
#include "progression/goal_save_data.h"
#include "progression/goal_types.h"

namespace progression {

class GoalManager : public core::Manager::ManagerBase<GoalManager> {
 public:
  static void DescribeFields(platform::FieldTable<GoalManager>& t) {
    t.Add("settings", &GoalManager::settings);
  }

  // The goal definitions and rotations; may be empty (then no goal runs).
  platform::DataRef<GoalSettings> settings;

  // ---- start and storage
  // Reads the stored goals (or starts fresh), links them to the settings, enables the
  // rotations enabled by default and fills their slots.
  void Load();
  void Save() override;
  const GoalManagerSaveData& SaveData() const { return saveData; }

  // ---- progress
  // Advances the active goal of that type (main first, then side); nothing without one.
  void ProgressGoal(GoalTypes goalType, float amount, bool save);
  // Nothing for a missing goal or one already at its required value. AtOnce goals keep
  // the best single amount, others add; the value stays within 0 … required. Reaching
  // the required value completes the goal (onGoalComplete).
  void ProgressGoal(const core::InstanceId& goalId, float amount, bool save);
  // Progress by what is left, unsaved.
  void CompleteGoal(const core::InstanceId& goalId);
  // Every active goal of that type back to 0. A complete goal keeps its value: it is
  // waiting to be claimed.
  void ResetGoal(GoalTypes goalType);
  void ResetGoal(const core::InstanceId& goalId);
  // The level was reset: incomplete active PerLevel goals back to 0 (saved).
  void EndLevel();
  void StartLevel() {}

  // ---- claims
  // Complete, and its open time (UTC) has passed; before the first claim at once.
  bool CanClaimGoal(const core::InstanceId& goalId) const;
  // The first claim pays the goal's currency (and shows a main goal's reward with the
  // rewards pop-up, whose claim runs `rewardClaimedCallback`); a later claim finishes the
  // goal and starts the next in its slot. False, changing nothing, for a missing goal or
  // one that cannot be claimed. `loadNextLevelIfFinal` (the end-of-round line): after the
  // last main goal of the race, the next race is loaded.
  bool ClaimGoal(const core::InstanceId& goalId, bool loadNextLevelIfFinal, bool save,
                 std::function<void()> rewardClaimedCallback = {});
  // The card's own marks on a goal: shown unlocked, or its open time over now (the card
  // makes the second claim right after the first).
  void SetGoalUnlocked(const core::InstanceId& goalId, bool unlocked);
  void OpenGoalNow(const core::InstanceId& goalId);
  // The second claim without its checks.
  void ForceNextGoal(const core::InstanceId& goalId);
  // Skips an incomplete goal (skippable, for its skip cost) or rushes a claimed one
  // waiting to open (rushable, for its rush cost). The Soft currency is removed unsaved.
  SkipOrRushResult SkipOrRushGoal(const core::InstanceId& goalId);
  // Minutes left × the cost per minute, truncated, at least 1; -1 without an end time.
  int GetRushCost(const core::InstanceId& goalId) const;
  // The definition's skip cost; -1 without goal.
  int GetSkipCost(const core::InstanceId& goalId) const;

  // ---- rotations
  void EnableRotation(GoalRotations rotation);
  void DisableRotation(GoalRotations rotation);
  // Event rotations with a season (eventStart … eventEnd) run exactly while today's UTC
  // date is in it: switched on or off as the goals load (each start of the game).
  void ApplyEventSeasons();
  // Today's UTC date as month * 100 + day (the game's settable clock).
  static int TodayMonthDay();
  bool IsRotationActive(GoalRotations rotation) const;
  std::vector<GoalRotations> GetActiveRotations() const;
  void RefreshGoals();
  // Finished goals (claimed to the chest) of an enabled rotation are replaced and its
  // empty slots filled; a disabled rotation's goals are deactivated.
  void RefreshGoalsInRotation(GoalRotations rotation);

  // ---- slots
  void StartNextMainGoalInSlot(GoalRotations rotation, int slot);
  void StartNextSideGoalInSlot(GoalRotations rotation, int slot);
  // Refused (false) for an empty id, an unknown definition, a slot out of range or a
  // rotation without state.
  bool StartGoalInSlot(GoalRotations rotation, GoalPriority priority, const std::string& goalId,
                       int slot);
  void MoveGoalToComplete(const core::InstanceId& goalId);
  std::optional<core::InstanceId> GetMainGoalInSlot(GoalRotations rotation, int slot) const;
  std::optional<core::InstanceId> GetSideGoalInSlot(GoalRotations rotation, int slot) const;
  // The same without a copy (asked every frame): the slot's goal, nullptr when it has none.
  const core::InstanceId* GoalIdInSlot(GoalRotations rotation, GoalPriority priority,
                                       int slot) const;
  // -1 for a missing goal or rotation; 0 for a main goal; a side goal's slot, else -1.
  int GetGoalSlot(const core::InstanceId& goalId) const;
  // The goal id the next main (cycling) / side goal of the rotation takes; "" for none.
  std::string GetNextMainGoal(GoalRotations rotation);
  std::string GetNextSideGoal(GoalRotations rotation);

  // ---- queries
  // Main goals first, then side goals; nullptr for a missing id.
  const GoalInstance* GetGoalInstance(const core::InstanceId& goalId) const;
  // Main definitions first, then side; nullptr for none.
  const GoalData* GetGoalData(const std::string& goalId) const;
  const GoalRotationInstance* GetGoalRotation(GoalRotations rotation) const;
  const GoalRotationData* GetGoalRotationData(GoalRotations rotation) const;
  std::vector<core::InstanceId> GetActiveMainGoals() const { return activeMainGoals; }
  std::vector<core::InstanceId> GetActiveSideGoals() const { return activeSideGoals; }
  int NumActiveGoals() const {
    return static_cast<int>(activeMainGoals.size() + activeSideGoals.size());
  }
  // Goals completed in this run.
  int NumCompletedGoals() const { return numCompletedGoals; }
  // The active main goal of that type, else the active side goal; `goal` is its
  // definition (nullptr when there is none).
  bool IsGoalActive(GoalTypes goalType, const GoalData*& goal) const;
  const GoalInstance* GetActiveGoalInstance(GoalTypes goalType) const;
  bool IsGoalProgressComplete(const core::InstanceId& goalId) const;
  bool IsGoalClaimed(const core::InstanceId& goalId) const;
  int GetNumClaimableGoals() const;
  int GetNumIncompleteActiveMainGoals() const;
  int GetNumIncompleteActiveSideGoals() const;
  // The end of a claimed goal's open time; none before the first claim.
  std::optional<platform::UtcTime> GetGoalOpenEndTime(const core::InstanceId& goalId) const;
  // Time left before the second claim (never more than the definition's open time, never
  // below 0); none without an end time.
  std::optional<std::chrono::microseconds> GetGoalOpenTimeRemaining(
      const core::InstanceId& goalId) const;
  // The callout text line of the first main goal definition of that type; 0 for none.
  int GetGoalActionCalloutText(GoalTypes goalType) const;
  // (next index, number of ids in the list); (0, 0) without rotation.
  std::pair<int, int> GetMainGoalRotationProgress(GoalRotations rotation) const;
  std::pair<int, int> GetSideGoalRotationProgress(GoalRotations rotation) const;
  int GetMainGoalsForLevelCount(int levelIndex, GoalRotations rotation) const;
  int GetMainGoalsCompletedForLevel(int levelIndex, GoalRotations rotation) const;
  const GoalData* GetFirstMainGoalDataForLevel(int levelIndex, GoalRotations rotation) const;
  // The rotation's next main goal belongs to a later race than the current one (or the
  // list is done).
  bool IsFinalMainGoalInLevel(GoalRotations rotation);

  // Raised when a goal reaches its required value.
  platform::Event<const core::InstanceId&> onGoalComplete;
  // Raised after each claim with the new claimed level.
  platform::Event<const core::InstanceId&, ClaimedLevel> onGoalClaimed;

  // The settings' own checks (rotations name known goals, goals can complete).
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  void Initialise() override { Load(); }

 private:
  void FillDictionaries();
  void LoadRotations();
  void LoadGoals();
  GoalInstance* Find(const core::InstanceId& goalId);
  GoalRotationInstance* Rotation(GoalRotations rotation);
  void ActivateGoal(const GoalInstance& goal);
  void DeactivateGoal(const core::InstanceId& goalId);
  void ResetValue(GoalInstance& goal);
  // Counts a finished main goal and keeps "LastMainGoalReward" (the last main list entry
  // with a reward the player has reached).
  void CompleteMainGoalWithReward();
  void FinishClaim(GoalInstance& goal);
  bool ShowReward(const GoalData& data, std::function<void()> claimed);

  std::vector<core::InstanceId> activeMainGoals;
  std::vector<core::InstanceId> activeSideGoals;
  // Goal id → definition; a later definition with the same id replaces an earlier one.
  std::map<std::string, const GoalData*> mainGoalsDict;
  std::map<std::string, const GoalData*> sideGoalsDict;
  int numCompletedGoals = 0;
  GoalManagerSaveData saveData;
};

}  // namespace progression
