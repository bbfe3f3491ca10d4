#pragma once
// PlayerAutopilot: lets the player's racer play itself with a bot's decisions at their
// best (waiting for every kill zone by the obstructions' own prediction). It presses
// through the player's input source, so the racer goes through exactly the steps a finger
// would drive; the bean is never moved directly. Headless demos, screenshots and scenario
// tests play with it.
#include "racers/bot_decisions.h"
#include "racers/path_follower_player.h"

namespace racers {

class PlayerAutopilot : public PlayerInputSource {
 public:
  // Adds an autopilot to the player's object and makes it the player's input source.
  static PlayerAutopilot* AttachTo(PathFollowerPlayer& player);

  bool WantsPress(PathFollowerPlayer& player) override;
  // The racer's events, passed on to the decisions as a bot passes its own.
  void OnPlayerKilled(PathFollowerPlayer& player) override;
  void OnPlayerExitedObstruction(PathFollowerPlayer& player,
                                 course::PathObstructionBase& obstruction) override;
  void OnPlayerExitedPathItem(PathFollowerPlayer& player) override;

  BotDecisions& Decisions() { return decisions; }

 private:
  BotDecisions decisions{BotDecisions::BestSettings()};
};

}  // namespace racers
