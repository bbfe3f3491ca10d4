#pragma once
// What folders below the race need to know of the loaded race's level: how many racers and
// bots it has and how many bots are over the line (the bean list keeps bots' beans apart,
// analytics reports the player's placing). The level's racer interface
// (racers::IRaceLevel, implemented by race::LevelGameplay) extends this one and registers it
// with itself.
#include "core/service_slot.h"

namespace core {

class IRaceLineup {
 public:
  virtual ~IRaceLineup() = default;

  // Every racer of the level, the player's included.
  virtual int NumberOfRacers() const = 0;
  // How many of the level's racers are not the player.
  virtual int NumberOfBots() const = 0;
  // How many racers other than the player have finished.
  virtual int TotalBotsFinishedRace() const = 0;

  // The loaded race's level, or nullptr outside a race.
  static IRaceLineup* Current() { return ServiceSlot<IRaceLineup>::Current(); }
};

}  // namespace core
