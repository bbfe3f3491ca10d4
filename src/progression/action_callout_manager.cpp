/*
 * Routes reported actions to trackers and turns a tracker's success into an event and a text on
 * screen. Initialise must run first, because it fills the two containers the rest relies on: a map
 * from goal type to tracker, used to look up one action, and a flat list, used for level events
 * and saving. Requests go out through the map to a tracker; OnTrackedActionTriggered is the way
 * back in, where the goal type is resolved to a line of text and passed to SpawnCallout. A goal
 * type without a tracker is ignored or answered with default stats.
 */
#include "progression/action_callout_manager.h"

#include <algorithm>

#include "core/race_lineup.h"
#include "localisation/loc_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_text.h"
#include "progression/action_callout_tracker.h"
#include "progression/goal_manager.h"
#include "ui/text_callout_manager.h"

namespace progression {

SK_REGISTER_COMPONENT(ActionCalloutManager);

// Both containers are emptied first, so a second run rebuilds them without leaving old entries or
// listing a tracker twice.
void ActionCalloutManager::Initialise() {
  trackers.clear();
  allTrackers.clear();
  // The children are not yet active while the manager is created: take them all.
  for (ActionCalloutTracker_Base* tracker :
       GetObject().GetComponentsInChildren<ActionCalloutTracker_Base>(true)) {
    allTrackers.emplace_back(tracker);
    // The last argument decides who keeps a contested type. If tracker A holds type X from its
    // level goal and a later tracker B has X as its lifetime goal, B takes X over; had B named X
    // only as its level goal, A would have kept it without a warning.
    Register(tracker->LevelGoalType(), *tracker, false);
    Register(tracker->ConsecutiveGoalType(), *tracker, false);
    Register(tracker->LifetimeGoalType(), *tracker, true);
  }
}

void ActionCalloutManager::Register(GoalTypes newType, ActionCalloutTracker_Base& tracker,
                                    bool replace) {
  // NONE marks a goal the tracker does not have; stored as a key, it would make unrelated trackers
  // compete for one entry.
  if (newType == GoalTypes::NONE) return;
  const auto it = trackers.find(newType);
  if (it == trackers.end()) {
    trackers.emplace(newType, &tracker);
    return;
  }
  // A tracker that names the same type for two of its goals meets its own entry here and leaves
  // before the duplicate warning.
  if (!replace || it->second.Get() == &tracker) return;
  platform::Log::Warning("ActionCalloutManager's trackers Dictionary already contains a key for " +
                         platform::EnumName(newType) + ". You must have duplicates.");
  it->second = &tracker;
}

ActionCalloutTracker_Base* ActionCalloutManager::GetTracker(GoalTypes action) const {
  const auto it = trackers.find(action);
  return it == trackers.end() ? nullptr : it->second.Get();
}

void ActionCalloutManager::RequestActionCallout(GoalTypes action,
                                                std::optional<int> additionalAwardedCoins) {
  // The optional is handed on untouched, so the tracker can still tell "no extra coins given" from
  // 0.
  if (ActionCalloutTracker_Base* tracker = GetTracker(action))
    tracker->OnActionSuccess(additionalAwardedCoins);
}

void ActionCalloutManager::RequestActionFailure(GoalTypes action) {
  if (ActionCalloutTracker_Base* tracker = GetTracker(action)) tracker->OnActionFailed();
}

ActionCalloutManager::StatsData ActionCalloutManager::GetActionStats(GoalTypes action) const {
  const ActionCalloutTracker_Base* tracker = GetTracker(action);
  return tracker ? tracker->GetStatsData() : StatsData{};
}

void ActionCalloutManager::StartTrackingTimedAction(GoalTypes action) {
  // dynamic_cast of a null pointer gives null, so this one test covers both a missing tracker and
  // one that is not timed.
  if (auto* timed = dynamic_cast<ActionCalloutTracker_TimedAction*>(GetTracker(action)))
    timed->StartTrackingAction();
}

void ActionCalloutManager::StopTrackingTimedAction(GoalTypes action) {
  if (auto* timed = dynamic_cast<ActionCalloutTracker_TimedAction*>(GetTracker(action)))
    timed->StopTrackingAction();
}

ActionCalloutManager::TimedStatsData ActionCalloutManager::GetTimedActionStats(
    GoalTypes action) const {
  const auto* timed = dynamic_cast<const ActionCalloutTracker_TimedAction*>(GetTracker(action));
  return timed ? timed->GetTimedStatsData() : TimedStatsData{};
}

void ActionCalloutManager::ProgressGoal(GoalTypes goalType, float amount, bool save) {
  if (GoalManager* goals = GoalManager::Instance()) goals->ProgressGoal(goalType, amount, save);
}

void ActionCalloutManager::ResetGoal(GoalTypes goalType) {
  if (GoalManager* goals = GoalManager::Instance()) goals->ResetGoal(goalType);
}

void ActionCalloutManager::OnTrackedActionTriggered(ActionCalloutTracker_Base& tracker,
                                                    GoalTypes goalType, int coinsAwarded) {
  (void)tracker;
  if (goalType == GoalTypes::NONE) return;
  // Raised before the text is looked up, so listeners also hear of goal types that have no callout
  // text.
  OnCalloutRequested.Invoke(goalType, coinsAwarded);
  const GoalManager* goals = GoalManager::HasInstance() ? GoalManager::Instance() : nullptr;
  const int line = goals ? goals->GetGoalActionCalloutText(goalType) : 0;
  // 0 stands for both no goal manager and a goal type without text; the previous lastCalloutText
  // is then kept.
  if (line == 0) return;
  const auto id = static_cast<localisation::LocIDs>(line);
  // With 5 coins the line is formatted with "5" as its argument; with 0 or fewer it is fetched
  // without arguments.
  lastCalloutText = coinsAwarded > 0
                        ? localisation::LocManager::Get(id, {std::to_string(coinsAwarded)})
                        : localisation::LocManager::Get(id);
  SpawnCallout(lastCalloutText);
}

int ActionCalloutManager::CalloutsShowing() const {
  return ui::TextCalloutManager::HasInstance() ? ui::TextCalloutManager::Instance()->ActiveCount()
                                               : 0;
}

void ActionCalloutManager::SpawnCallout(const std::string& text) const {
  if (!ui::TextCalloutManager::HasInstance()) return;
  using Space = ui::TextCalloutManager::CoordinatesType;
  ui::TextCalloutManager::Request request;
  request.displayTime = textAnimationTime;
  request.textColour = textColour;
  // A set spawn rectangle wins over the racer, and the race is consulted only without one. If
  // neither gives a position, the request keeps its default start and space.
  if (const platform::RectTransform* from = textSpawnPosition.Get()) {
    const platform::Vector2 at = from->AnchoredPosition();
    request.startDisplayPos = platform::Vector3{at.x, at.y, 0.0f};
  } else if (const core::IRaceLineup* level = core::IRaceLineup::Current()) {
    if (const auto racer = level->PlayerPosition()) {
      // The racer's position is in world coordinates, so the space must change together with the
      // start position.
      request.spawnSpace = Space::GameCamera_World;
      request.startDisplayPos = *racer;
    }
  }
  // Chosen independently of the start, so a callout may begin at the racer and still end at this
  // rectangle.
  if (const platform::RectTransform* to = textFadePosition.Get()) {
    const platform::Vector2 at = to->AnchoredPosition();
    request.endDisplayPos = platform::Vector3{at.x, at.y, 0.0f};
  }
  ui::TextCalloutManager::Instance()->Spawn(text, request);
}

void ActionCalloutManager::OnNewLevelStarted() {
  // Walks the list, not the map: a tracker registered under three goal types gets the event once,
  // and one that lost its types to others still gets it.
  for (const auto& ref : allTrackers)
    if (ActionCalloutTracker_Base* tracker = ref.Get()) tracker->OnNewLevelStarted();
}

void ActionCalloutManager::OnNewSubLevelStarted() {
  for (const auto& ref : allTrackers)
    if (ActionCalloutTracker_Base* tracker = ref.Get()) tracker->OnNewSubLevelStarted();
}

void ActionCalloutManager::OnSubLevelFinished() {
  for (const auto& ref : allTrackers)
    if (ActionCalloutTracker_Base* tracker = ref.Get()) tracker->OnSubLevelFinished();
}

void ActionCalloutManager::OnLevelCompleted() {
  for (const auto& ref : allTrackers)
    if (ActionCalloutTracker_Base* tracker = ref.Get()) tracker->OnLevelCompleted();
}

// Uses the same list, so a tracker replaced in the map is still saved.
void ActionCalloutManager::Save() {
  for (const auto& ref : allTrackers)
    if (ActionCalloutTracker_Base* tracker = ref.Get()) tracker->Save();
}

}  // namespace progression
