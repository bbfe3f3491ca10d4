/*
 * Runs the player's goals: it loads and stores them, hands them out to the slots of each rotation,
 * counts their progress and answers queries about them. Goal instances live in saveData, keyed by
 * the text of their id; slots and the active lists hold ids that are looked up when needed, while
 * goalData and rotationData point into the settings. Load ties stored data to those definitions,
 * and the refresh methods then fill slots that are empty or hold a fully claimed goal. Progress by
 * type reaches goals in the active lists, so a goal must be in an enabled rotation to advance that
 * way.
 */
#include "progression/goal_manager.h"

#include <algorithm>
#include <chrono>

#include "core/game_consts.h"
#include "core/game_manager.h"
#include "core/prefs_value_handler.h"
#include "core/race_index.h"
#include "core/service_slot.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "progression/currency_manager.h"
#include "progression/next_race_loader.h"
#include "progression/rewards_data.h"
#include "ui/screen_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(GoalManager);

namespace {
using Prefs = core::GameConsts::Prefs;
using core::PrefsValueHandler;

// Returned by reference: callers fill, reset and resize the rotation's own list through it or read
// its size.
std::vector<std::optional<core::InstanceId>>& Slots(GoalRotationInstance& r, GoalPriority p) {
  return p == GoalPriority::Main ? r.mainGoals : r.sideGoals;
}

// openTime is in minutes, fractions included: 1.5 becomes 90,000,000 microseconds.
std::chrono::microseconds OpenDuration(const GoalData& data) {
  return std::chrono::microseconds(static_cast<long long>(data.openTime * 60.0 * 1e6));
}
}  // namespace

// ---- start and storage

void GoalManager::FillDictionaries() {
  // The maps point into the vectors in settings, so they have to be filled again if those vectors
  // change. When two definitions share an id, the later one is kept.
  mainGoalsDict.clear();
  sideGoalsDict.clear();
  if (!settings) return;
  for (const GoalData& goal : settings->mainGoals) mainGoalsDict[goal.goalId()] = &goal;
  for (const GoalData& goal : settings->sideGoals) sideGoalsDict[goal.goalId()] = &goal;
}

// The order matters: LoadGoals needs the definition maps and the rotations' data, and enabling a
// rotation may start goals, which needs both. Event seasons come after the defaults so that they
// have the last word.
void GoalManager::Load() {
  FillDictionaries();
  activeMainGoals.clear();
  activeSideGoals.clear();
  saveData = {};
  // Without definitions no goal can run; the stored goals are left as they are.
  if (!settings) return;
  // While this flag is unset, stored goal data is not read at all: the flag is set and the goals
  // start from their defaults.
  if (PrefsValueHandler::GetBool(Prefs::LatestGoalSystemVersion, false)) {
    const std::string text = PrefsValueHandler::GetString(Prefs::GoalSaveData, std::string());
    std::vector<std::string> problems;
    std::optional<GoalManagerSaveData> stored;
    if (!text.empty()) stored = GoalManagerSaveData::FromJson(text, problems);
    for (const std::string& problem : problems)
      platform::Log::Error("GoalManager: the stored goals are damaged: " + problem +
                           (stored ? "; that entry is left out and replaced by a new goal"
                                   : "; the goals start again from their defaults"));
    // Nothing is stored here both for empty text and for text that could not be read; in either
    // case the fresh, empty data is written straight away.
    if (stored) {
      saveData = std::move(*stored);
    } else {
      Save();
    }
  } else {
    PrefsValueHandler::SetBool(Prefs::LatestGoalSystemVersion, true);
  }
  LoadRotations();
  LoadGoals();
  // Enabling starts goals but adds no rotation, so the map can be changed through this loop
  // without disturbing it.
  for (auto& [kind, state] : saveData.goalRotations) {
    if (!state.rotationData) {
      platform::Log::Error("GoalManager.Load invoked. However, " + platform::EnumName(kind) +
                           " Rotation Data is NULL.");
      continue;
    }
    // A rotation that also has a season may be switched off again just below, when today lies
    // outside it.
    if (state.rotationData->enabledByDefault) EnableRotation(kind);
  }
  ApplyEventSeasons();
  // EnableRotation returns early for a rotation that is already enabled, so this refresh is what
  // puts such a rotation's goals in the active lists cleared above.
  RefreshGoals();
}

// Month times 100 plus day, by the UTC date: 7 March is 307 and 25 December is 1225. Within a
// year, later days give larger numbers, so a season can be tested by comparison.
int GoalManager::TodayMonthDay() {
  const auto days = std::chrono::floor<std::chrono::days>(platform::Time::UtcNow());
  const std::chrono::year_month_day date{std::chrono::sys_days{days.time_since_epoch()}};
  return static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

void GoalManager::ApplyEventSeasons() {
  const int today = TodayMonthDay();
  for (auto& [kind, state] : saveData.goalRotations) {
    const GoalRotationData* data = state.rotationData;
    // Rotations without a season keep whatever state they have. The calls below do nothing when
    // the state is already right, so this can be run repeatedly.
    if (!data || !data->HasSeason()) continue;
    if (data->InSeason(today))
      EnableRotation(kind);
    else
      DisableRotation(kind);
  }
}

// Joins each rotation's definition to its stored state, creating the state if there is none. A
// stored rotation without a definition is not touched here and keeps a null rotationData unless it
// had one.
void GoalManager::LoadRotations() {
  if (!settings) return;
  for (const GoalRotationData& data : settings->rotations) {
    auto it = saveData.goalRotations.find(data.rotation);
    if (it == saveData.goalRotations.end()) {
      GoalRotationInstance state;
      state.rotation = data.rotation;
      // A rotation met for the first time continues from the stored count of completed main goals.
      // The count may exceed the list: GetNextMainGoal turns 12 in a list of 10 into 2.
      state.nextMainGoalIndex = std::max(
          0,
          PrefsValueHandler::GetInt(Prefs::CompletedMainGoals, 0, PrefsValueHandler::CountRange));
      it = saveData.goalRotations.emplace(data.rotation, std::move(state)).first;
    }
    GoalRotationInstance& state = it->second;
    state.rotationData = &data;
    // Growing adds empty slots, which the next refresh of an enabled rotation fills. Shrinking
    // drops the ids in the last slots, while their instances stay in saveData.
    state.mainGoals.resize(static_cast<size_t>(std::max(0, data.concurrentMainGoals)));
    state.sideGoals.resize(static_cast<size_t>(std::max(0, data.concurrentSideGoals)));
  }
}

// Restores the pointers into the settings for the stored goals, then empties slots that cannot be
// used. LoadRotations has to run first, because rotationData is taken from the rotation's state.
void GoalManager::LoadGoals() {
  activeMainGoals.clear();
  activeSideGoals.clear();
  for (auto* goals : {&saveData.allMainGoals, &saveData.allSideGoals}) {
    const auto& dict = goals == &saveData.allMainGoals ? mainGoalsDict : sideGoalsDict;
    for (auto& [key, goal] : *goals) {
      const auto def = dict.find(goal.goalId);
      // A goal whose definition is gone stays stored with a null goalData, so code that reads the
      // definition tests for it.
      goal.goalData = def == dict.end() ? nullptr : def->second;
      const GoalRotationInstance* rotation = GetGoalRotation(goal.rotation);
      goal.rotationData = rotation ? rotation->rotationData : nullptr;
      // A definition may have been lowered since the goal was stored: a value of 8 with 5 now
      // required becomes 5.
      if (goal.goalData) goal.value = std::clamp(goal.value, 0.0f, goal.goalData->reqValue);
    }
  }
  // A slot whose goal is gone or has no definition any more takes a new goal.
  for (auto& [kind, state] : saveData.goalRotations)
    for (GoalPriority priority : {GoalPriority::Main, GoalPriority::Side})
      for (auto& slot : Slots(state, priority)) {
        // An empty slot is no error; the refresh fills it.
        if (!slot) continue;
        const GoalInstance* goal = GetGoalInstance(*slot);
        // A slot is kept when its goal exists, has a definition and is of the slot's own priority.
        if (goal && goal->goalData && goal->goalPriority == priority) continue;
        platform::Log::Error("GoalManager: the stored " + platform::EnumName(kind) + " " +
                             platform::EnumName(priority) + " goal " + slot->ToString() +
                             (goal ? " (" + goal->goalId + ") has no goal definition"
                                   : " is missing from the stored goals") +
                             "; its slot takes the next goal");
        // The slot is just emptied here. Its next goal starts when the rotation is refreshed while
        // enabled, so a disabled rotation keeps the gap until then.
        slot.reset();
      }
}

void GoalManager::Save() {
  // Without settings, Load leaves saveData empty and the stored goals unread; saving now would
  // overwrite them with nothing.
  if (!settings) return;
  PrefsValueHandler::SetString(Prefs::GoalSaveData, saveData.ToJson());
}

// ---- lookups

GoalInstance* GoalManager::Find(const core::InstanceId& goalId) {
  // Both maps use the id's text as key, so callers need not know whether the goal is a main or a
  // side goal.
  for (auto* goals : {&saveData.allMainGoals, &saveData.allSideGoals})
    if (auto it = goals->find(goalId.ToString()); it != goals->end()) return &it->second;
  return nullptr;
}

const GoalInstance* GoalManager::GetGoalInstance(const core::InstanceId& goalId) const {
  // The cast shares one lookup between the const and non-const forms; Find itself changes nothing.
  return const_cast<GoalManager*>(this)->Find(goalId);
}

GoalRotationInstance* GoalManager::Rotation(GoalRotations rotation) {
  const auto it = saveData.goalRotations.find(rotation);
  return it == saveData.goalRotations.end() ? nullptr : &it->second;
}

const GoalRotationInstance* GoalManager::GetGoalRotation(GoalRotations rotation) const {
  return const_cast<GoalManager*>(this)->Rotation(rotation);
}

// Reads the settings and not the saved state, so it also answers for a rotation that has no state
// yet.
const GoalRotationData* GoalManager::GetGoalRotationData(GoalRotations rotation) const {
  if (!settings) return nullptr;
  for (const GoalRotationData& data : settings->rotations)
    if (data.rotation == rotation) return &data;
  return nullptr;
}

const GoalData* GoalManager::GetGoalData(const std::string& goalId) const {
  // Main goals are searched first, so an id defined in both maps gives the main definition.
  if (auto it = mainGoalsDict.find(goalId); it != mainGoalsDict.end()) return it->second;
  if (auto it = sideGoalsDict.find(goalId); it != sideGoalsDict.end()) return it->second;
  return nullptr;
}

// The first match wins: main goals before side goals and, within each list, event rotations before
// the default one, as ActivateGoal orders them. With two active goals of one type, progress by
// type therefore goes to the first.
const GoalInstance* GoalManager::GetActiveGoalInstance(GoalTypes goalType) const {
  for (const auto* list : {&activeMainGoals, &activeSideGoals})
    for (const core::InstanceId& id : *list)
      if (const GoalInstance* goal = GetGoalInstance(id))
        if (goal->goalData && goal->goalData->type == goalType) return goal;
  return nullptr;
}

bool GoalManager::IsGoalActive(GoalTypes goalType, const GoalData*& goal) const {
  const GoalInstance* active = GetActiveGoalInstance(goalType);
  // goal is overwritten even when nothing is found, so the caller is left with null and not an old
  // pointer.
  goal = active ? active->goalData : nullptr;
  return active != nullptr;
}

// ---- activation

void GoalManager::ActivateGoal(const GoalInstance& goal) {
  auto& list = goal.goalPriority == GoalPriority::Main ? activeMainGoals : activeSideGoals;
  // An id is added once however often a refresh activates it; a double would be counted twice by
  // the claimable and incomplete counts.
  if (std::find(list.begin(), list.end(), goal.instanceId) == list.end())
    list.push_back(goal.instanceId);
  // Event rotations' goals come before the default rotation's.
  std::stable_partition(list.begin(), list.end(), [this](const core::InstanceId& id) {
    const GoalInstance* g = GetGoalInstance(id);
    return g && g->rotation != GoalRotations::Default;
  });
}

// Tries both lists, so the priority need not be known; an id that is in neither changes nothing.
void GoalManager::DeactivateGoal(const core::InstanceId& goalId) {
  std::erase(activeMainGoals, goalId);
  std::erase(activeSideGoals, goalId);
}

// ---- rotations

void GoalManager::EnableRotation(GoalRotations rotation) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || state->enabled) return;
  // Set before the refresh, which would otherwise take the rotation for disabled and deactivate
  // its goals.
  state->enabled = true;
  RefreshGoalsInRotation(rotation);
}

void GoalManager::DisableRotation(GoalRotations rotation) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || !state->enabled) return;
  // The slots keep their ids and the goals their values: they merely leave the active lists.
  // Enabling the rotation later takes up the same goals where they stood.
  state->enabled = false;
  for (GoalPriority priority : {GoalPriority::Main, GoalPriority::Side})
    for (const auto& slot : Slots(*state, priority))
      if (slot) DeactivateGoal(*slot);
}

bool GoalManager::IsRotationActive(GoalRotations rotation) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  return state && state->enabled;
}

std::vector<GoalRotations> GoalManager::GetActiveRotations() const {
  std::vector<GoalRotations> active;
  for (const auto& [kind, state] : saveData.goalRotations)
    if (state.enabled) active.push_back(kind);
  return active;
}

void GoalManager::RefreshGoals() {
  // The kinds are collected first, so the refresh does not run inside an iteration over the map.
  std::vector<GoalRotations> kinds;
  for (const auto& [kind, state] : saveData.goalRotations) kinds.push_back(kind);
  for (GoalRotations kind : kinds) RefreshGoalsInRotation(kind);
}

// Settles each slot in one of three ways: a disabled rotation's goal is deactivated, a goal not
// yet fully claimed is activated, and an empty or fully claimed slot takes the next goal in the
// list. Running it again without a change in the goals leaves filled slots alone.
void GoalManager::RefreshGoalsInRotation(GoalRotations rotation) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state) return;
  for (GoalPriority priority : {GoalPriority::Main, GoalPriority::Side}) {
    const int count = static_cast<int>(Slots(*state, priority).size());
    for (int slot = 0; slot < count; ++slot) {
      // Starting a goal may change the rotation's lists: look the slot up each time.
      const std::optional<core::InstanceId> id = Slots(*Rotation(rotation), priority)[slot];
      const GoalInstance* goal = id ? GetGoalInstance(*id) : nullptr;
      if (!Rotation(rotation)->enabled) {
        if (id) DeactivateGoal(*id);
        continue;
      }
      // The coin claim alone does not free a slot; the goal keeps it until claimedLevel reaches
      // Chest.
      if (goal && goal->claimedLevel != ClaimedLevel::Chest) {
        ActivateGoal(*goal);
        continue;
      }
      if (priority == GoalPriority::Main)
        StartNextMainGoalInSlot(rotation, slot);
      else
        StartNextSideGoalInSlot(rotation, slot);
    }
  }
}

// ---- slots

void GoalManager::StartNextMainGoalInSlot(GoalRotations rotation, int slot) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || slot < 0 || slot >= static_cast<int>(state->mainGoals.size())) return;
  // old must be a copy: MoveGoalToComplete takes the id by reference, empties this very slot and
  // still uses the id afterwards.
  if (const auto old = state->mainGoals[slot]) {
    // Main goals leave with their value at zero but keep their complete flag, which
    // GetMainGoalsCompletedForLevel counts.
    if (GoalInstance* goal = Find(*old)) goal->value = 0.0f;
    MoveGoalToComplete(*old);
  }
  const std::string next = GetNextMainGoal(rotation);
  // With no list to draw from, the slot stays empty and the index does not move.
  if (next.empty()) return;
  StartGoalInSlot(rotation, GoalPriority::Main, next, slot);
  // Moves on even when StartGoalInSlot failed, so an id without a definition is passed over at the
  // next refresh instead of holding the slot.
  ++Rotation(rotation)->nextMainGoalIndex;
}

void GoalManager::StartNextSideGoalInSlot(GoalRotations rotation, int slot) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || slot < 0 || slot >= static_cast<int>(state->sideGoals.size())) return;
  // As for main goals the id is copied first, but a side goal keeps its value when it leaves.
  if (const auto old = state->sideGoals[slot]) MoveGoalToComplete(*old);
  const std::string next = GetNextSideGoal(rotation);
  if (next.empty()) return;
  StartGoalInSlot(rotation, GoalPriority::Side, next, slot);
  ++Rotation(rotation)->nextSideGoalIndex;
}

std::string GoalManager::GetNextMainGoal(GoalRotations rotation) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || !state->rotationData || state->rotationData->mainGoals.empty()) return {};
  const auto& ids = state->rotationData->mainGoals;
  const int count = static_cast<int>(ids.size());
  // Main goals repeat in a circle: in a list of 10, index 10 becomes 0. The wrapped index is
  // written back to the rotation, so asking for the next goal can change the state.
  if (state->nextMainGoalIndex >= count) state->nextMainGoalIndex %= count;
  return ids[static_cast<size_t>(state->nextMainGoalIndex)];
}

std::string GoalManager::GetNextSideGoal(GoalRotations rotation) {
  GoalRotationInstance* state = Rotation(rotation);
  if (!state || !state->rotationData || state->rotationData->sideGoals.empty()) return {};
  const auto& ids = state->rotationData->sideGoals;
  const int count = static_cast<int>(ids.size());
  if (state->nextSideGoalIndex >= count) {
    // The list is done: the side goals start again from the highest free slot's number.
    int free = -1;
    // Looks from the last slot down for one that is empty or whose goal is not active. With three
    // slots, the first two running and the third empty, the index restarts at 2, so the first two
    // ids in the list are not handed out again at once.
    for (int slot = static_cast<int>(state->sideGoals.size()) - 1; slot >= 0 && free < 0; --slot) {
      const auto& id = state->sideGoals[slot];
      if (!id ||
          std::find(activeSideGoals.begin(), activeSideGoals.end(), *id) == activeSideGoals.end())
        free = slot;
    }
    // With no free slot nothing starts, and the index stays past the end for the next attempt.
    if (free < 0) return {};
    state->nextSideGoalIndex = free;
  }
  // There can be more slots than ids: with three slots and two ids, a free slot 2 is still past
  // the list and gives no goal.
  if (state->nextSideGoalIndex >= count) return {};
  return ids[static_cast<size_t>(state->nextSideGoalIndex)];
}

// Creates a fresh instance and puts its id in the slot, overwriting what is there, so callers move
// the old goal out first. Returns false, with nothing changed, for an empty or unknown goal id, an
// unknown rotation or a slot out of range.
bool GoalManager::StartGoalInSlot(GoalRotations rotation, GoalPriority priority,
                                  const std::string& goalId, int slot) {
  GoalRotationInstance* state = Rotation(rotation);
  if (goalId.empty() || !state) return false;
  auto& slots = Slots(*state, priority);
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return false;
  const auto& dict = priority == GoalPriority::Main ? mainGoalsDict : sideGoalsDict;
  const auto def = dict.find(goalId);
  if (def == dict.end()) {
    platform::Log::Error("GoalManager: no " + platform::EnumName(priority) +
                         " goal definition for \"" + goalId + "\"");
    return false;
  }
  GoalInstance goal;
  goal.goalData = def->second;
  goal.rotationData = state->rotationData;
  goal.instanceId = core::InstanceId::NewId();
  goal.rotation = rotation;
  goal.goalId = goalId;
  goal.goalPriority = priority;
  goal.slot = slot;
  // Turns a level index counted from zero into a race number counted from one: index 4 gives 5,
  // and a negative index gives 1.
  goal.unlockAtRace = std::max(0, def->second->targetLevelIndex) + 1;
  auto& all = priority == GoalPriority::Main ? saveData.allMainGoals : saveData.allSideGoals;
  // Copied before goal is moved into the map, since the id is needed again for the slot.
  const core::InstanceId id = goal.instanceId;
  const GoalInstance& placed = all.emplace(id.ToString(), std::move(goal)).first->second;
  slots[static_cast<size_t>(slot)] = id;
  // In a disabled rotation the goal waits in its slot, and EnableRotation activates it later.
  if (state->enabled) ActivateGoal(placed);
  return true;
}

// Takes a goal out of play: its slot is emptied, it leaves the active lists and its id joins the
// claimed list. The instance itself stays in saveData, so later queries can still find it.
void GoalManager::MoveGoalToComplete(const core::InstanceId& goalId) {
  const GoalInstance* goal = GetGoalInstance(goalId);
  if (!goal) return;
  GoalRotationInstance* state = Rotation(goal->rotation);
  const int slot = GetGoalSlot(goalId);
  // A goal that is in no slot has been moved already; stopping here keeps its id from entering the
  // claimed list twice.
  if (!state || slot < 0) return;
  Slots(*state, goal->goalPriority)[static_cast<size_t>(slot)].reset();
  DeactivateGoal(goalId);
  (goal->goalPriority == GoalPriority::Main ? saveData.claimedMainGoals : saveData.claimedSideGoals)
      .push_back(goalId);
}

std::optional<core::InstanceId> GoalManager::GetMainGoalInSlot(GoalRotations rotation,
                                                               int slot) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state || slot < 0 || slot >= static_cast<int>(state->mainGoals.size())) return {};
  return state->mainGoals[static_cast<size_t>(slot)];
}

std::optional<core::InstanceId> GoalManager::GetSideGoalInSlot(GoalRotations rotation,
                                                               int slot) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state || slot < 0 || slot >= static_cast<int>(state->sideGoals.size())) return {};
  return state->sideGoals[static_cast<size_t>(slot)];
}

// Gives a pointer into the slot list, valid until that slot or list changes; copy the id before
// any call that may start or claim goals. Null stands for an unknown rotation, a slot out of range
// and an empty slot alike.
const core::InstanceId* GoalManager::GoalIdInSlot(GoalRotations rotation, GoalPriority priority,
                                                  int slot) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state) return nullptr;
  const auto& slots = priority == GoalPriority::Main ? state->mainGoals : state->sideGoals;
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
  const std::optional<core::InstanceId>& inSlot = slots[static_cast<size_t>(slot)];
  return inSlot ? &*inSlot : nullptr;
}

// Searches the rotation's lists instead of reading goal->slot, which keeps its number after the
// goal has left. The result is -1 for a goal that is in no slot.
int GoalManager::GetGoalSlot(const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  if (!goal) return -1;
  const GoalRotationInstance* state = GetGoalRotation(goal->rotation);
  if (!state) return -1;
  const auto& slots =
      goal->goalPriority == GoalPriority::Main ? state->mainGoals : state->sideGoals;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && *slots[i] == goalId) return static_cast<int>(i);
  return -1;
}

// ---- progress

void GoalManager::ProgressGoal(GoalTypes goalType, float amount, bool save) {
  // The id is passed as a copy, because listeners called during progress may change the goals and
  // with them the instance it came from.
  if (const GoalInstance* goal = GetActiveGoalInstance(goalType))
    ProgressGoal(core::InstanceId(goal->instanceId), amount, save);
}

void GoalManager::ProgressGoal(const core::InstanceId& goalId, float amount, bool save) {
  GoalInstance* goal = Find(goalId);
  if (!goal || !goal->goalData) return;
  // A NaN would survive the clamp below and then fail every comparison, so the goal could not be
  // completed any more.
  if (!std::isfinite(amount)) {
    platform::Log::Error("GoalManager: progress of " + goal->goalId +
                         " by a number that is not finite");
    return;
  }
  const float required = goal->goalData->reqValue;
  // A goal that has reached its requirement takes no more progress, so repeated calls do not raise
  // the completion event again.
  if (goal->value >= required) return;
  // An AtOnce goal keeps its best single amount: at 3, an amount of 2 leaves 3 and an amount of 5
  // gives 5. Other goals add up, so 3 and 2 make 5.
  goal->value = goal->goalData->sessionSetting == SessionSettings::AtOnce
                    ? std::max(goal->value, amount)
                    : goal->value + amount;
  // Overshoot is cut off, 8 plus 5 of 10 giving 10, and a negative amount cannot take the value
  // below zero.
  goal->value = std::clamp(goal->value, 0.0f, std::max(required, 0.0f));
  goal->complete = goal->value >= required;
  if (goal->complete) {
    ++numCompletedGoals;
    // A copy: a listener may change the goals.
    const core::InstanceId completed = goal->instanceId;
    onGoalComplete.Invoke(completed);
  }
  // Saved after the listeners have run, so changes they made to the goals are stored too. The goal
  // pointer is no longer used by then.
  if (save) Save();
}

void GoalManager::CompleteGoal(const core::InstanceId& goalId) {
  const GoalInstance* goal = GetGoalInstance(goalId);
  if (!goal) return;
  // Nothing is saved here; that is left to the caller.
  ProgressGoal(goalId, goal->Required() - goal->value, false);
}

void GoalManager::ResetValue(GoalInstance& goal) {
  // A complete goal keeps its value, so a reset cannot take away a goal that is waiting to be
  // claimed.
  if (!goal.complete) goal.value = 0.0f;
}

// Resets all active goals of the type, whereas progress by type reaches just the first. It does
// not save, unlike the reset by id.
void GoalManager::ResetGoal(GoalTypes goalType) {
  for (const auto* list : {&activeMainGoals, &activeSideGoals})
    for (const core::InstanceId& id : *list)
      if (GoalInstance* goal = Find(id))
        if (goal->goalData && goal->goalData->type == goalType) ResetValue(*goal);
}

// Works on any stored goal, active or not.
void GoalManager::ResetGoal(const core::InstanceId& goalId) {
  if (GoalInstance* goal = Find(goalId)) {
    ResetValue(*goal);
    Save();
  }
}

// Goals that must be met within one level lose unfinished progress here. The save also stores
// progress that was made during the level with save set to false.
void GoalManager::EndLevel() {
  for (const auto* list : {&activeMainGoals, &activeSideGoals})
    for (const core::InstanceId& id : *list)
      if (GoalInstance* goal = Find(id))
        if (goal->goalData && goal->goalData->sessionSetting == SessionSettings::PerLevel)
          ResetValue(*goal);
  Save();
}

// ---- queries

bool GoalManager::IsGoalProgressComplete(const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  // Compares the value itself and does not read the complete flag.
  return goal && goal->goalData && goal->value >= goal->Required();
}

bool GoalManager::IsGoalClaimed(const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  // A goal whose coins alone were claimed does not count as claimed yet.
  return goal && goal->claimedLevel == ClaimedLevel::Chest;
}

int GoalManager::GetNumClaimableGoals() const {
  // Side goals are left out of this count.
  return static_cast<int>(std::count_if(activeMainGoals.begin(), activeMainGoals.end(),
                                        [this](const auto& id) { return CanClaimGoal(id); }));
}

int GoalManager::GetNumIncompleteActiveMainGoals() const {
  return static_cast<int>(
      std::count_if(activeMainGoals.begin(), activeMainGoals.end(),
                    [this](const auto& id) { return !IsGoalProgressComplete(id); }));
}

int GoalManager::GetNumIncompleteActiveSideGoals() const {
  return static_cast<int>(
      std::count_if(activeSideGoals.begin(), activeSideGoals.end(),
                    [this](const auto& id) { return !IsGoalProgressComplete(id); }));
}

std::optional<platform::UtcTime> GoalManager::GetGoalOpenEndTime(
    const core::InstanceId& goalId) const {
  const GoalInstance* goal = GetGoalInstance(goalId);
  // There is no end time before the goal is complete.
  if (!goal || !goal->complete) return {};
  return goal->finishOpenTime;
}

std::optional<std::chrono::microseconds> GoalManager::GetGoalOpenTimeRemaining(
    const core::InstanceId& goalId) const {
  const auto end = GetGoalOpenEndTime(goalId);
  if (!end) return {};
  const GoalInstance* goal = GetGoalInstance(goalId);
  const auto longest =
      goal->goalData ? OpenDuration(*goal->goalData) : std::chrono::microseconds(0);
  const auto left =
      std::chrono::duration_cast<std::chrono::microseconds>(*end - platform::Time::UtcNow());
  // Keeps the answer between zero and the full opening time. If the clock is set back an hour
  // during a 30 minute opening, up to 90 minutes would be left, and 30 is returned; an end already
  // past gives zero and not an empty result.
  return std::clamp(left, std::chrono::microseconds(0), longest);
}

int GoalManager::GetGoalActionCalloutText(GoalTypes goalType) const {
  if (!settings) return 0;
  // Looks through main goal definitions alone and takes the first of the type; 0 means none was
  // found.
  for (const GoalData& goal : settings->mainGoals)
    if (goal.type == goalType) return goal.actionCalloutText;
  return 0;
}

std::pair<int, int> GoalManager::GetMainGoalRotationProgress(GoalRotations rotation) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state || !state->rotationData) return {0, 0};
  // The index is given without wrapping: once the last of ten goals has started this is {10, 10},
  // until GetNextMainGoal is next asked.
  return {state->nextMainGoalIndex, static_cast<int>(state->rotationData->mainGoals.size())};
}

std::pair<int, int> GoalManager::GetSideGoalRotationProgress(GoalRotations rotation) const {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state || !state->rotationData) return {0, 0};
  return {state->nextSideGoalIndex, static_cast<int>(state->rotationData->sideGoals.size())};
}

int GoalManager::GetMainGoalsForLevelCount(int levelIndex, GoalRotations rotation) const {
  const GoalRotationData* data = GetGoalRotationData(rotation);
  if (!data) return 0;
  int count = 0;
  for (const std::string& id : data->mainGoals) {
    const auto def = mainGoalsDict.find(id);
    if (id.empty() || def == mainGoalsDict.end()) continue;
    // Relies on the list being sorted by target level. For targets 0, 0, 1, 1, 2 and level 1, the
    // loop counts two and stops at the 2; a level 1 goal after that would be missed.
    if (def->second->targetLevelIndex > levelIndex) break;
    count += def->second->targetLevelIndex == levelIndex;
  }
  return count;
}

int GoalManager::GetMainGoalsCompletedForLevel(int levelIndex, GoalRotations rotation) const {
  const GoalRotationData* data = GetGoalRotationData(rotation);
  if (!data) return 0;
  int count = 0;
  for (const std::string& id : data->mainGoals) {
    const auto def = mainGoalsDict.find(id);
    if (id.empty() || def == mainGoalsDict.end()) continue;
    if (def->second->targetLevelIndex > levelIndex) break;
    if (def->second->targetLevelIndex != levelIndex) continue;
    // Goals that left their slot are still in this map, so earlier completions are found. At most
    // one instance is counted per listed id, which keeps the result within
    // GetMainGoalsForLevelCount.
    for (const auto& [key, goal] : saveData.allMainGoals)
      if (goal.goalId == id) {
        count += goal.complete;
        break;
      }
  }
  return count;
}

const GoalData* GoalManager::GetFirstMainGoalDataForLevel(int levelIndex,
                                                          GoalRotations rotation) const {
  const GoalRotationData* data = GetGoalRotationData(rotation);
  if (!data) return nullptr;
  // Checks the whole list if need be, so unlike the two counts above it does not depend on the
  // order of target levels.
  for (const std::string& id : data->mainGoals) {
    const auto def = mainGoalsDict.find(id);
    if (def != mainGoalsDict.end() && def->second->targetLevelIndex == levelIndex)
      return def->second;
  }
  return nullptr;
}

bool GoalManager::IsFinalMainGoalInLevel(GoalRotations rotation) {
  const GoalRotationInstance* state = GetGoalRotation(rotation);
  if (!state || !state->rotationData) return false;
  // Has to be tested before GetNextMainGoal, which would wrap the index to the start and hide that
  // the list has ended.
  if (state->nextMainGoalIndex >= static_cast<int>(state->rotationData->mainGoals.size()))
    return true;
  const std::string next = GetNextMainGoal(rotation);
  const GoalData* data = next.empty() ? nullptr : GetGoalData(next);
  // With stored race index 3, a next goal for level 4 makes the current one the last of its level,
  // while a next goal for level 3 does not. Without a known next goal the answer is false.
  return data && data->targetLevelIndex > core::StoredRaceIndex();
}

void GoalManager::CheckConfiguration(std::vector<std::string>& problems) const {
  // Without settings there is nothing to check, and no problem is reported.
  if (settings) settings->Check(problems);
}

}  // namespace progression
