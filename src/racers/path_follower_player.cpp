/*
 * Turns a finger, or a source standing in for one, into input states and adds the player's
 * cameras, haptics, callouts, analytics and currency to the shared racer steps. Most overrides
 * call the PathFollower step and do their own work before or after it. Each move can switch the
 * camera and pulse the haptics, while race events send the reports. The powers used are gathered
 * during a race, read at the finish for a goal and cleared on reset.
 */
#include "racers/path_follower_player.h"

#include <algorithm>

#include <cmath>

#include "core/play_time_tracker.h"
#include "fx/haptics_manager.h"
#include "paths/path_handler.h"
#include "paths/path_node.h"
#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "powers/super_power_manager.h"
#include "progression/action_callout_manager.h"
#include "progression/bean_manager.h"
#include "progression/currency_manager.h"
#include "progression/goal_manager.h"
#include "racers/race_level.h"
#include "services/analytics_manager.h"
#include "ui/event_system.h"

namespace racers {

SK_REGISTER_COMPONENT(PathFollowerPlayer);

namespace {
// Node ids and distances are looked up with this one parse type throughout, so that they refer to
// the same numbering.
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;

// A press while an interface element is selected belongs to the interface.
bool InterfaceHasSelection() {
  // Without an event system nothing counts as selected, and presses go to the racer.
  const ui::EventSystem* events = ui::EventSystem::Current();
  return events && events->HasSelection();
}

using fx::HapticsManager;
using fx::HapticTypes;
using progression::GoalTypes;

// The managers the player reports to; each is absent outside a booted game (tests of the
// racer alone), and then the report is not made.
void RequestCallout(GoalTypes action) {
  if (progression::ActionCalloutManager::HasInstance())
    progression::ActionCalloutManager::Instance()->RequestActionCallout(action);
}
services::AnalyticsManager* Analytics() {
  return services::AnalyticsManager::HasInstance() ? services::AnalyticsManager::Instance()
                                                   : nullptr;
}

platform::VirtualCamera* CameraOf(const paths::PathNode& node) {
  // Gives nullptr both when the node names no object and when that object carries no virtual
  // camera; callers treat the two alike.
  platform::Object* object = node.cameraToSwitchToWhenReached.Get();
  return object ? object->GetComponent<platform::VirtualCamera>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- body

platform::DataRef<progression::BeanData> PathFollowerPlayer::SelectedBean() const {
  if (progression::BeanManager::HasInstance()) {
    // The manager returns a plain pointer, so the owning reference is looked up by address.
    // Without a manager, a selection or a match, the configured bean is worn.
    const progression::BeanData* selected =
        progression::BeanManager::Instance()->GetPlayerBeanData();
    for (const auto& bean : progression::BeanManager::AllBeanData())
      if (selected && bean.Get() == selected) return bean;
  }
  return beanData;
}

void PathFollowerPlayer::Awake() {
  // The body is put on before the base creation step runs, so that step finds it in place.
  SetPlayerBody(SelectedBean());
  PathFollower::Awake();
}

void PathFollowerPlayer::SetPlayerBody(const platform::DataRef<progression::BeanData>& bean) {
  WearBean(bean, bodyParent.Get());
}

// ---------------------------------------------------------------- input

void PathFollowerPlayer::UpdateInput() {
  const bool dead = characterStatus == CharacterStatus::Dead;
  // An active source replaces the finger completely; a disabled one is ignored and the finger
  // takes over again.
  if (PlayerInputSource* source = inputSource.Get(); source && source->IsActiveAndEnabled()) {
    if (dead) return;
    // A stand-in for the finger: its wish this frame, turned into the same press edges.
    const bool press = source->WantsPress(*this);
    // The source reports only a wish, so edges come from comparing it with the last frame: wishes
    // of no, yes, yes, no become nothing, began, held, ended. While the racer is dead the
    // remembered wish stays as it was, so a wish held through a respawn arrives as held, which
    // ApplyPress can turn into a fresh press.
    ApplyPress(press && !sourcePressed, press, !press && sourcePressed, false);
    sourcePressed = press;
    return;
  }
  using platform::Input;
  const bool began = Input::GetMouseButtonDown(0);
  const bool held = Input::GetMouseButton(0);
  const bool interfaceSelected = InterfaceHasSelection();
  // Where the finger went down is remembered even while the racer is down, so a press
  // on a button stays the interface's until it is lifted.
  if (began)
    pressBeganOnInterface = interfaceSelected;
  else if (!held)
    pressBeganOnInterface = false;
  // This return has to follow the bookkeeping above, or a press begun on a button during death
  // would look like a press for the racer after the respawn.
  if (dead) return;
  ApplyPress(began, held, Input::GetMouseButtonUp(0), interfaceSelected);
}

void PathFollowerPlayer::ApplyPress(bool began, bool held, bool ended, bool interfaceSelected) {
  // The order of the tests matters: on the first frame of a press both began and held are true,
  // and testing held first could lose the fresh press. A press taken by the interface leaves the
  // input state unchanged.
  if (began) {
    if (!interfaceSelected) SetInputState(InputState::Triggered, true);
  } else if (held) {
    // A press the racer never saw begin (it began while the racer was down) starts it
    // now, so a finger held through a respawn runs the racer again. A press that began on
    // an interface element never does, even once the element is no longer selected.
    const bool unseenPress =
        inputState == InputState::NotPressed || inputState == InputState::ReleasedTriggered;
    // For a finger put down while the racer was dead, with the state at NotPressed, the first live
    // frame gives Triggered and the next gives Held. If an element becomes selected during a
    // press, the state simply stays as it is.
    if (!interfaceSelected && !pressBeganOnInterface)
      SetInputState(unseenPress ? InputState::Triggered : InputState::Held, unseenPress);
  } else if (ended) {
    // Releases are not filtered by the interface, so a running racer still stops when the finger
    // lifts over a selected element.
    SetInputState(InputState::ReleasedTriggered, false);
  } else {
    SetInputState(InputState::NotPressed, false);
  }
}

void PathFollowerPlayer::SetInputSource(PlayerInputSource* source) {
  inputSource = source;
  // Forgetting the old wish makes a new source that already wants to press start with a began
  // edge.
  sourcePressed = false;
}

// ---------------------------------------------------------------- cameras

void PathFollowerPlayer::DeactivateLiveCamera() {
  if (platform::VirtualCamera* live = currentLiveCamera.Get()) live->GetObject().SetActive(false);
  currentLiveCamera.Reset();
}

void PathFollowerPlayer::MakeCameraLive(platform::VirtualCamera& camera) {
  // The old camera goes off before the new one comes on, so the two are not active together. The
  // targets are set before activation, so the new camera is already aimed at the racer when it
  // starts.
  DeactivateLiveCamera();
  currentLiveCamera = &camera;
  camera.follow = &GetTransform();
  camera.lookAt = &GetTransform();
  camera.GetObject().SetActive(true);
}

// Returns true only when the live camera really changes. A node that keeps the active camera, has
// none, or names the one already live gives false, which lets OnMoved go on to earlier nodes.
bool PathFollowerPlayer::TryActivateCameraAttachedToNode(int nodeId) {
  const paths::PathHandler* path = currentPath.Get();
  const paths::PathNode* node = path ? path->GetNodeAtIndex(nodeId, kGlobal) : nullptr;
  if (!node || node->cameraSwitchType == paths::NodeCameraBlendType::KeepActiveCamera) return false;
  platform::VirtualCamera* camera = CameraOf(*node);
  if (!camera || camera == currentLiveCamera.Get()) return false;
  MakeCameraLive(*camera);
  return true;
}

// Unlike a switch on the way, this ignores the node's switch type, because the first node's camera
// must be live whatever its setting. If that node has none, the error is logged and no camera set
// by this class remains live.
void PathFollowerPlayer::ResetCamera() {
  DeactivateLiveCamera();
  const paths::PathHandler* path = currentPath.Get();
  const paths::PathNode* first = path ? path->GetNodeAtIndex(0, kGlobal) : nullptr;
  platform::VirtualCamera* camera = first ? CameraOf(*first) : nullptr;
  if (!camera) {
    platform::Log::Error(
        "This level doesn't have a camera deployed on the first node on the path.");
    return;
  }
  MakeCameraLive(*camera);
}

void PathFollowerPlayer::OnMoved(paths::PathMoveResult moveResult) {
  PathFollower::OnMoved(moveResult);
  // Nodes are tried from the newest back: a step from node 4 to node 7 tries 7, then 6, 5 and 4,
  // and stops at the first switch. If node 7 switches, the haptics are skipped for that move too.
  const int current = CurrentNodeId();
  if (TryActivateCameraAttachedToNode(current)) return;
  UpdateRunningHaptics();
  // A long step may have passed several nodes: the latest camera passed wins.
  for (int nodeId = current - 1; nodeId >= assignedNodeIdPreviousFrame; --nodeId)
    if (TryActivateCameraAttachedToNode(nodeId)) break;
}

void PathFollowerPlayer::UpdateRunningHaptics() {
  // Pulses are held back while an item is moving the racer, unless that item allows them.
  const bool itemAllows =
      pathItemInteractionHandler.interactionState !=
          course::InteractablePathItemBase::InteractionState::Moving ||
      (CurrentInteractablePathItem() && CurrentInteractablePathItem()->AllowHaptics());
  const powers::SuperPowersData* power = ActiveSuperPower();
  // Returning here also freezes the timer, so after a ride or a super power the countdown goes on
  // from where it stood.
  if (!itemAllows || (power && power->IsSuperPowerActive())) return;
  hapticsTimer -= platform::Time::DeltaTime();
  if (hapticsTimer > 0.0f) return;
  // The timer restarts from the full interval instead of carrying over the overshoot, so one long
  // frame gives one pulse, not several.
  hapticsTimer = hapticsTimeInterval;
  HapticsManager::Play(HapticTypes::LightImpact);
}

// ---------------------------------------------------------------- race flow

void PathFollowerPlayer::OnRaceStarted() {
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetIdentifierActive(true);
  if (services::AnalyticsManager* analytics = Analytics()) analytics->LogTrackStarted();
  if (core::PlayTimeTracker::HasInstance()) core::PlayTimeTracker::Instance()->StartTrack();
  PathFollower::OnRaceStarted();
}

void PathFollowerPlayer::UpdateMovingState() {
  // The base step moves the racer first, so the tutorial check measures from this frame's
  // position.
  PathFollower::UpdateMovingState();
  CheckSuperPowerTutorial();
}

void PathFollowerPlayer::CheckSuperPowerTutorial() {
  // This runs on each moving update, so the showing flag is what keeps the popup from being
  // requested again while it is open.
  if (superPowerTutorialShowing || !powers::SuperPowerManager::HasInstance() ||
      !powers::SuperPowerManager::IsFTUEActive())
    return;
  const paths::PathHandler* path = currentPath.Get();
  if (!path) return;
  course::PathObstructionBase* next = nullptr;
  float distance = 0.0f;
  const auto found = path->GetNextSpecificInteractableOnPath<course::PathObstructionBase>(
      DistanceTravelledOnCurrentPath(), next, distance, kGlobal);
  // Only the nearest obstruction is considered: a fire behind a laser does not count until the
  // laser has been passed.
  if (!next ||
      next->ObstructionVariation() != course::PathObstructionBase::ObstructionVariationType::Fire)
    return;
  // Standing on the obstruction counts as close whatever distance was returned. Otherwise 2.9 is
  // close and 3.0 is not.
  const bool close =
      found == paths::NextInteractableItemCheckResult::CurrentlyOnAnObject || distance < 3.0f;
  // The popup belongs to the race's interface; without it there is nothing to show.
  if (!close || OnSuperPowerTutorialRequested.SubscriberCount() == 0) return;
  // The flag is set before the event goes out, so a subscriber that dismisses the popup at once
  // finds it showing and the race resumes.
  superPowerTutorialShowing = true;
  if (IRaceLevel* level = IRaceLevel::Current()) level->SetGameplayActive(false);
  OnSuperPowerTutorialRequested.Invoke();
}

void PathFollowerPlayer::DismissSuperPowerTutorial() {
  // A call with no popup open must do nothing, or it would resume a race that was paused for
  // another reason.
  if (!superPowerTutorialShowing) return;
  superPowerTutorialShowing = false;
  if (IRaceLevel* level = IRaceLevel::Current()) level->SetGameplayActive(true);
  powers::SuperPowerManager::CompleteSuperPowerFTUE();
}

void PathFollowerPlayer::OnFinishedRaceStateEntered() {
  OnFinishedLineReached.Invoke();
  if (services::AnalyticsManager* analytics = Analytics()) analytics->LogTrackComplete();
  PathFollower::OnFinishedRaceStateEntered();
  // The wait for the end of the round is counted from here, so it must be zeroed on entry.
  timeSinceFinishedRace = 0.0f;
  if (PlayerIdentifier* marker = playerIdentifier.Get()) marker->SetIdentifierActive(false);

  IRaceLevel* level = IRaceLevel::Current();
  // One bot already over the line means the player has lost, and none of the win callouts below
  // are sent.
  if (level && level->TotalBotsFinishedRace() > 0) {
    level->PlayerLostRace();
    return;
  }
  RequestCallout(GoalTypes::WinRace);
  // The extra callout comes on top of the plain win and needs a race without a single respawn.
  if (RespawnAmount() == 0) RequestCallout(GoalTypes::WinRaceNoRespawn);
  if (progression::GoalManager::HasInstance()) {
    const progression::GoalData* goal = nullptr;
    // The goal must be active and its required power must be among those used since the last
    // reset; the power need not be running at the finish.
    if (progression::GoalManager::Instance()->IsGoalActive(GoalTypes::WinWithSuperPower, goal) &&
        goal &&
        std::find(usedSuperPowers.begin(), usedSuperPowers.end(), goal->requiredSuperPower) !=
            usedSuperPowers.end())
      RequestCallout(GoalTypes::WinWithSuperPower);
  }
}

void PathFollowerPlayer::UpdateFinishedRaceState() {
  timeSinceFinishedRace += platform::Time::DeltaTime();
  // The comparison is strict, and the request is repeated on each further update spent in this
  // state.
  if (timeSinceFinishedRace > timeAfterFinishRaceForTransition)
    if (IRaceLevel* level = IRaceLevel::Current()) level->TransitionToEndOfRound();
}

void PathFollowerPlayer::OnGainedPlacementOverOtherPathFollower(PathFollower& other) {
  (void)other;
  RequestCallout(GoalTypes::PassBean);
}

void PathFollowerPlayer::OnExitedPathItemActivationRange(course::InteractablePathItemBase& item) {
  PathFollower::OnExitedPathItemActivationRange(item);
  if (PlayerInputSource* source = inputSource.Get()) source->OnPlayerExitedPathItem(*this);
}

void PathFollowerPlayer::OnExitedObstructionKillZoneRange(
    course::PathObstructionBase& obstruction) {
  PathFollower::OnExitedObstructionKillZoneRange(obstruction);
  // The input source hears about the exit even if the racer died or the kill zone was activated;
  // the callouts below are for a racer that got through alive.
  if (PlayerInputSource* source = inputSource.Get())
    source->OnPlayerExitedObstruction(*this, obstruction);
  if (obstruction.IsKillzoneActivated() || characterStatus == CharacterStatus::Dead) return;
  using Variation = course::PathObstructionBase::ObstructionVariationType;
  // The callouts add up. A fire obstruction checked by collision sends AvoidCollision, AvoidFire
  // and AvoidHazard, while one with no variation and another check sends AvoidHazard alone.
  if (obstruction.KillCheckType() ==
      course::PathObstructionBase::ObstructionKillCheckType::CollisionBased)
    RequestCallout(GoalTypes::AvoidCollision);
  switch (obstruction.ObstructionVariation()) {
    case Variation::Fire:
      RequestCallout(GoalTypes::AvoidFire);
      break;
    case Variation::Laser:
      RequestCallout(GoalTypes::AvoidLaser);
      break;
    case Variation::Shock:
      RequestCallout(GoalTypes::AvoidShock);
      break;
    case Variation::Bees:
      RequestCallout(GoalTypes::AvoidBees);
      break;
    case Variation::NONE:
      break;
  }
  RequestCallout(GoalTypes::AvoidHazard);
}

void PathFollowerPlayer::OnTouchedCollectible(
    const course::InteractableCollectibleOnPathBase::CollectionResult& result) {
  // Other collectibles give no currency, callout or sound here.
  if (result.collectibleType != course::CollectibleType::Gem) return;
  int amount = result.rewardedAmount;
  // The multiplier applies only while the power is running, and the result is rounded up: with a
  // multiplier of 1.5, 1 gem pays 2 and 3 gems pay 5.
  if (const powers::SuperPowersData* power = ActiveSuperPower();
      power && power->IsSuperPowerActive())
    amount = static_cast<int>(
        std::ceil(static_cast<float>(amount) * power->CollectedCurrencyMultiplier()));
  RequestCallout(GoalTypes::CollectCoins);
  progression::CurrencyManager::AddCurrency(progression::GameCurrencyTypes::Hard, amount, false,
                                            true);
  platform::Audio::Play("SFX_Pickup_Coin");
}

void PathFollowerPlayer::OnItemAction(ItemAction action) {
  switch (action) {
    case ItemAction::UsedSwing:
      RequestCallout(GoalTypes::UseSwing);
      break;
    case ItemAction::UsedJumpPad:
      RequestCallout(GoalTypes::UseJump);
      break;
  }
}

powers::SuperPowersData* PathFollowerPlayer::ActivateSuperPower(
    const powers::SuperPowersData* superPower, float overrideDuration) {
  // Each type is recorded once, however often it is used, and before the base step, so the list
  // does not depend on what that step returns. A null power is passed on without being recorded.
  if (superPower) {
    const powers::SuperPowerType type = superPower->SuperPower();
    if (std::find(usedSuperPowers.begin(), usedSuperPowers.end(), type) == usedSuperPowers.end())
      usedSuperPowers.push_back(type);
  }
  return PathFollower::ActivateSuperPower(superPower, overrideDuration);
}

void PathFollowerPlayer::Kill(course::ObstructionDeathType deathType) {
  HapticsManager::Play(HapticTypes::HeavyImpact);
  if (services::AnalyticsManager* analytics = Analytics()) analytics->LogDeath(deathType);
  PathFollower::Kill(deathType);
  // The source is told last, after the base step has handled the death.
  if (PlayerInputSource* source = inputSource.Get()) source->OnPlayerKilled(*this);
}

void PathFollowerPlayer::OnRespawn() {
  PathFollower::OnRespawn();
  if (PlayerInputSource* source = inputSource.Get()) source->OnPlayerRespawned(*this);
  HapticsManager::Play(HapticTypes::MediumImpact);
  // Restarting the timer leaves a full interval between the respawn impact and the next running
  // pulse.
  hapticsTimer = hapticsTimeInterval;
  // The respawn may put the racer back at an earlier node, so that node's camera is taken if it
  // has one; otherwise the live camera stays.
  TryActivateCameraAttachedToNode(CurrentNodeId());
}

void PathFollowerPlayer::ResetBean() {
  // Without this, a power used in an earlier attempt would still count towards the super power
  // goal in the next one.
  usedSuperPowers.clear();
  PathFollower::ResetBean();
  TryActivateCameraAttachedToNode(CurrentNodeId());
}

}  // namespace racers
