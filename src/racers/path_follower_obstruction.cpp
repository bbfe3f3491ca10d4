#include "racers/path_follower_obstruction.h"

#include "platform/engine/component_registry.h"

namespace racers {

SK_REGISTER_COMPONENT(PathFollowerObstruction);

void PathFollowerObstruction::Start() {
  paths::PathHandler* path = pathToFollow.Get();
  // Without its own path it takes one as a racer would.
  if (!path) {
    PathFollower::Start();
    return;
  }
  // Its own path: it must not take a racer's lane.
  pathStartedOn = path;
  currentPath = path;
  SetInputState(InputState::NotPressed, false);
  checkpointInfo.checkpointPath = path;
  checkpointInfo.checkpointNodeId = 0;
  OnRespawn();
}

void PathFollowerObstruction::UpdateInput() {
  SetInputState(InputState::Held, false);
  // Held alone never starts a racer that stands: a press would, so start it as one does.
  if (characterStatus == CharacterStatus::Idle) SetState(CharacterStatus::Moving);
}

}  // namespace racers
