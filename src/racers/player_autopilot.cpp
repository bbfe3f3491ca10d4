/*
 * Supplies the player's racer with presses taken from a BotDecisions object. The racer asks
 * WantsPress on its input updates, and the deaths, passed obstructions and path items it reports
 * go back into the same decisions. None of this runs until AttachTo has made the component the
 * racer's input source.
 */
#include "racers/player_autopilot.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace racers {

SK_REGISTER_COMPONENT(PlayerAutopilot);

PlayerAutopilot* PlayerAutopilot::AttachTo(PathFollowerPlayer& player) {
  PlayerAutopilot* autopilot = player.GetObject().GetComponent<PlayerAutopilot>();
  // An autopilot already on the object is reused, so attaching twice adds no second one.
  if (!autopilot) autopilot = player.GetObject().AddComponent<PlayerAutopilot>();
  player.SetInputSource(autopilot);
  return autopilot;
}

bool PlayerAutopilot::WantsPress(PathFollowerPlayer& player) {
  return decisions.WantsToMove(player);
}

void PlayerAutopilot::OnPlayerKilled(PathFollowerPlayer&) {
  // At its best the autopilot does not grow more careful after a death: it is already.
  decisions.OnKilled(0.0f);
  decisions.ClearStopDecision();
}

void PlayerAutopilot::OnPlayerExitedObstruction(PathFollowerPlayer&, course::PathObstructionBase&) {
  decisions.ClearStopDecision();
}

void PlayerAutopilot::OnPlayerExitedPathItem(PathFollowerPlayer&) { decisions.OnExitedPathItem(); }

}  // namespace racers
