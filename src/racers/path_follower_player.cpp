#include "racers/path_follower_player.h"

#include <algorithm>

#include "paths/path_handler.h"
#include "paths/path_node.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "ui/event_system.h"

namespace racers {

SK_REGISTER_COMPONENT(PathFollowerPlayer);

namespace {
constexpr paths::PathParseType kGlobal = paths::PathParseType::Global;

// A press while an interface element is selected belongs to the interface.
bool InterfaceHasSelection() {
  const ui::EventSystem* events = ui::EventSystem::Current();
  return events && events->HasSelection();
}

platform::VirtualCamera* CameraOf(const paths::PathNode& node) {
  platform::Object* object = node.cameraToSwitchToWhenReached.Get();
  return object ? object->GetComponent<platform::VirtualCamera>() : nullptr;
}
}  // namespace

void PathFollowerPlayer::UpdateInput() {
  if (characterStatus == CharacterStatus::Dead) return;
  using platform::Input;
  if (Input::GetMouseButtonDown(0)) {
    if (!InterfaceHasSelection()) SetInputState(InputState::Triggered, true);
  } else if (Input::GetMouseButton(0)) {
    // A press the racer never saw begin (it began while the racer was down) starts it
    // now, so a finger held through a respawn runs the racer again.
    const bool unseenPress = inputState == InputState::NotPressed || inputState == InputState::ReleasedTriggered;
    if (!InterfaceHasSelection()) SetInputState(unseenPress ? InputState::Triggered : InputState::Held, unseenPress);
  } else if (Input::GetMouseButtonUp(0)) {
    SetInputState(InputState::ReleasedTriggered, false);
  } else {
    SetInputState(InputState::NotPressed, false);
  }
}

// ---------------------------------------------------------------- cameras

void PathFollowerPlayer::DeactivateLiveCamera() {
  if (platform::VirtualCamera* live = currentLiveCamera.Get()) live->GetObject().SetActive(false);
  currentLiveCamera.Reset();
}

void PathFollowerPlayer::MakeCameraLive(platform::VirtualCamera& camera) {
  DeactivateLiveCamera();
  currentLiveCamera = &camera;
  camera.follow = &GetTransform();
  camera.lookAt = &GetTransform();
  camera.GetObject().SetActive(true);
}

bool PathFollowerPlayer::TryActivateCameraAttachedToNode(int nodeId) {
  const paths::PathHandler* path = currentPath.Get();
  const paths::PathNode* node = path ? path->GetNodeAtIndex(nodeId, kGlobal) : nullptr;
  if (!node || node->cameraSwitchType == paths::NodeCameraBlendType::KeepActiveCamera) return false;
  platform::VirtualCamera* camera = CameraOf(*node);
  if (!camera || camera == currentLiveCamera.Get()) return false;
  MakeCameraLive(*camera);
  return true;
}

void PathFollowerPlayer::ResetCamera() {
  DeactivateLiveCamera();
  const paths::PathHandler* path = currentPath.Get();
  const paths::PathNode* first = path ? path->GetNodeAtIndex(0, kGlobal) : nullptr;
  platform::VirtualCamera* camera = first ? CameraOf(*first) : nullptr;
  if (!camera) {
    platform::Log::Error("This level doesn't have a camera deployed on the first node on the path.");
    return;
  }
  MakeCameraLive(*camera);
}

void PathFollowerPlayer::OnMoved(paths::PathMoveResult moveResult) {
  PathFollower::OnMoved(moveResult);
  const int current = CurrentNodeId();
  if (TryActivateCameraAttachedToNode(current)) return;
  // A long step may have passed several nodes: the latest camera passed wins.
  for (int nodeId = current - 1; nodeId >= assignedNodeIdPreviousFrame; --nodeId)
    if (TryActivateCameraAttachedToNode(nodeId)) break;
}

// ---------------------------------------------------------------- race flow

void PathFollowerPlayer::OnFinishedRaceStateEntered() {
  OnFinishedLineReached.Invoke();
  PathFollower::OnFinishedRaceStateEntered();
  timeSinceFinishedRace = 0.0f;
}

void PathFollowerPlayer::UpdateFinishedRaceState() { timeSinceFinishedRace += platform::Time::DeltaTime(); }

powers::SuperPowersData* PathFollowerPlayer::ActivateSuperPower(const powers::SuperPowersData* superPower,
                                                                float overrideDuration) {
  if (superPower) {
    const powers::SuperPowerType type = superPower->SuperPower();
    if (std::find(usedSuperPowers.begin(), usedSuperPowers.end(), type) == usedSuperPowers.end())
      usedSuperPowers.push_back(type);
  }
  return PathFollower::ActivateSuperPower(superPower, overrideDuration);
}

void PathFollowerPlayer::Kill(course::ObstructionDeathType deathType) {
  ++deaths;
  PathFollower::Kill(deathType);
}

void PathFollowerPlayer::OnRespawn() {
  if (characterStatus == CharacterStatus::Dead) ++respawns;
  PathFollower::OnRespawn();
  hapticsTimer = hapticsTimeInterval;
  TryActivateCameraAttachedToNode(CurrentNodeId());
}

void PathFollowerPlayer::ResetBean() {
  usedSuperPowers.clear();
  deaths = 0;
  respawns = 0;
  PathFollower::ResetBean();
  TryActivateCameraAttachedToNode(CurrentNodeId());
}

}  // namespace racers
