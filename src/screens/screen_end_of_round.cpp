/*
 * Decides which goals are worth showing after a race, shows them for a set time and then offers
 * the way on. Enable rebuilds goalsToView and enters GoalProgress, whose entry starts the
 * ShowGoals routine; that routine, or the skip button before it, moves the machine to Idle.
 * goalRoutine is the handle they share: both state entries, Disable and the two leaving buttons
 * stop it first, so an old wait cannot change the state later.
 */
#include "screens/screen_end_of_round.h"

#include "localisation/loc_ids.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "progression/goal_manager.h"
#include "race/scene_manager.h"

namespace screens {

SK_REGISTER_COMPONENT(ScreenEndOfRound);

using Usage = ScreenEndOfRound::UsageState;
using progression::GoalManager;
using progression::GoalRotations;

void ScreenEndOfRound::Initialise() {
  ui::ScreenBase::Initialise();
  skipClick.Hook(skipButton.Get(), [this] { ButtonEvent_SkipState(); });
  continueClick.Hook(continueButton.Get(), [this] { ButtonEvent_Continue(); });
  menuClick.Hook(returnToMenuButton.Get(), [this] { ButtonEvent_AdvanceToMenu(); });
  states.stateMachineDefinitions[Usage::GoalProgress] =
      core::State([this](core::StateMachine&) { EnterGoalProgress(); }, {}, {});
  states.stateMachineDefinitions[Usage::Idle] =
      core::State([this](core::StateMachine&) { EnterIdle(); }, {}, {});
  states.Start(Usage::Idle);
}

void ScreenEndOfRound::OnDestroy() {
  skipClick.Release();
  continueClick.Release();
  menuClick.Release();
  ui::ScreenBase::OnDestroy();
}

void ScreenEndOfRound::Enable() {
  // A second call while the screen is enabled must not rebuild the list or restart the timing.
  if (IsEnabled()) return;
  ui::ScreenBase::Enable();
  if (race::LevelProgress* progress = levelProgress.Get()) progress->StartTransition();
  goalsToView.clear();
  if (GoalManager::HasInstance()) {
    GoalManager* goals = GoalManager::Instance();
    const int race =
        race::SceneManager::HasInstance() ? race::SceneManager::Instance()->CurrentRaceIndex() : 0;
    const std::vector<core::InstanceId> main = goals->GetActiveMainGoals();
    // Just the front active main goal is taken, and it may still be incomplete; side goals must be
    // complete to get in.
    if (goals->GetMainGoalsForLevelCount(race, GoalRotations::Default) > 0 && !main.empty())
      goalsToView.push_back(main.front());
    if (!goals->IsFinalMainGoalInLevel(GoalRotations::Default))
      for (const core::InstanceId& side : goals->GetActiveSideGoals())
        if (goals->IsGoalProgressComplete(side)) goalsToView.push_back(side);
  }
  StopGoalRoutine();
  // Entered again even when it is the state already: the goals start over.
  states.ChangeState(Usage::Idle);
  ChangeState(Usage::GoalProgress);
}

void ScreenEndOfRound::Disable() {
  StopGoalRoutine();
  ui::ScreenBase::Disable();
}

void ScreenEndOfRound::EnterGoalProgress() {
  StopGoalRoutine();
  popup::ShowObject(skipButton, true);
  popup::ShowObject(returnToMenuButton, false);
  popup::ShowObject(continueButton, false);
  if (!goalsToView.empty()) goalRoutine = StartRoutine(ShowGoals());
}

void ScreenEndOfRound::EnterIdle() {
  StopGoalRoutine();
  popup::ShowObject(continueButton, true);
  popup::ShowObject(skipButton, false);
  popup::ShowObject(returnToMenuButton, false);
  if (buttonText) buttonText->SetCSVLineNo(localisation::LocIDs::Race_EOR_NextLevel);
}

platform::Routine ScreenEndOfRound::ShowGoals() {
  // The goal card follows the running goals by itself; each goal is given its time on it.
  for (size_t i = 0; i < goalsToView.size(); ++i) co_await platform::Seconds(goalViewTime);
  // Cleared before the state change because EnterIdle calls StopGoalRoutine, which would otherwise
  // be asked to stop the routine that is running this very line. Three goals at the default 5
  // seconds reach this point after 15 seconds.
  goalRoutine = {};
  ChangeState(Usage::Idle);
}

void ScreenEndOfRound::StopGoalRoutine() {
  if (goalRoutine) StopRoutine(goalRoutine);
  goalRoutine = {};
}

void ScreenEndOfRound::ButtonEvent_SkipState() {
  // A press that comes once the routine has already reached Idle does not enter it again.
  if (CurrentState() != Usage::Idle) ChangeState(Usage::Idle);
}

void ScreenEndOfRound::ButtonEvent_Continue() {
  // Unlike the way to the menu, this path claims nothing.
  StopGoalRoutine();
  if (race::SceneManager::HasInstance()) race::SceneManager::Instance()->LoadNextRaceScene(true);
}

void ScreenEndOfRound::ButtonEvent_AdvanceToMenu() {
  StopGoalRoutine();
  // Completeness is tested again here because the main goal entered the list without that test.
  // The claims come before the event, so its listeners run after them.
  if (GoalManager::HasInstance())
    for (const core::InstanceId& goal : goalsToView)
      if (GoalManager::Instance()->IsGoalProgressComplete(goal))
        GoalManager::Instance()->ClaimGoal(goal, false, false);
  AdvanceToMenu_OnPress.Invoke();
}

}  // namespace screens
